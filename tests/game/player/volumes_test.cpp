// What designers hang on characters and volumes: crouch and stand-up volumes, the footprint trail, and the
// state behaviour that flags a running action.
#include "PlayerTestKit.h"

#include "game/player/CrouchVolumes.h"
#include "game/player/FPSAnimator_SMB.h"
#include "game/player/Footprints.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/RigidBody.h"

using namespace playertest;

namespace {

/// The character's rig with a crouched state reached on "crouch" and left on "nocrouch".
lp::AnimationDescription crouchingRig() {
  lp::AnimationDescription d = locomotionRig();
  // A reference into d, so the state and transitions set below end up in the returned description.
  lp::AnimationDescription::Layer& base = d.layers[0];
  lp::AnimationDescription::State crouched;
  crouched.name = "crouched";
  crouched.loop = true;
  base.states.push_back(crouched);
  lp::AnimationDescription::Transition down{"idle", "crouched", {{"crouch", lp::ConditionMode::IsTrue, 0}}};
  // With no blend time the state name changes as soon as the trigger is taken, so the position
  // read at that moment is close to the volume's edge.
  down.duration = 0;
  lp::AnimationDescription::Transition up{"crouched", "idle", {{"nocrouch", lp::ConditionMode::IsTrue, 0}}};
  up.duration = 0;
  // Replaces the rig's own transitions on this layer. Walking therefore leaves the character in
  // "idle", the one state from which "crouched" can be reached.
  base.transitions = {down, up};
  return d;
}

// Makes an object with a 2-unit trigger box and a Volume behaviour on it. Volume needs a player
// member; null is allowed and stands for a volume nobody wired up.
template <class Volume>
Volume* volume(Yard& yard, const std::string& name, lp::Vec3 at, lp::SceneObject* player) {
  lp::SceneObject* o = yard.world.createObject(name);
  o->setPosition(at);
  auto* box = o->addBehaviour<lp::BoxCollider>();
  box->size = {2, 2, 2};
  // As a trigger the box reports who enters without blocking the way.
  box->isTrigger = true;
  auto* v = o->addBehaviour<Volume>();
  v->player = player;
  return v;
}

} // namespace

TEST(CrouchVolumes, thePlayerWalkingInCrouchesAndStandsUpAgain) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.camera = false});
  ch.anim->description = crouchingRig();
  // Both volumes lie on the character's straight path along +z, the crouching one first.
  volume<game::crouch>(yard, "LowCeiling", {0, 1, 5}, ch.root);
  volume<game::uncrouch>(yard, "HighCeiling", {0, 1, 12}, ch.root);
  yard.frames(5);
  yard.stick(0, 1);
  // Shared by both loops, so a state that never changes ends in failed checks instead of an
  // endless loop.
  int guard = 0;
  while (ch.anim->currentStateName() != "crouched" && guard++ < 200) yard.frames(1);
  // The near face is at 5 - 1 = 4, and the body touches it 0.3 before its centre gets there: 3.7.
  EXPECT_NEAR(ch.root->position().z, 5 - 1 - 0.3f, 0.2f) << "crouches on entering the first volume";
  while (ch.anim->currentStateName() == "crouched" && guard++ < 400) yard.frames(1);
  EXPECT_EQ(ch.anim->currentStateName(), "idle");
  EXPECT_NEAR(ch.root->position().z, 12 - 1 - 0.3f, 0.2f) << "stands up on entering the second";
}

TEST(CrouchVolumes, onlyThePlayerCountsAndAMissingCharacterIsReportedOnce) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.camera = false});
  ch.anim->description = crouchingRig();
  volume<game::crouch>(yard, "LowCeiling", {0, 1, 5}, ch.root);
  volume<game::crouch>(yard, "Unwired", {5, 1, 0}, nullptr);
  lp::SceneObject* crate = yard.world.createObject("Crate");
  // Starts above the first volume and falls into it, while the character stays at the origin,
  // outside the volume's near face at z = 4.
  crate->setPosition({0, 3, 5});
  crate->addBehaviour<lp::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  crate->addBehaviour<lp::RigidBody>();
  yard.seconds(2);
  EXPECT_EQ(ch.anim->currentStateName(), "idle") << "a falling crate is not the player";

  // Entering the unwired volume twice is what tells a report made once from a report made on each
  // entry.
  for (int pass = 0; pass < 2; ++pass) {
    ch.root->setPosition({5, 0.02f, 0});
    yard.seconds(0.5f);
    ch.root->setPosition({0, 0.02f, 0});
    yard.seconds(0.5f);
  }
  size_t lines = 0;
  for (const std::string& line : lp::Log::since(yard.logMark))
    if (line.find("Unwired: crouch: player is not set") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(ch.anim->currentStateName(), "idle");
}

TEST(FPSAnimatorSMB, holdsItsFlagWhileTheStatePlaysAndLetsGoNearTheEnd) {
  Yard yard;
  lp::SceneObject* o = yard.world.createObject("Rig");
  auto* anim = o->addBehaviour<lp::AnimationController>();
  lp::AnimationDescription d;
  d.parameters = {{"isActing", lp::ParameterKind::Bool, 0}};
  lp::AnimationDescription::Layer base;
  base.states.resize(2);
  base.states[0].name = "none";
  base.states[0].loop = true;
  base.states[1].name = "pick";
  // One second long, so seconds played and the fraction of the state are the same number.
  base.states[1].length = 1;
  // The behaviour is attached by its registered name and told by text which parameter to hold.
  base.states[1].behaviours = {{"FPSAnimator_SMB", {{"parameterName", "isActing"}}}};
  lp::AnimationDescription::Transition back{"pick", "none", {}};
  // With no conditions, the state is left once it has played through to the end.
  back.exitTime = 1;
  back.duration = 0;
  base.transitions = {back};
  d.layers = {base};
  anim->setDescription(d);
  yard.frames(1);

  anim->play("pick");
  yard.frames(1);
  EXPECT_TRUE(anim->getBool("isActing"));
  yard.seconds(0.85f);
  EXPECT_TRUE(anim->getBool("isActing")) << "still acting at 0.87 of the state";
  // Brings the state to about 0.93: past the release at 0.9 but before the end at 1, so the flag
  // was dropped by time and not by leaving.
  yard.seconds(0.06f);
  EXPECT_FALSE(anim->getBool("isActing")) << "let go past 0.9";
  yard.seconds(0.2f);
  EXPECT_EQ(anim->currentStateName(), "none");

  anim->play("pick", 0, 0);
  // At 0.3 the release by time is still far off, so only leaving the state can clear the flag
  // below.
  yard.seconds(0.3f);
  ASSERT_TRUE(anim->getBool("isActing"));
  anim->play("none");
  yard.frames(1);
  EXPECT_FALSE(anim->getBool("isActing")) << "an interrupted action lets go when it is left";
}

TEST(Footprints, aTrailStartsAfterTenSecondsAndKeepsAtMostFourPrints) {
  Yard yard;
  // The footprint is given as a template path, so the world must be able to load scene files
  // first.
  ASSERT_TRUE(lp::installSceneFiles(yard.world));
  yard.floor();
  Character ch(yard, {.camera = false});
  lp::SceneObject* trailObj = yard.world.createObject("Trail");
  auto* trail = trailObj->addBehaviour<game::footstepsinitiate>();
  trail->footprint = "player/footprint";
  trail->feetposition = ch.feet;
  trail->feetrot = ch.root;
  // A turned character, so a print that kept the default rotation would fail the comparison.
  ch.root->setEulerAngles({0, 30, 0});

  // Collects the prints anew on each call. Those already queued for destruction are left out,
  // because they may still be among the roots.
  auto prints = [&] {
    std::vector<lp::SceneObject*> out;
    for (lp::SceneObject* r : yard.world.roots())
      if (r->name() == "Footprint" && !r->destroyQueued()) out.push_back(r);
    return out;
  };
  yard.seconds(9.9f);
  EXPECT_TRUE(prints().empty());
  // 9.9 + 0.2 passes the ten-second mark by 0.1 s, well before a second print is due three seconds
  // later.
  yard.seconds(0.2f);
  ASSERT_EQ(prints().size(), 1u) << "the first print at 10 s, player inside the volume or not";
  EXPECT_LT(glm::length(prints()[0]->position() - ch.feet->position()), 1e-4f);
  EXPECT_LT(lp::angleBetween(prints()[0]->rotation(), ch.root->rotation()), 0.01f);
  EXPECT_EQ(prints()[0]->getAll<game::TimedRemoval>().size(), 1u)
      << "a print whose template carries its removal gets no second one";

  // Prints come at 10, 13, 16 and 19 s and the first goes at 20 s, so four exist together just
  // before that. The peak is short, hence the count on every frame.
  size_t most = 0;
  for (int i = 0; i < 1500; ++i) {
    yard.frames(1);
    most = std::max(most, prints().size());
  }
  EXPECT_EQ(most, 4u) << "each print lasts 10 s and a new one comes every 3 s";

  trailObj->setActive(false);
  // A little more than the ten-second life of the newest print, so every print has run out, and an
  // empty list also shows that no new one was laid.
  yard.seconds(10.1f);
  EXPECT_TRUE(prints().empty()) << "a switched-off trail still clears what it laid";
}

TEST(Footprints, theVolumeNotesThePlayerComingAndGoing) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.camera = false});
  lp::SceneObject* o = yard.world.createObject("TrailZone");
  // The zone is 4 deep around z = 10, from 8 to 12, so the character at the origin starts well
  // outside.
  o->setPosition({0, 1, 10});
  auto* box = o->addBehaviour<lp::BoxCollider>();
  box->size = {4, 2, 4};
  box->isTrigger = true;
  // No print or feet are set: the test runs for only a few frames, long before the first print
  // would be due.
  auto* trail = o->addBehaviour<game::footstepsinitiate>();
  yard.frames(5);
  ch.root->setPosition({0, 0.02f, 10});
  // The character is placed inside directly rather than walked in, so the physics gets a few
  // frames to notice the overlap.
  yard.frames(3);
  EXPECT_TRUE(trail->playerin);
  ch.root->setPosition({0, 0.02f, 0});
  yard.frames(3);
  EXPECT_FALSE(trail->playerin);
  EXPECT_TRUE(yard.logged("player is Exit"));
}
