// The school pranks: a runner crossing a banana peel (the slip, the win once, the stopped clock), the
// ball, the balloon, the trap, the toy spider and the painted wall.
#include "ActivityKit.h"

#include "game/activities/Pranks.h"
#include "platform/physics/RigidBody.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A yard with a peel on the floor and a runner, as level 26 builds them: the runner rides a kinematic
/// body whose Feet volume reaches ahead of it and whose Shoe is tagged "b"; the peel is a static body
/// tagged "banana" with a SlipZone volume.
struct PeelYard : ActivityLevel {
  lp::SceneObject *runner = nullptr, *lying = nullptr, *laugh = nullptr, *camera = nullptr, *cheer = nullptr;
  game::bannafall* fall = nullptr;
  game::ballcol* clockStop = nullptr;
  game::ballroll* roll = nullptr;

  PeelYard() {
    startPlay();
    lp::World& w = world;
    lying = w.createObject("Lying");
    lying->setActive(false);
    laugh = w.createObject("Laugh");
    laugh->setActive(false);
    camera = w.createObject("SlipCamera");
    camera->setActive(false);
    cheer = w.createObject("Cheer");
    cheer->setActive(false);

    runner = w.createObject("Runner");
    runner->setPosition({6, 0, 0});
    runner->addBehaviour<lp::RigidBody>()->isKinematic = true;
    animatedDummy(*runner, {"bana"});
    lp::SceneObject* feet = w.createObject("Feet", runner);
    auto* feetVolume = feet->addBehaviour<lp::BoxCollider>();
    feetVolume->isTrigger = true;
    feetVolume->center = {-0.5f, 0.3f, 0};
    feetVolume->size = {0.9f, 0.6f, 0.8f};
    fall = feet->addBehaviour<game::bannafall>();
    fall->myPlayer = runner;
    fall->evcam = camera;
    fall->sucesssound = cheer;
    clockStop = feet->addBehaviour<game::ballcol>();
    clockStop->ped = runner;
    roll = feet->addBehaviour<game::ballroll>();
    roll->ped = runner;
    roll->laugh = laugh;
    lp::SceneObject* shoe = w.createObject("Shoe", runner);
    shoe->setTag("b");
    shoe->addBehaviour<lp::BoxCollider>()->size = {0.3f, 0.16f, 0.3f};

    lp::SceneObject* peel = w.createObject("Peel");
    peel->setTag("banana");
    peel->addBehaviour<lp::BoxCollider>()->size = {0.3f, 0.04f, 0.35f};
    lp::SceneObject* zone = w.createObject("SlipZone", peel);
    auto* zoneVolume = zone->addBehaviour<lp::BoxCollider>();
    zoneVolume->isTrigger = true;
    zoneVolume->size = {0.5f, 0.6f, 0.5f};
    auto* slipping = zone->addBehaviour<game::slip>();
    slipping->walkingplayer = runner;
    slipping->sliperplayer = lying;
    lm->UseTimer = true;
  }

  /// Moves the runner towards -x at 3 m/s for `seconds`, as its agent would.
  void runFor(float seconds) {
    const float dt = 0.02f;
    for (float t = 0; t < seconds; t += dt) {
      if (runner->activeSelf()) runner->setPosition(runner->position() + lp::Vec3{-3 * dt, 0, 0});
      world.frame(dt);
    }
  }
};

} // namespace

TEST(BananaPeel, theRunnerFindsThePeelWinsOnceStopsTheClockAndSlipsOntoTheFloor) {
  PeelYard yard;
  yard.runFor(1.2f); // 3.6 m: still 1.9 m short of the peel
  EXPECT_FALSE(yard.reported());
  EXPECT_TRUE(yard.runner->activeSelf());
  yard.runFor(1.0f);
  EXPECT_TRUE(yard.fall->a);
  EXPECT_TRUE(yard.unlocked());
  EXPECT_FALSE(yard.lm->UseTimer) << "ballcol stops the level's clock";
  EXPECT_TRUE(LevelScene::active(yard.camera));
  EXPECT_TRUE(LevelScene::active(yard.cheer));
  EXPECT_TRUE(LevelScene::active(yard.laugh));
  EXPECT_FALSE(yard.runner->activeSelf()) << "the shoe reached the slip zone";
  EXPECT_TRUE(LevelScene::active(yard.lying));
}
