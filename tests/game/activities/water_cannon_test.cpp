// The fire engine's water cannon and the level-6 door: the set-up takes the driving controls away, the
// cannon swings and slides, three seconds of water put the fire out and the level is won once.
#include "tests/game/activities/ActivityKit.h"

#include "game/activities/LevelScripts.h"
#include "game/activities/WaterCannon.h"
#include "platform/input/Input.h"

using activitytest::ActivityLevel;

namespace {

// Wires every object a test needs while the station is still inactive. Both behaviours have their
// fields filled before a test calls station->setActive(true), so whatever they do on activation
// finds its targets in place.
struct CannonLevel : ActivityLevel {
  lp::SceneObject* station = nullptr;
  lp::SceneObject* vehicleControls = nullptr;
  lp::SceneObject *water = nullptr, *fire = nullptr, *smoke = nullptr, *panel = nullptr, *camera = nullptr,
                  *cannon = nullptr;
  game::cannoncontrols* controls = nullptr;
  game::canonfire* firing = nullptr;

  CannonLevel() {
    startPlay();
    vehicleControls = world.createObject("VehicleControls");
    water = world.createObject("Water");
    water->setActive(false);
    fire = world.createObject("Fire");
    smoke = world.createObject("Smoke");
    panel = world.createObject("WaterPanel");
    panel->setActive(false);
    camera = world.createObject("CannonCamera");
    camera->setActive(false);
    cannon = world.createObject("Cannon");
    // The dummy declares the three animator parameters that the swing test reads back with
    // getBool.
    activitytest::animatedDummy(*cannon, {"left", "right", "cannonright"});
    station = world.createObject("Station");
    station->setActive(false);
    controls = station->addBehaviour<game::cannoncontrols>();
    controls->gm = &gm->object();
    controls->vc = vehicleControls;
    controls->watercanvas = panel;
    controls->cannoncam = camera;
    controls->canon = cannon;
    firing = station->addBehaviour<game::canonfire>();
    firing->gm = &gm->object();
    firing->water = water;
    firing->fire = fire;
    firing->fire1 = smoke;
    run(0.1f);
  }
};

TEST(WaterCannon, arrivingTakesTheDrivingControlsAwayAndTheButtonOpensTheCannon) {
  CannonLevel c;
  c.hud->VehicleCanvas->setEnabled(true);
  c.station->setActive(true);
  // Activation alone causes the changes checked below. The water panel stays closed until
  // canoncanvas() is called, as the button would do.
  c.run(0.1f);
  EXPECT_FALSE(c.vehicleControls->activeSelf());
  EXPECT_FALSE(c.hud->VehicleCanvas->enabled());
  EXPECT_FALSE(c.panel->activeSelf());
  c.controls->canoncanvas();
  EXPECT_TRUE(c.panel->activeSelf());
  EXPECT_TRUE(c.camera->activeSelf());
}

TEST(WaterCannon, threeSecondsOfWaterPutTheFireOutAndTheLevelIsWonOnce) {
  CannonLevel c;
  c.station->setActive(true);
  c.run(0.1f);
  // Taken just before the press, so every later time counts from it: the fire still burns at 2.9 s
  // and is out by 3.05 s.
  const double t0 = c.now();
  c.firing->fired();
  EXPECT_TRUE(c.water->activeSelf());
  c.runTo(t0 + 2.9);
  EXPECT_TRUE(c.fire->activeSelf());
  c.runTo(t0 + 3.05);
  EXPECT_FALSE(c.fire->activeSelf());
  EXPECT_FALSE(c.smoke->activeSelf());
  // The water outlives the fire by up to a second: still on at 3.05 s, gone by 4.05 s.
  EXPECT_TRUE(c.water->activeSelf());
  c.runTo(t0 + 4.05);
  EXPECT_FALSE(c.water->activeSelf());
  EXPECT_FALSE(c.unlocked());
  c.firing->fired(); // a second press while the first is still running
  // The second press came at 4.05 s, so a win by 6.05 s belongs to the first press. The three
  // seconds after that reach 9.05 s, five seconds past the second press, and must bring no
  // failure.
  c.runTo(t0 + 6.05);
  EXPECT_TRUE(c.unlocked());
  c.run(3);
  EXPECT_TRUE(c.active(c.hud->LevelUpPopup));
  EXPECT_FALSE(c.failPopup());
}

TEST(WaterCannon, theCannonSwingsOnItsButtonsAndAFingerSlidesItSideways) {
  CannonLevel c;
  auto* rotation = c.station->addBehaviour<game::cannonrotation>();
  rotation->cannon = c.cannon;
  c.station->setActive(true);
  c.run(0.1f);
  auto* anim = c.cannon->get<lp::AnimationController>();
  c.controls->left();
  EXPECT_TRUE(anim->getBool("left"));
  c.controls->right();
  EXPECT_TRUE(anim->getBool("right"));
  rotation->cannonright();
  EXPECT_TRUE(anim->getBool("cannonright"));

  // This behaviour sits on the cannon itself and moves its own object, while cannonrotation sits
  // on the station and points at the cannon.
  auto* slide = c.cannon->addBehaviour<game::cannonmovement>();
  slide->speed = 0.01f;
  c.cannon->setLocalPosition({1, 2, 3});
  lp::Input* input = lp::Input::of(c.world);
  input->touchDown(0, {500, 500});
  // The press, the move and the release each get their own short run, so the start position is
  // taken before the finger moves.
  c.run(0.05f, 0.05f);
  input->touchMove(0, {560, 520});
  c.run(0.05f, 0.05f);
  input->touchUp(0, {560, 520});
  c.run(0.05f, 0.05f);
  const lp::Vec3 p = c.cannon->localPosition();
  // The finger goes from 500 to 560, so x becomes 1 + 60 * 0.01 = 1.6. Its 20 pixels of vertical
  // travel must leave y alone.
  EXPECT_NEAR(p.x, 1.6f, 1e-4f) << "60 pixels across at 0.01 a pixel";
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(p.z, 3.0f);
}

TEST(Lvl6scr, theRightDoorWinsAndTheWrongOneLoses) {
  // Each outcome needs a fresh level, because a level that has been won or lost cannot show the
  // other result.
  for (bool go : {true, false}) {
    ActivityLevel a;
    a.startPlay();
    lp::SceneObject* door = a.world.createObject("Door");
    auto* box = door->addBehaviour<lp::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    auto* script = door->addBehaviour<game::Lvl6scr>();
    script->go = go;
    script->gm = &a.gm->object();
    // Neither object is given a position, so the walker starts inside the door's trigger and needs
    // no movement to set it off. Gravity is off to keep it there.
    lp::SceneObject* walker = a.world.createObject("Walker");
    walker->setTag("Player");
    walker->addBehaviour<lp::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    walker->addBehaviour<lp::RigidBody>()->useGravity = false;
    a.run(3);
    EXPECT_EQ(a.unlocked(), go);
    EXPECT_EQ(a.failPopup(), !go);
  }
}

} // namespace
