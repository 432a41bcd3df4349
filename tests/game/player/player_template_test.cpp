// The shipped player template: it loads whole, walks and runs on a floor under the stick, crouches, plays
// the checkpoints' actions on layer 5 and switches its camera.
#include "PlayerTestKit.h"

#include "platform/data/SceneFile.h"
#include "platform/graphics/Camera.h"

using namespace playertest;

namespace {

// A yard with a floor and one instance of the template. The constructor can only record failures,
// not stop the test, so the pointers may stay null and each test asserts the ones it needs before
// using them.
struct ShippedPlayer : Yard {
  lp::SceneObject* root = nullptr;
  game::PlayerMovement* movement = nullptr;
  lp::AnimationController* anim = nullptr;
  game::PlayerCamera* look = nullptr;

  ShippedPlayer() {
    EXPECT_TRUE(lp::installSceneFiles(world));
    floor();
    root = world.instantiate("player");
    if (!root) return;
    movement = root->get<game::PlayerMovement>();
    look = root->getInChildren<game::PlayerCamera>();
    // The animator is taken from the movement's own reference, so a template with that link
    // missing leaves anim null.
    if (movement) anim = movement->CharacterAnimator.get();
  }
  // Reads the state on layer 0 and dereferences anim, so it may be called only after anim was
  // asserted.
  [[nodiscard]] const std::string& base() const { return anim->currentStateName(0); }
};

} // namespace

namespace {

/// What was logged since `mark`, but for the outfit line the body writes as it dresses (hat, body
/// texture and mask of a fresh saved game).
std::vector<std::string> complaints(size_t mark) {
  std::vector<std::string> out;
  for (const std::string& line : lp::Log::since(mark))
    if (line != "0 0 0") out.push_back(line);
  return out;
}

} // namespace

TEST(PlayerTemplate, loadsWholeWithItsRigItsCameraAndNoComplaints) {
  ShippedPlayer p;
  // The last log line serves as the failure text, since a load problem is most likely to be
  // explained there.
  ASSERT_TRUE(p.root) << (lp::Log::since(0).empty() ? "" : lp::Log::since(0).back());
  ASSERT_TRUE(p.movement && p.anim && p.look);
  EXPECT_EQ(p.root->tag(), "Player");
  EXPECT_TRUE(p.root->get<lp::CharacterController>());
  EXPECT_TRUE(p.movement->FootLocation);
  EXPECT_EQ(p.movement->FootstepSounds.size(), 2u);
  // Movement and camera must drive the same animator.
  EXPECT_EQ(p.look->CharacterAnimator.get(), p.anim);
  EXPECT_EQ(p.look->cameraPerspective, game::CameraPerspective::ThirdPerson);
  EXPECT_TRUE(p.look->object().get<lp::Camera>());

  for (const char* state : {"idle", "walk", "run", "crouch", "crouchwalk"})
    EXPECT_TRUE(p.anim->hasState(state, 0)) << state;
  // Asserted before layer 5 is used: index 5 needs at least six layers.
  ASSERT_GE(p.anim->layerCount(), 6);
  for (const char* state : {"pick", "place", "open", "push", "sit", "talk", "wave"})
    EXPECT_TRUE(p.anim->hasState(state, 5)) << state;
  // States and parameters are looked up by string, so a name lost from the template would show
  // only at run time.
  for (const char* param : {"Horizontal", "Vertical", "isGrounded", "crouch", "nocrouch", "isActing"})
    EXPECT_TRUE(p.anim->hasParameter(param)) << param;

  // The first-person anchor is checked only after the player has run for a while, and that second
  // also gives running behaviours time to log complaints.
  p.seconds(1);
  ASSERT_TRUE(p.look->_fpsCameraHelper) << "the head bone carries the first-person anchor";
  EXPECT_EQ(p.look->_fpsCameraHelper->parent()->name(), "Head");
  // Each line becomes a failure of its own, so one run shows all of them.
  for (const std::string& line : complaints(p.logMark)) ADD_FAILURE() << "logged: " << line;
}

TEST(PlayerTemplate, walksForwardOnAFloorWhileVerticalIsHeldAndRunsWhenAsked) {
  ShippedPlayer p;
  ASSERT_TRUE(p.root && p.anim);
  // Lets the player settle, so the starting position is that of a standing character.
  p.seconds(0.5f);
  EXPECT_EQ(p.base(), "idle");
  const lp::Vec3 start = p.root->position();

  p.stick(0, 1);
  p.seconds(2);
  const lp::Vec3 walked = p.root->position() - start;
  // The expected distance uses the template's own walk speed, so retuning the speed does not break
  // the test.
  EXPECT_NEAR(walked.z, 2 * p.movement->walkSpeed, 0.1f);
  EXPECT_NEAR(walked.x, 0, 1e-3f);
  EXPECT_NEAR(walked.y, 0, 0.05f) << "stays on the floor";
  EXPECT_EQ(p.movement->playerStates, game::PlayerStates::Walking);
  EXPECT_EQ(p.base(), "walk");
  // The two clips are counted together, so it does not matter which one plays at a given step.
  // With 2 / walkSpeed seconds between steps, a speed of 3 would give one about every 0.67 s.
  EXPECT_GE(p.mixer().timesPlayed("footstep_1") + p.mixer().timesPlayed("footstep_2"), 2u);
  // The player faces +z, so behind means a smaller z.
  EXPECT_LT(p.look->object().position().z, p.root->position().z) << "the camera follows from behind";

  ASSERT_TRUE(p.root->get<game::PlayerMovement>()->call("Walk", lp::Value(false)));
  p.seconds(2);
  EXPECT_EQ(p.movement->playerStates, game::PlayerStates::Running);
  EXPECT_EQ(p.base(), "run");

  p.stick(0, 0);
  // Time for the animator to leave the run state, since the base state is not expected to change
  // in the same frame.
  p.seconds(2);
  EXPECT_EQ(p.base(), "idle");
  for (const std::string& line : complaints(p.logMark)) ADD_FAILURE() << "logged: " << line;
}

TEST(PlayerTemplate, crouchesOnTheTriggersAndShufflesWhileCrouched) {
  ShippedPlayer p;
  ASSERT_TRUE(p.root && p.anim);
  p.seconds(0.5f);
  lp::SceneObject* hips = p.anim->object().findChild("Hips");
  ASSERT_TRUE(hips);
  // Measured before the trigger, so the lowering is judged against this rig's own standing height.
  const float standing = hips->localPosition().y;
  // The stick is at rest, so the still crouch state is expected first; moving it then leads on to
  // crouchwalk.
  p.anim->setTrigger("crouch");
  p.seconds(0.5f);
  EXPECT_EQ(p.base(), "crouch");
  EXPECT_LT(hips->localPosition().y, standing - 0.2f) << "the body is lowered";
  p.stick(0, 1);
  p.seconds(1);
  EXPECT_EQ(p.base(), "crouchwalk");
  p.anim->setTrigger("nocrouch");
  // Released together with the stand-up trigger, so the body ends in idle and not in walk.
  p.stick(0, 0);
  p.seconds(1);
  EXPECT_EQ(p.base(), "idle");
}

TEST(PlayerTemplate, theCheckpointActionsPlayOnLayerFiveAndReturn) {
  ShippedPlayer p;
  ASSERT_TRUE(p.root && p.anim);
  p.seconds(0.5f);
  // A path of child names from the animator's object; renaming a bone along it makes the lookup
  // fail.
  lp::SceneObject* arm = p.anim->object().findChild("Hips/Spine/ArmR");
  ASSERT_TRUE(arm);
  const lp::Quat rest = arm->localRotation();
  // Fades in over 0.1 s on layer 5, so 0.4 s later the fade is done and the wave is under way.
  p.anim->crossFade("wave", 0.1f, 5);
  p.seconds(0.4f);
  EXPECT_EQ(p.anim->currentStateName(5), "wave");
  EXPECT_TRUE(p.anim->getBool("isActing"));
  EXPECT_GT(lp::angleBetween(arm->localRotation(), rest), 90) << "the arm is up";
  // Long enough for the action to finish and the layer to fall back to its resting state "none"
  // unasked.
  p.seconds(2);
  EXPECT_EQ(p.anim->currentStateName(5), "none");
  EXPECT_FALSE(p.anim->getBool("isActing"));
  EXPECT_LT(lp::angleBetween(arm->localRotation(), rest), 5) << "back to the idle pose";

  // No fade this time, so the state is expected after a single frame.
  p.anim->play("pick", 5);
  p.frames(1);
  EXPECT_EQ(p.anim->currentStateName(5), "pick");
  for (const std::string& line : complaints(p.logMark)) ADD_FAILURE() << "logged: " << line;
}

TEST(PlayerTemplate, thePerspectiveSwitchMovesTheCameraToTheHeadAndBack) {
  ShippedPlayer p;
  ASSERT_TRUE(p.root && p.look);
  p.seconds(0.5f);
  lp::SceneObject& cam = p.look->object();
  EXPECT_LT(cam.position().z, p.root->position().z - 3) << "third person, behind";
  // The switch is a toggle reached by message name: from third person it goes to the head.
  cam.sendMessage("camchange");
  p.frames(1);
  const lp::SceneObject* head = p.look->_fpsCameraHelper->parent();
  // The camera should sit exactly at FPS_CameraOffset in the head bone's space, so it follows the
  // bone and not the root.
  EXPECT_LT(glm::length(cam.position() - head->transformPoint(p.look->FPS_CameraOffset)), 1e-3f);
  EXPECT_GT(cam.position().y, 1.5f) << "at eye height";
  // The button drives the same toggle, so pressing it in first person leads back to third person.
  p.input->setButtonDown("Perspective");
  p.frames(1);
  EXPECT_EQ(p.look->cameraPerspective, game::CameraPerspective::ThirdPerson);
}
