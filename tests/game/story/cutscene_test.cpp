// The level-start shot: its five motions, its target, and the flag the level core reads by name.
#include "game/level/LevelStartCutscene.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using game::CutSceneType;
using game::LevelStartCutscene;

namespace {

// One cutscene camera and its target in a world of their own. The pointers refer to objects
// created in world, so they are good only as long as the Shot itself.
struct Shot {
  lp::World world;
  lp::SceneObject* camera = nullptr;
  lp::SceneObject* target = nullptr;
  LevelStartCutscene* cut = nullptr;

  // The behaviour's fields are filled in after it is added but before any frame runs. A test can
  // therefore still change StopDistance, Target or UsePlayerTarget between building the Shot and
  // the first call to frames().
  Shot(CutSceneType type, lp::Vec3 from, lp::Vec3 to, float speed = 1) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    target = world.createObject("Fountain");
    target->setPosition(to);
    camera = world.createObject("ShotCamera");
    camera->setPosition(from);
    cut = camera->addBehaviour<LevelStartCutscene>();
    cut->cutSceneType = type;
    cut->Target = target;
    cut->Speed = speed;
  }
  // Every frame gets the same dt, because the expected positions are worked out from a fixed step.
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
};

constexpr float kEps = 1e-3f;

} // namespace

// The lookup goes through strings, so the compiler would not notice a renamed field or one turned
// from bool into another type. This test is what fails instead.
TEST(LevelStartCutscene, theLevelCoreFindsTheSkipFlagByName) {
  const lp::TypeInfo* type = lp::TypeRegistry::find("LevelStartCutscene");
  ASSERT_TRUE(type);
  const lp::FieldInfo* f = type->findField("IsSkipAble");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->type->kind, lp::FieldKind::Bool);
}

TEST(LevelStartCutscene, lerpMotionsCloseTheirFractionOfTheWayEachFrame) {
  struct Case {
    const char* name;
    CutSceneType type;
    float speed, stop, dt;
    int frames;
    lp::Vec3 expected;
  };
  // From (0, 0, 0) towards (10, 0, 0): each frame closes Speed x 0.1 x dt of what is left.
  const Case cases[] = {
      {"one frame of 0.5 s", CutSceneType::lerpFwd, 1, 0, 0.5f, 1, {0.5f, 0, 0}},
      {"twice the speed, twice the fraction", CutSceneType::lerpFwd, 2, 0, 0.5f, 1, {1, 0, 0}},
      {"two frames compound", CutSceneType::lerpFwd, 1, 0, 0.5f, 2, {0.975f, 0, 0}},
      {"a 10 s frame arrives at once", CutSceneType::lerpFwd, 1, 0, 10, 1, {10, 0, 0}},
      {"already within the stop distance", CutSceneType::lerpFwd, 1, 11, 0.5f, 5, {0, 0, 0}},
      {"none stands still", CutSceneType::none, 1, 0, 0.5f, 5, {0, 0, 0}},
      {"Animated leaves the camera to its animation", CutSceneType::Animated, 1, 0, 0.5f, 5, {0, 0, 0}},
  };
  // The path runs along x alone, so the z check catches any drift to the side. The compounding
  // case goes 10 x 0.05 = 0.5, then 9.5 x 0.05 = 0.475, which makes 0.975.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shot s(c.type, {0, 0, 0}, {10, 0, 0}, c.speed);
    s.cut->StopDistance = c.stop;
    s.frames(c.frames, c.dt);
    EXPECT_NEAR(s.camera->position().x, c.expected.x, kEps);
    EXPECT_NEAR(s.camera->position().z, c.expected.z, kEps);
  }
}

// With Speed 5 and dt 0.1 each frame closes 0.05 of what is left. The distance 10 x 0.95^n first
// drops below 4 at n = 18, at about 3.97, so 200 frames leave plenty of time to overrun if the
// stop did not hold.
TEST(LevelStartCutscene, lerpFwdStopsAtTheStopDistance) {
  Shot s(CutSceneType::lerpFwd, {0, 0, 0}, {10, 0, 0}, 5);
  s.cut->StopDistance = 4;
  s.frames(200, 0.1f);
  const float left = lp::distance(s.camera->position(), s.target->position());
  EXPECT_LE(left, 4);
  EXPECT_GT(left, 3) << "the last step started just outside the stop distance";
}

TEST(LevelStartCutscene, lerpBwdGlidesOnAtASteadyRateAndNeverStops) {
  Shot s(CutSceneType::lerpBwd, {0, 0, 0}, {10, 0, 0});
  s.cut->Target = nullptr; // it needs no target
  // The child is parented to the camera and travels with it, so its offset of -2 never shrinks.
  // That is why this motion keeps a steady rate where lerpFwd slows down: 0.05 x -2 = -0.1 on each
  // frame.
  lp::SceneObject* ahead = s.world.createObject("Ahead", s.camera);
  ahead->setLocalPosition({0, 0, -2});
  s.frames(1, 0.5f);
  EXPECT_NEAR(s.camera->position().z, -0.1f, kEps) << "t (0.05) times the child's offset";
  // With the frame above this makes 200 frames, 200 x -0.1 = -20. The looser tolerance leaves room
  // for rounding that adds up over so many steps.
  s.frames(199, 0.5f);
  EXPECT_NEAR(s.camera->position().z, -20, 1e-2) << "the same distance every frame, 200 frames on";
}

TEST(LevelStartCutscene, slerpTurnsTheDirectionFromTheOriginAndBlendsTheLength) {
  Shot s(CutSceneType::slerp, {10, 0, 0}, {0, 0, 20});
  s.frames(1, 1); // t = 0.1: a tenth of the 90 degrees, a tenth of the way from length 10 to 20
  const lp::Vec3 p = s.camera->position();
  // Length and angle together tell this motion from a straight blend, which would put the camera
  // at (9, 0, 2) with a length of about 9.2 and an angle of about 12.5 degrees.
  EXPECT_NEAR(glm::length(p), 11, kEps);
  EXPECT_NEAR(std::atan2(p.z, p.x) * lp::kRad2Deg, 9, 1e-2);
}

TEST(LevelStartCutscene, rotateAroundCirclesTheTargetAtTenDegreesPerSecondTimesSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    Shot s(CutSceneType::rotateAround, {10, 2, 0}, {0, 0, 0}, speed);
    // Sixty frames of 1/60 s add up to one second, so the angle turned equals the rate: 10 degrees
    // at speed 1, 20 at speed 2. The target sits at the origin, so the camera's own x and z give
    // the orbit's angle and radius directly.
    s.frames(60, 1.0f / 60);
    const lp::Vec3 p = s.camera->position();
    EXPECT_NEAR(p.y, 2, kEps);
    EXPECT_NEAR(std::hypot(p.x, p.z), 10, kEps);
    // Turning about up by a positive angle takes +x towards -z.
    EXPECT_NEAR(std::atan2(-p.z, p.x) * lp::kRad2Deg, 10 * speed, 1e-2);
    EXPECT_NEAR(s.camera->eulerAngles().y, 10 * speed, 1e-2) << "the camera turns with the orbit";
  }
}

TEST(LevelStartCutscene, aDesignerTargetStaysAndThePlayerStandsInOnlyForAMissingOne) {
  {
    Shot s(CutSceneType::lerpFwd, {0, 0, 0}, {10, 0, 0});
    s.cut->UsePlayerTarget = true;
    // A tagged player is present and the flag is on, so only the target already set can keep the
    // player from being chosen.
    s.world.createObject("Player")->setTag("Player");
    s.frames(2, 0.1f);
    EXPECT_EQ(s.cut->Target.get(), s.target);
  }
  {
    Shot s(CutSceneType::lerpFwd, {0, 0, 0}, {10, 0, 0});
    s.cut->Target = nullptr;
    s.cut->UsePlayerTarget = true;
    s.frames(3, 0.5f);
    EXPECT_EQ(s.camera->position(), lp::Vec3(0, 0, 0)) << "no target: it stands still";
    lp::SceneObject* player = s.world.createObject("Player");
    player->setTag("Player");
    player->setPosition({0, 0, -10});
    // Finding the player and moving towards it happen in the same frame: 0.05 of the 10 units to
    // the player gives z = -0.5.
    s.frames(1, 0.5f);
    EXPECT_EQ(s.cut->Target.get(), player) << "a player who appears later is taken";
    EXPECT_NEAR(s.camera->position().z, -0.5f, kEps);
  }
}

TEST(LevelStartCutscene, anAnimatedShotSwitchesOnTheCamerasAnimation) {
  Shot s(CutSceneType::Animated, {0, 0, 0}, {10, 0, 0});
  auto* animator = s.camera->addBehaviour<lp::AnimationController>();
  // Switched off before the first frame, so the enabled state checked below can only come from the
  // cutscene.
  animator->setEnabled(false);
  s.frames(1, 0.1f);
  EXPECT_TRUE(animator->enabled());
}
