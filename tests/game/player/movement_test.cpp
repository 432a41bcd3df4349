// Walking the on-foot character with the stick: its speed, its state, its blend values, a ledge.
#include "PlayerTestKit.h"

using namespace playertest;
using game::PlayerStates;

namespace {

// Indexes the table with the enum's numeric value, so the names must follow the enum's order and
// only values 0 to 3 may be passed.
const char* stateName(PlayerStates s) {
  static const char* names[] = {"Idle", "Walking", "Running", "Jumping"};
  return names[static_cast<int>(s)];
}

} // namespace

TEST(PlayerMovement, speedFollowsTheStickAndTheWalkRunChoice) {
  struct Case {
    const char* what;
    float h, v;
    bool walk;
    float walkSpeed, runSpeed;
    float yaw;
    float speed; // expected ground speed
    lp::Vec3 direction;
    PlayerStates state;
  };
  // Each component of a unit vector at 45 degrees, about 0.707; it is also the length of a stick
  // held at (0.5, 0.5).
  const float d = std::sqrt(0.5f);
  // Speed is the chosen speed times the stick's length, capped at 1. (1, 1) has length 1.41 and
  // counts as 1, so it walks at 3; (0.5, 0.5) has length 0.707 and walks at about 2.12. With a yaw
  // of 90 the character's forward is world +x.
  const Case cases[] = {
      {"full forward walks", 0, 1, true, 3, 6, 0, 3, {0, 0, 1}, PlayerStates::Walking},
      {"half-tilted stick walks at half speed",
       0,
       0.5f,
       true,
       3,
       6,
       0,
       1.5f,
       {0, 0, 1},
       PlayerStates::Walking},
      {"full diagonal is no faster than straight", 1, 1, true, 3, 6, 0, 3, {d, 0, d}, PlayerStates::Walking},
      {"half diagonal keeps its length", 0.5f, 0.5f, true, 3, 6, 0, 3 * d, {d, 0, d}, PlayerStates::Walking},
      {"sideways", -1, 0, true, 3, 6, 0, 3, {-1, 0, 0}, PlayerStates::Walking},
      {"backwards", 0, -1, true, 3, 6, 0, 3, {0, 0, -1}, PlayerStates::Walking},
      {"running", 0, 1, false, 3, 6, 0, 6, {0, 0, 1}, PlayerStates::Running},
      {"running diagonal", 1, 1, false, 3, 6, 0, 6, {d, 0, d}, PlayerStates::Running},
      {"equal speeds still report walking", 0, 1, false, 4, 4, 0, 4, {0, 0, 1}, PlayerStates::Walking},
      {"forward is the character's own", 0, 1, true, 3, 6, 90, 3, {1, 0, 0}, PlayerStates::Walking},
  };
  for (const Case& c : cases) {
    // A new world for each row, so position, stick and walk choice start afresh.
    Yard yard;
    yard.floor();
    Character ch(yard, {.walkSpeed = c.walkSpeed, .runSpeed = c.runSpeed});
    ch.root->setEulerAngles({0, c.yaw, 0});
    yard.frames(10); // settle on the floor
    ch.movement->setWalk(c.walk);
    yard.stick(c.h, c.v);
    // The first frames of walking are left out, so that the measured second holds steady motion
    // only.
    yard.frames(5);
    const lp::Vec3 from = ch.flat();
    // Over exactly one second the distance covered equals the speed.
    yard.seconds(1);
    const lp::Vec3 moved = ch.flat() - from;
    EXPECT_NEAR(glm::length(moved), c.speed, 0.02f) << c.what;
    // The dot product of two unit vectors is 1 only when they point the same way, so this checks
    // direction apart from speed.
    EXPECT_NEAR(glm::dot(glm::normalize(moved), c.direction), 1.0f, 1e-3f) << c.what;
    EXPECT_EQ(ch.movement->playerStates, c.state) << c.what << ": " << stateName(ch.movement->playerStates);
    // The delay follows the chosen full speed, not the actual one: the half-tilted row moves at
    // 1.5 and still expects 2 / 3 of a second. Running at 6 gives 1 / 3.
    EXPECT_FLOAT_EQ(ch.movement->_footstepDelay, 2 / (c.walk ? c.walkSpeed : c.runSpeed)) << c.what;
  }
}

TEST(PlayerMovement, theWalkOperationIsWhatTheRunControlCalls) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  yard.frames(1);
  EXPECT_TRUE(ch.movement->Walk()) << "walks from the first frame";
  // The operation is reached by its name as a string, so renaming it breaks callers that the
  // compiler does not check.
  ASSERT_TRUE(ch.movement->call("Walk", lp::Value(false)));
  yard.stick(0, 1);
  yard.seconds(0.5f);
  EXPECT_EQ(ch.movement->playerStates, PlayerStates::Running);
  ASSERT_TRUE(ch.movement->call("Walk", lp::Value(true)));
  yard.frames(1);
  EXPECT_EQ(ch.movement->playerStates, PlayerStates::Walking);
}

TEST(PlayerMovement, releasingTheStickStandsIdleAndTheBlendValuesDecay) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  yard.frames(5);
  ch.movement->setWalk(false);
  yard.stick(0, 1);
  // The blend value only approaches its target, so it gets three seconds to come within 0.01 of 2.
  yard.seconds(3);
  EXPECT_NEAR(ch.movement->VertAnimation, 2.0f, 0.01f) << "running blends towards twice the stick";
  EXPECT_NEAR(ch.anim->getFloat("Vertical"), ch.movement->VertAnimation, 1e-6f);
  EXPECT_TRUE(ch.anim->getBool("isGrounded"));

  yard.stick(0, 0);
  // The state turns Idle on the first frame after release, while the blend value takes many frames
  // to fade.
  yard.frames(1);
  EXPECT_EQ(ch.movement->playerStates, PlayerStates::Idle);
  for (int i = 0; i < 20; ++i) {
    const float before = ch.movement->VertAnimation;
    yard.frames(1);
    // Each frame takes away 5 x kDt of what is left; a frame of 0.02 s, for example, would keep
    // 0.9 of the value. Comparing with the previous frame keeps rounding errors from adding up.
    EXPECT_NEAR(ch.movement->VertAnimation, before * (1 - 5 * kDt), 1e-5f) << "frame " << i;
  }
  const lp::Vec3 at = ch.flat();
  yard.frames(10);
  EXPECT_NEAR(glm::length(ch.flat() - at), 0, 1e-4f) << "an idle character stays put";
}

TEST(PlayerMovement, animationReadsTheFixedAxisNamesWhileMovingReadsTheDesignersOnes) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  ch.movement->HorizontalInput = "PadX";
  ch.movement->VerticalInput = "PadY";
  yard.frames(5);
  // The two axes get different values so that each result shows its source: PadY at 1 gives 3
  // units a second, 6 in two seconds, while "Vertical" at 0.25 shows up only in the blend value.
  yard.input->setAxis("PadY", 1);
  yard.input->setAxis("Vertical", 0.25f);
  yard.seconds(0.2f);
  const lp::Vec3 from = ch.flat();
  yard.seconds(2);
  EXPECT_NEAR(ch.flat().z - from.z, 6, 0.05f) << "moves on PadY alone";
  EXPECT_NEAR(ch.movement->VertAnimation, 0.25f, 0.01f) << "blends on the smoothed \"Vertical\"";
}

TEST(PlayerMovement, walkingOffALedgeFallsStraightDownAndKeepsItsStateUntilItLands) {
  Yard yard;
  yard.floor({0, 2, 0}, {4, 1, 4}); // a table top 2 high, edge at z = 2
  yard.floor({0, 0, 0});
  Character ch(yard, {.position = {0, 2.02f, 0}});
  yard.frames(5);
  ch.movement->setWalk(false);
  yard.stick(0, 1);
  // Shared by both loops, so a character that never leaves the table or never lands ends in a
  // failed assertion instead of an endless loop.
  int guard = 0;
  while (ch.cc->isGrounded() && guard++ < 200) yard.frames(1);
  ASSERT_FALSE(ch.cc->isGrounded()) << "walked off the edge";
  yard.stick(0, 0); // letting go in the air changes nothing until the feet are down
  yard.frames(1);
  const lp::Vec3 leftAt = ch.flat();
  // Taken in the air, so that any update of the delay before landing shows as a difference.
  const float delay = ch.movement->_footstepDelay;
  while (!ch.cc->isGrounded() && guard++ < 400) {
    EXPECT_EQ(ch.movement->playerStates, PlayerStates::Running);
    EXPECT_EQ(ch.movement->_footstepDelay, delay);
    EXPECT_NEAR(glm::length(ch.flat() - leftAt), 0, 1e-4f) << "no steering in the air";
    yard.frames(1);
  }
  // The loop can also end through the guard, so landing has to be confirmed before the checks that
  // depend on it.
  ASSERT_TRUE(ch.cc->isGrounded());
  // Near 0 means the lower floor; the table top would give about 2.
  EXPECT_NEAR(ch.root->position().y, 0, 0.06f);
  EXPECT_EQ(ch.movement->playerStates, PlayerStates::Idle) << "landed with the stick released";
}

TEST(PlayerMovement, theJumpButtonNeverLiftsTheCharacter) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  yard.frames(10);
  // The press is repeated, with the height and the grounded flag checked after each one, so that a
  // lift on a later press is caught too.
  for (int i = 0; i < 10; ++i) {
    yard.input->setButtonDown("Jump");
    yard.frames(1);
    yard.input->setButtonUp("Jump");
    yard.frames(3);
    EXPECT_NEAR(ch.root->position().y, 0, 0.06f);
    EXPECT_TRUE(ch.cc->isGrounded());
  }
}

TEST(PlayerMovement, withoutAnAnimatorItStillWalks) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.animator = false, .camera = false});
  yard.frames(5);
  yard.stick(0, 1);
  yard.seconds(1);
  // A full second at walking speed 3 covers about 3 units; the lower bound leaves room for getting
  // under way.
  EXPECT_GT(ch.root->position().z, 2.5f);
  EXPECT_FLOAT_EQ(ch.movement->VertAnimation, 0) << "no animator, no blending";
  EXPECT_FALSE(yard.logged("AnimationController"));
}

TEST(PlayerMovement, feelsTheGroundBelowItsFeetButNotItsOwnBody) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.position = {0, 3, 0}});
  yard.frames(1);
  // A ground probe that hit the character's own collider would report ground even here, 3 units
  // up.
  EXPECT_FALSE(ch.movement->onGround()) << "in the air";
  yard.seconds(2);
  ASSERT_TRUE(ch.cc->isGrounded());
  EXPECT_TRUE(ch.movement->onGround()) << "standing";
}

TEST(PlayerMovement, aCharacterWithoutAControllerIsReportedOnceAndStandsStill) {
  Yard yard;
  // Built by hand instead of through Character, so the object has the movement behaviour but no
  // CharacterController.
  lp::SceneObject* o = yard.world.createObject("Statue");
  auto* movement = o->addBehaviour<game::PlayerMovement>();
  movement->walkSpeed = 3;
  // The stick is held forward and a speed is set, so the object would leave the origin if anything
  // could move it.
  yard.stick(0, 1);
  yard.frames(20);
  EXPECT_EQ(o->position(), lp::Vec3(0, 0, 0));
  // Twenty frames have run without a controller; exactly one line shows that the report is not
  // repeated every frame.
  size_t lines = 0;
  for (const std::string& line : lp::Log::since(yard.logMark))
    if (line.find("CharacterController") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
}
