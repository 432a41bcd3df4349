// The school pranks: a runner crossing a banana peel (the slip, the win once, the stopped clock), the
// ball, the balloon, the trap, the toy spider and the painted wall.
#include "ActivityKit.h"

#include "game/activities/Pranks.h"
#include "game/level/ActivityObjective.h"
#include "platform/physics/RigidBody.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A yard with a peel on the floor and a runner, as level 26 builds them: the runner rides a kinematic
/// body whose Feet volume reaches ahead of it and whose Shoe is tagged "b"; the peel is a static body
/// tagged "banana" with a SlipZone volume.
struct PeelYard : ActivityLevel {
  // These pointers refer to objects the world creates, so the struct frees nothing. Apart from the
  // runner, the scene objects here start switched off, which means that finding one active later
  // proves a behaviour switched it on.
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
    // A kinematic body goes where setPosition puts it instead of being pushed by the simulation,
    // so runFor fully controls how far the runner gets.
    runner->addBehaviour<lp::RigidBody>()->isKinematic = true;
    animatedDummy(*runner, {"bana"});
    lp::SceneObject* feet = w.createObject("Feet", runner);
    auto* feetVolume = feet->addBehaviour<lp::BoxCollider>();
    feetVolume->isTrigger = true;
    // The volume spans from 0.95 to 0.05 ahead of the runner in its -x direction. The peel's box
    // reaches x = 0.15, so the two touch once the runner is at about x = 1.10, 4.9 m from its
    // start.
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
    // The shoe sits at the runner's own position and reaches 0.15 ahead, well behind the front of
    // Feet. That gap lets the peel be found before the slip happens.
    shoe->setTag("b");
    shoe->addBehaviour<lp::BoxCollider>()->size = {0.3f, 0.16f, 0.3f};

    lp::SceneObject* peel = w.createObject("Peel");
    peel->setTag("banana");
    peel->addBehaviour<lp::BoxCollider>()->size = {0.3f, 0.04f, 0.35f};
    lp::SceneObject* zone = w.createObject("SlipZone", peel);
    auto* zoneVolume = zone->addBehaviour<lp::BoxCollider>();
    zoneVolume->isTrigger = true;
    // The zone reaches x = 0.25, so the shoe enters it with the runner at about x = 0.40, some 0.7
    // m after Feet touched the peel. The order matters because slipping switches off the runner
    // and with it Feet, its child, which carries the other three behaviours.
    zoneVolume->size = {0.5f, 0.6f, 0.5f};
    auto* slipping = zone->addBehaviour<game::slip>();
    slipping->walkingplayer = runner;
    slipping->sliperplayer = lying;
    // The clock has to be running beforehand, or the check that ballcol stops it would pass
    // without any contact.
    lm->UseTimer = true;
  }

  /// Moves the runner towards -x at 3 m/s for `seconds`, as its agent would.
  void runFor(float seconds) {
    // Adding 0.02 in floats can give one step more or less than the exact quotient, so checks
    // should keep a margin of several centimetres from a contact point.
    const float dt = 0.02f;
    for (float t = 0; t < seconds; t += dt) {
      // Once the slip has switched the runner off it stays where it fell, while the frames keep
      // running for the rest of the time.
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
  // This brings the total to about 2.2 s, or 6.6 m if nothing stopped the runner. Both the peel
  // contact at 4.9 m and the slip at 5.6 m fall inside this second stretch.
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

// The trigger handlers are called directly, with no movement or physics, so the result depends on
// the collider's tag and on what each behaviour remembers from earlier contacts.
TEST(BananaPeel, bannafallActsOnTheFirstBananaOnlyBallrollOnEveryOne) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* ped = w.createObject("Pupil");
  animatedDummy(*ped, {"bana"});
  lp::SceneObject* camera = w.createObject("SlipCamera");
  lp::SceneObject* laugh = w.createObject("Laugh");
  lp::SceneObject* volume = w.createObject("Feet");
  auto* fall = volume->addBehaviour<game::bannafall>();
  fall->myPlayer = ped;
  fall->evcam = camera;
  fall->sucesssound = w.createObject("Cheer");
  auto* roll = volume->addBehaviour<game::ballroll>();
  roll->ped = ped;
  roll->laugh = laugh;
  lp::SceneObject* peel = w.createObject("Peel");
  peel->setTag("banana");
  lp::Collider& banana = *peel->addBehaviour<lp::BoxCollider>();
  lp::SceneObject* ball = w.createObject("Ball");
  lp::Collider& other = *ball->addBehaviour<lp::BoxCollider>();

  // The camera and the laugh are switched off again at the start of each round, so each round
  // shows what that contact alone did.
  for (int contact = 0; contact < 2; ++contact) {
    SCOPED_TRACE(contact);
    camera->setActive(false);
    laugh->setActive(false);
    // The untagged ball goes first, which also proves that it does not use up bannafall's single
    // reaction: the banana after it must still bring the camera in round 0.
    fall->onTriggerEnter(other);
    roll->onTriggerEnter(other);
    EXPECT_FALSE(laugh->activeSelf()) << "only a banana counts";
    fall->onTriggerEnter(banana);
    roll->onTriggerEnter(banana);
    // In round 0 the camera comes on; in round 1 bannafall has already acted and leaves it off,
    // while ballroll brings the laugh again.
    EXPECT_EQ(camera->activeSelf(), contact == 0);
    EXPECT_TRUE(laugh->activeSelf());
  }
  EXPECT_TRUE(level.unlocked());
}

TEST(Trap, springsFourSecondsAfterItIsSet) {
  ActivityLevel level;
  lp::SceneObject* sprung = level.world.createObject("Confetti");
  sprung->setActive(false);
  lp::SceneObject* o = level.world.createObject("Bucket");
  // The object is off while its fields are filled in, so the trap cannot start with them unset.
  // Switching it on is what begins the four seconds, and t0 is read straight after that.
  o->setActive(false);
  auto* t = o->addBehaviour<game::trap>();
  t->mtrap = sprung;
  t->audioclip = lp::SoundClip("correct");
  o->setActive(true);
  const double t0 = level.now();
  // The checks at 3.9 and 4.1 s bracket the delay, leaving a tenth of a second either way for
  // frame steps.
  level.runTo(t0 + 3.9);
  EXPECT_FALSE(sprung->activeSelf());
  level.runTo(t0 + 4.1);
  EXPECT_TRUE(sprung->activeSelf());
  EXPECT_EQ(level.played("correct"), 1u);
}

TEST(ToySpider, walkingUpBringsThePrankAndTheButtonScaresTheTeacherAndCompletesTheStepThreeSecondsLater) {
  // Two steps are needed here: with a single one, completing it would end the level and the move
  // to the next step could not be seen.
  ActivityLevel level({{{"spider", "Scare her", 90, false}, {"peel", "Drop the peel", 90, false}}});
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* panel = w.createObject("SpiderPanel");
  panel->setActive(false);
  lp::SceneObject* deskCam = w.createObject("DeskCamera");
  deskCam->setActive(false);
  lp::SceneObject* teacherCam = w.createObject("TeacherCamera");
  teacherCam->setActive(false);
  lp::SceneObject* button = w.createObject("Scare", panel);
  lp::SceneObject* teacher = w.createObject("Teacher");
  animatedDummy(*teacher, {"scare"});
  lp::SceneObject* stepObj = w.createObject("SpiderStep");
  auto* step = stepObj->addBehaviour<game::ActivityObjective>();
  // The name must equal that of the level's first step, since that is how the finished objective
  // is matched to it.
  step->ObjectiveName = "spider";
  auto* s = w.createObject("SpiderSpot")->addBehaviour<game::spider>();
  s->gm = stepObj;
  s->birthcanvas = panel;
  s->bircam = deskCam;
  s->bircam2 = teacherCam;
  s->playerai = teacher;
  s->btn = button;
  s->audioclip = lp::SoundClip("wrong");
  // One frame lets the new behaviours start before the trigger handler is called by hand.
  level.world.frame(0.01f);

  s->onTriggerEnter(*level.player->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(LevelScene::active(panel));
  EXPECT_TRUE(deskCam->activeSelf());
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  // The time is taken just before the button's handler, because the three seconds count from the
  // press and not from walking up.
  const double t0 = level.now();
  s->vlast();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(deskCam->activeSelf());
  EXPECT_TRUE(teacherCam->activeSelf());
  level.world.frame(0.01f);
  EXPECT_EQ(level.played("wrong"), 1u);
  level.runTo(t0 + 2.9);
  EXPECT_FALSE(step->done());
  level.runTo(t0 + 3.1);
  EXPECT_TRUE(step->done());
  // Completing "spider" moves the level on to the second entry of the list above.
  EXPECT_EQ(level.lm->ObjectiveName, "peel");
  EXPECT_FALSE(level.reported()) << "one step of a longer level does not end it";
}

TEST(KidsWall, thePickedDesignAloneGoesUpAndTheHudComesBackASecondLater) {
  for (int pick : {1, 2, 3}) {
    SCOPED_TRACE(pick);
    ActivityLevel level;
    level.startPlay();
    lp::World& w = level.world;
    lp::SceneObject* picker = w.createObject("Picker");
    picker->setActive(false);
    lp::SceneObject* cam = w.createObject("WallCamera");
    cam->setActive(false);
    lp::SceneObject* cans = w.createObject("PaintCans");
    std::vector<lp::SceneObject*> designs;
    for (int i = 1; i <= 3; ++i) {
      designs.push_back(w.createObject("Design" + std::to_string(i)));
      // Design 2 starts out showing. Picks 1 and 3 therefore prove that an old design is taken
      // down, and pick 2 that choosing the same one again keeps it up.
      designs.back()->setActive(i == 2); // one left from an earlier visit
    }
    auto* wall = w.createObject("Wall")->addBehaviour<game::kidswallcontrols>();
    wall->curdecor = picker;
    wall->designcam = cam;
    wall->system = cans;
    wall->bt1 = designs[0];
    wall->bt2 = designs[1];
    wall->bt3 = designs[2];
    level.world.frame(0.01f);
    wall->onTriggerEnter(*level.player->addBehaviour<lp::BoxCollider>());
    EXPECT_TRUE(picker->activeSelf());
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_FALSE(LevelScene::drawing(level.hud->HUD));
    const double t0 = level.now();
    // The handler is called by name, so the text built here, such as "design3" for pick 3, must
    // match a method name the behaviour knows.
    wall->call("design" + std::to_string(pick));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(designs[static_cast<size_t>(i - 1)]->activeSelf(), i == pick);
    // The design changes at once, but the picker stays for the second that follows, so it is
    // checked on both sides of that moment.
    level.runTo(t0 + 0.9);
    EXPECT_TRUE(picker->activeSelf());
    level.runTo(t0 + 1.1);
    EXPECT_FALSE(picker->activeSelf());
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_FALSE(cans->activeSelf());
    EXPECT_TRUE(LevelScene::drawing(level.hud->HUD));
  }
}

TEST(Balloon, floatsUpWhenItsThrustBeatsItsWeight) {
  ActivityLevel level;
  lp::SceneObject* o = level.world.createObject("Balloon");
  o->setPosition({0, 1, 0});
  auto* body = o->addBehaviour<lp::RigidBody>();
  body->mass = 0.1f;
  o->addBehaviour<lp::SphereCollider>()->radius = 0.3f;
  // With gravity near 9.8, a mass of 0.1 weighs about 0.98, so a thrust of 1.5 leaves roughly 0.5
  // upwards. Raising the mass above about 0.15 would cancel the lift.
  o->addBehaviour<game::balon>()->thrust = 1.5f;
  level.run(1, 0.02f);
  // The balloon started at y = 1, so it must have gained more than half a metre within the second.
  EXPECT_GT(o->position().y, 1.5f);
}
