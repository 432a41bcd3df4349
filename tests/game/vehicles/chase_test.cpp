// Ramming the fleeing car: each new entry of the player's car fills the damage bar, the car burns above
// 0.7, stops above 0.95 and the level is won two seconds later, once. The smashing twins, the hit counter,
// the zones that fail the level or hold the car, and the crash sounds.
#include "tests/game/vehicles/ChaseKit.h"
#include "tests/game/vehicles/DrivingKit.h"

#include "game/level/ActivityObjective.h"
#include "game/vehicles/CarChase.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

#include <algorithm>

using activitytest::ActivityLevel;
using chasetest::barImage;
using chasetest::mover;
using chasetest::volume;

namespace {

// A level in play with a thief standing at the origin and a player's car that the tests place on
// it and take away. The chase type is a parameter, so types that share these field names go
// through the same steps. The fields are all set before the first run, so the chase finds them
// when it starts. The thief's body is kinematic, so a ram cannot push it out of place between
// hits.
template <class Chase>
struct ChaseLevel : ActivityLevel {
  lp::SceneObject *thief = nullptr, *ram = nullptr, *fire = nullptr, *system = nullptr;
  lp::RigidBody* thiefBody = nullptr;
  lp::Image* bar = nullptr;
  Chase* chase = nullptr;

  ChaseLevel() {
    startPlay();
    fire = world.createObject("Fire");
    fire->setActive(false);
    system = world.createObject("ChaseSystem");
    system->setActive(false);
    // Half full on purpose: a chase that resets its bar brings it down to 0.01, and one that
    // forgot to would be seen at once.
    bar = barImage(world, "DamageBar", 0.5f);
    thief = volume(world, "Thief", {0, 0, 0});
    thiefBody = thief->addBehaviour<lp::RigidBody>();
    thiefBody->isKinematic = true;
    chase = thief->addBehaviour<Chase>();
    chase->gm = &gm->object();
    chase->fire = fire;
    chase->chasecarsystem = system;
    // Both body fields get the same body, so a drag written through either of them is read back
    // from thiefBody.
    chase->rb = thiefBody;
    chase->rb2 = thiefBody;
    chase->Mask = bar;
    ram = mover(world, "PlayerCar", "PlayerVehicle");
    run(0.1f, 0.02f);
  }

  /// Drives into the thief, holds contact for `hold` seconds, backs off.
  void hit(float hold = 0.1f) {
    // Contact comes from placing the car on the thief, not from speed. The default hold is five
    // steps of 0.02 s. The steps run away from the thief matter as much: without them the next hit
    // would be the same contact going on, and would add nothing.
    ram->setPosition({0, 0, 0});
    run(hold, 0.02f);
    ram->setPosition({100, 0, 100});
    run(0.1f, 0.02f);
  }
};

TEST(CarChase, theChaseStartsWithItsPanelAndANearlyEmptyBar) {
  ChaseLevel<game::carchasesystem3> c;
  EXPECT_TRUE(c.system->activeSelf());
  EXPECT_FLOAT_EQ(c.bar->fillAmount(), 0.01f);
}

TEST(CarChase, holdingContactAddsOnceAndBackingOffAndRammingAgainAddsAgain) {
  ChaseLevel<game::carchasesystem3> c;
  const size_t mark = lp::Log::mark();
  // One second is 50 steps in contact. Counted once, the ram gives 0.01 + 0.0002 + 0.15 = 0.1602;
  // counted at each step, the bar would be full long before the second ram.
  c.hit(1.0f);
  EXPECT_NEAR(c.bar->fillAmount(), 0.01f + 0.02f / 100 + 0.15f, 1e-5f) << "a ram at the fixed step";
  c.hit();
  EXPECT_NEAR(c.bar->fillAmount(), 0.01f + 2 * (0.0002f + 0.15f), 1e-5f);
  EXPECT_EQ(activitytest::linesSince(mark, "smash"), 2u);
}

TEST(CarChase, aRamByAnythingButThePlayersCarAddsNothing) {
  ChaseLevel<game::carchasesystem3> c;
  // Taking the tag off the usual car keeps its collider, place and timing the same, so the tag
  // alone decides the result.
  c.ram->setTag("Untagged");
  c.hit();
  EXPECT_FLOAT_EQ(c.bar->fillAmount(), 0.01f);
}

// The fire shows from the ram that passes 0.7 and stays; the last ram stops the car and wins 2 s later.
template <class Chase>
void ramsToTheEnd(int fireFrom, int rams) {
  ChaseLevel<Chase> c;
  // Stops one ram short of the end. Checking the fire after each ram proves both sides of its
  // mark: still off before fireFrom, and not switched off again by a later ram.
  for (int i = 1; i < rams; ++i) {
    c.hit();
    EXPECT_EQ(c.fire->activeSelf(), i >= fireFrom) << "after ram " << i;
    EXPECT_FALSE(c.chase->ended()) << "after ram " << i;
  }
  const size_t mark = lp::Log::mark();
  // The last ram is not made with hit(), which would run on for another 0.1 s after contact. Three
  // steps are enough for the chase to end, and they keep the time read below close to the real
  // moment.
  c.ram->setPosition({0, 0, 0});
  c.run(0.06f, 0.02f);
  EXPECT_TRUE(c.chase->ended());
  EXPECT_EQ(c.thiefBody->drag, 200.0f);
  EXPECT_FALSE(c.system->activeSelf()) << "the chase panel goes";
  EXPECT_TRUE(c.fire->activeSelf());
  // Read at most 0.06 s after the chase ended, so a win two seconds after the end falls between
  // 1.94 and 2 s from here. The checks at 1.9 and 2.1 s stand on either side of that.
  const double ended = c.now();
  c.runTo(ended + 1.9);
  EXPECT_FALSE(c.reported()) << "the thief's car stops first";
  c.runTo(ended + 2.1);
  EXPECT_TRUE(c.unlocked());
  // The car has been in contact since the last ram, so it must leave first; otherwise the next hit
  // would not be a new entry and would prove nothing about a chase that has ended.
  c.ram->setPosition({100, 0, 100});
  c.run(0.1f, 0.02f);
  c.hit(); // ramming the wreck
  c.run(5);
  EXPECT_EQ(activitytest::linesSince(mark, "asdasd"), 1u) << "the chase ends once";
  EXPECT_TRUE(c.active(c.hud->LevelUpPopup));
}

// Each ram adds 0.1502 to a start of 0.01. Four rams give 0.6108, the fifth 0.761 and passes 0.7,
// the sixth 0.9112 is still short of 0.95, and the seventh passes it.
TEST(CarChase, theSeventhRamStopsTheThiefAndTheFireShowsFromTheFifth) {
  ramsToTheEnd<game::carchasesystem3>(5, 7);
}

// This chase gets past both marks in fewer rams. The loop before the last ram also proves that the
// fourth one shows the fire without ending the chase.
TEST(CarChase, theEnemyCarStopsOnTheFifthRam) { ramsToTheEnd<game::chasecarforenemy>(4, 5); }

// This chase is set up by hand because it is given an arrow and no panel. It differs from the
// others in three ways seen here: it keeps the fill its bar was placed with, it shows the fire
// together with the win, and it wins without the two-second wait.
TEST(CarChase, thePlainChaseWinsAtOnceFromTheBarAsPlaced) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* thief = volume(a.world, "Thief", {0, 0, 0});
  auto* body = thief->addBehaviour<lp::RigidBody>();
  body->isKinematic = true;
  lp::SceneObject* arrow = a.world.createObject("Arrow");
  lp::SceneObject* fire = a.world.createObject("Fire");
  fire->setActive(false);
  auto* chase = thief->addBehaviour<game::carchase>();
  chase->rb = body;
  chase->gm = &a.gm->object();
  chase->arrow = arrow;
  chase->fire = fire;
  chase->Mask = barImage(a.world, "Bar", 0.7f);
  lp::SceneObject* car = mover(a.world, "Car", "PlayerVehicle");
  a.run(0.1f, 0.02f);
  // Two rams from a bar at 0.7. The first must leave the fire off although the bar already stands
  // at the mark where the other chases are about to light it; the second, after a gap out of
  // contact, ends the chase.
  car->setPosition({0, 0, 0});
  a.run(0.1f, 0.02f);
  EXPECT_FALSE(fire->activeSelf()) << "no fire while the bar fills";
  car->setPosition({100, 0, 100});
  a.run(0.1f, 0.02f);
  car->setPosition({0, 0, 0});
  a.run(0.06f, 0.02f);
  EXPECT_TRUE(a.unlocked());
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_EQ(body->drag, 20.0f);
}

// Here the player is on foot and smashes a parked car by button. Entering the volume opens the
// attack phase, and smash() is then called directly, as the button would call it. The second smash
// closes the phase and gives the walking controls back.
TEST(CarChase, theAttackPhaseEndsAfterTwoSmashesAndLeavesTheLevelRunning) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* car = volume(a.world, "ParkedCar", {0, 0, 0});
  lp::SceneObject* attacker = a.world.createObject("Attacker");
  activitytest::animatedDummy(*attacker, {"attack"});
  lp::SceneObject* button = a.world.createObject("AttackButton");
  lp::SceneObject* panel = a.world.createObject("AttackPanel");
  panel->setActive(false);
  lp::SceneObject* sys = a.world.createObject("Helpers");
  lp::SceneObject* fire = a.world.createObject("Fire");
  fire->setActive(false);
  auto* smash = car->addBehaviour<game::carchasehealth>();
  smash->gm = &a.gm->object();
  smash->player = attacker;
  smash->fire = fire;
  smash->chasecarsystem = panel;
  smash->sysobj = sys;
  smash->attackbtn = button;
  smash->Mask = barImage(a.world, "Bar");
  lp::SceneObject* walker = mover(a.world, "Walker", "Player");
  a.run(0.1f, 0.02f);
  EXPECT_FLOAT_EQ(smash->Mask->fillAmount(), 0.01f);
  // Switched on by hand just before the entry, so that finding them off afterwards can only come
  // from the attack phase.
  a.hud->PlayerControls->setEnabled(true);
  walker->setPosition({0, 0, 0});
  a.run(0.1f, 0.02f);
  EXPECT_TRUE(panel->activeSelf()) << "the attack phase begins";
  EXPECT_FALSE(a.hud->PlayerControls->enabled()) << "walking controls away";

  smash->smash();
  EXPECT_FALSE(button->activeSelf()) << "one smash a second";
  EXPECT_TRUE(attacker->get<lp::AnimationController>()->getBool("attack"));
  // The button is looked at 0.5 s and then 1.1 s after the smash, one check on each side of the
  // one-second wait. The second smash has to come after that wait.
  a.run(0.5f, 0.02f);
  EXPECT_FALSE(button->activeSelf());
  a.run(0.6f, 0.02f);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FALSE(fire->activeSelf());
  smash->smash();
  a.run(0.1f, 0.02f);
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(sys->activeSelf());
  EXPECT_TRUE(a.hud->PlayerControls->enabled());
  // Longer than the two seconds some chases wait before they win, so a delayed outcome would show
  // up here.
  a.run(3);
  EXPECT_FALSE(a.reported()) << "no level outcome";
}

// The door's volume opens the break panel when the walker enters, and the blows are then given by
// direct calls. The seventh one plays the door's opening, and takes away both the panel and the
// closed door.
TEST(CarChase, sevenBlowsOpenTheDoor) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* door = volume(a.world, "DoorZone", {0, 0, 0});
  lp::SceneObject* dummy = a.world.createObject("Door");
  activitytest::animatedDummy(*dummy, {"open"});
  lp::SceneObject* striker = a.world.createObject("Striker");
  activitytest::animatedDummy(*striker, {"hit"});
  lp::SceneObject* panel = a.world.createObject("BreakPanel");
  panel->setActive(false);
  lp::SceneObject* closed = a.world.createObject("ClosedDoor");
  auto* breaking = door->addBehaviour<game::carhealthcom>();
  breaking->gm = &a.gm->object();
  breaking->player = striker;
  breaking->doorbreaksystem = panel;
  breaking->doorbreakobj = closed;
  breaking->dummdoor = dummy;
  breaking->Mask = barImage(a.world, "Bar");
  lp::SceneObject* walker = mover(a.world, "Walker", "Player");
  a.run(0.1f, 0.02f);
  walker->setPosition({0, 0, 0});
  a.run(0.1f, 0.02f);
  EXPECT_TRUE(panel->activeSelf());
  // The door is checked before each blow, so the check on the last pass proves that six blows
  // leave it shut. Two steps run after each call to let its effects show.
  for (int i = 1; i <= 7; ++i) {
    EXPECT_FALSE(dummy->get<lp::AnimationController>()->getBool("open")) << "before blow " << i;
    breaking->smashdoor();
    a.run(0.04f, 0.02f);
  }
  EXPECT_TRUE(dummy->get<lp::AnimationController>()->getBool("open"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
}

// The counter wins the level whether it names the GameManager or leaves it to the running one (a level
// file cannot name the HUD's); given a step of a longer level it completes that step and nothing more.
TEST(CarChase, theCriminalsFifthHitWinsAndLaterHitsChangeNothing) {
  enum class Wiring { named, unset, step };
  // Each wiring gets a fresh level, because a level that has been won cannot show a second win.
  // The same seven hits then run against all three.
  for (Wiring wiring : {Wiring::named, Wiring::unset, Wiring::step}) {
    SCOPED_TRACE(wiring == Wiring::named ? "levelupp set" : wiring == Wiring::unset ? "levelupp unset" : "a step");
    ActivityLevel a;
    a.startPlay();
    lp::SceneObject* target = volume(a.world, "Target", {0, 0, 0});
    auto* counter = target->addBehaviour<game::collisionchase>();
    game::ActivityObjective* step = nullptr;
    if (wiring == Wiring::named) counter->levelupp = &a.gm->object();
    if (wiring == Wiring::step) {
      lp::SceneObject* stepObj = a.world.createObject("RamStep");
      step = stepObj->addBehaviour<game::ActivityObjective>();
      step->ObjectiveName = "ram";
      counter->levelupp = stepObj;
    }
    lp::SceneObject* sliderObj = a.world.createObject("Health");
    auto* slider = sliderObj->addBehaviour<lp::Slider>();
    slider->setMaxValue(100);
    counter->slid = slider;
    lp::SceneObject* criminal = mover(a.world, "Criminal", "criminal");
    // Slowed before the first frames, so that reading 1 afterwards shows the time scale was put
    // back and not merely left alone.
    a.world.time().timeScale = 0.5f;
    a.run(0.1f, 0.02f);
    EXPECT_EQ(a.world.time().timeScale, 1.0f);
    const size_t mark = lp::Log::mark();
    // Two hits more than needed. Health drops by 20 a time with no floor: the fifth hit brings it
    // to 0 and wins, the seventh to -40, while the slider stays at its lower end and the win is
    // logged a single time.
    for (int i = 1; i <= 7; ++i) {
      criminal->setPosition({0, 0, 0});
      a.run(0.06f, 0.02f);
      // Leaving between hits makes the next placement a new contact; a criminal left in place
      // would count once.
      criminal->setPosition({100, 0, 100});
      a.run(0.06f, 0.02f);
      EXPECT_EQ(counter->health, 100 - 20 * i);
      if (step) {
        EXPECT_EQ(step->done(), i >= 5) << "after hit " << i;
        EXPECT_FALSE(a.unlocked()) << "a step does not win the whole level";
      } else {
        EXPECT_EQ(a.unlocked(), i >= 5) << "after hit " << i;
      }
    }
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "the slider stops at its end";
    EXPECT_EQ(activitytest::linesSince(mark, "levelup"), 1u);
  }
}

TEST(CarChase, theRoadblockFailsTheLevelAndSaysWhy) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* block = volume(a.world, "Roadblock", {0, 0, 0});
  block->addBehaviour<game::roadblock>()->gm = &a.gm->object();
  lp::SceneObject* car = mover(a.world, "Car", "PlayerVehicle");
  a.run(0.1f, 0.02f);
  car->setPosition({0, 0, 0});
  // Time for the failure to run its course up to the popup, in coarser steps since nothing here
  // depends on exact contact timing.
  a.run(2.5f, 0.05f);
  EXPECT_TRUE(a.failPopup());
  EXPECT_FALSE(a.drawing(a.hud->HUD));
}

// Fallen cargo is a loss like any other: through the level's failure, with its reason, whether the volume
// names the GameManager or leaves it to the running one.
TEST(CarChase, fallenCargoFailsTheLevelWithItsReasonAndBrakesTheTruck) {
  // Both wirings must end the same way. With gm left unset, the volume has to find the running
  // level by itself, and the reason is still read from that level's own manager.
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "gm set" : "gm unset");
    ActivityLevel a;
    a.startPlay();
    lp::SceneObject* truck = a.world.createObject("Truck");
    auto* body = truck->addBehaviour<lp::RigidBody>();
    body->isKinematic = true;
    lp::SceneObject* road = volume(a.world, "Road", {0, 0, 0});
    auto* load = road->addBehaviour<game::truckload>();
    load->car = body;
    if (named) load->gm = &a.gm->object();
    lp::SceneObject* bystander = mover(a.world, "Cyclist", "Player");
    lp::SceneObject* crate = mover(a.world, "Crate", "crate");
    a.run(0.1f, 0.02f);
    // The cyclist goes in first and stays there while the crate arrives. If any tag counted, the
    // level would already be lost before the cargo touches the road.
    bystander->setPosition({0, 0, 0});
    a.run(0.06f, 0.02f);
    EXPECT_FALSE(a.reported()) << "only cargo counts";
    crate->setPosition({0, 0, 0});
    a.run(0.06f, 0.02f);
    EXPECT_TRUE(a.reported()) << "the level's failure, not a popup opened by hand";
    EXPECT_EQ(a.gm->failReason, "The cargo fell off");
    EXPECT_EQ(body->drag, 10.0f);
    EXPECT_FALSE(a.drawing(a.hud->HUD));
    // The outcome is reported within three steps of the crate's contact, but the popup is looked
    // for only after the failure has had three seconds to play out.
    a.run(3.0f, 0.05f);
    EXPECT_TRUE(a.failPopup());
    EXPECT_FALSE(a.unlocked());
  }
}

// One car passes through four parts that write its drag, so the order of visits matters: each
// check needs a value that the part before it did not leave behind.
TEST(CarChase, zonesHoldAndReleaseTheCar) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* carObj = mover(a.world, "Car", "PlayerVehicle");
  auto* car = carObj->get<lp::RigidBody>();
  lp::SceneObject* cam = a.world.createObject("StartCamera");
  cam->setActive(false);
  lp::SceneObject* starter = a.world.createObject("Start");
  auto* hold = starter->addBehaviour<game::carstop>();
  hold->car = car;
  hold->time_ = 2;
  hold->cam = cam;
  a.run(0.1f, 0.02f);
  EXPECT_EQ(car->drag, 100.0f);
  EXPECT_TRUE(cam->activeSelf());
  // With the first 0.1 s this makes 2.1 s, just past the two seconds of time_. The hold then
  // leaves a drag of 0.05, not 0, and switches its camera off.
  a.run(2.0f, 0.02f);
  EXPECT_EQ(car->drag, 0.05f);
  EXPECT_FALSE(cam->activeSelf());

  // These zones are added after the starting hold is over, so it cannot overwrite their drag. They
  // stand 20 m apart along z, which keeps the car in one at a time.
  volume(a.world, "Brake", {0, 0, 0})->addBehaviour<game::rigi>()->rb = car;
  volume(a.world, "Release", {0, 0, 20})->addBehaviour<game::rigizero>()->rb = car;
  volume(a.world, "Slow", {0, 0, 40})->addBehaviour<game::cardrag>()->car = car;
  a.run(0.1f, 0.02f);
  carObj->setPosition({0, 0, 0});
  a.run(0.1f, 0.02f);
  EXPECT_EQ(car->drag, 20.0f);
  // The car has not moved: the brake lets go by time, not because the car left the volume.
  a.run(1.0f, 0.02f);
  EXPECT_EQ(car->drag, 0.0f) << "held for a second";
  // Slow is visited before Release, although it lies farther away. It leaves the drag at 10, so
  // the 0 read in Release is a real change; straight after the brake it would be 0 already.
  carObj->setPosition({0, 0, 40});
  a.run(0.1f, 0.02f);
  EXPECT_EQ(car->drag, 10.0f);
  carObj->setPosition({0, 0, 20});
  a.run(0.1f, 0.02f);
  EXPECT_EQ(car->drag, 0.0f);
}

TEST(CarChase, thePlaceholderCarIsSwappedForThePursuerAfterTheShot) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* shot = a.world.createObject("ShotCamera");
  shot->setActive(false);
  lp::SceneObject* sys = a.world.createObject("ShotSystem");
  lp::SceneObject* pursuer = a.world.createObject("Pursuer");
  pursuer->setActive(false);
  lp::SceneObject* placeholder = a.world.createObject("Placeholder");
  auto* swap = volume(a.world, "Corner", {0, 0, 0})->addBehaviour<game::CHARCHASEactive>();
  swap->plocam = shot;
  swap->plosys = sys;
  swap->aicar = pursuer;
  swap->dumaicar = placeholder;
  lp::SceneObject* anything = mover(a.world, "Walker", "Player");
  a.run(0.1f, 0.02f);
  anything->setPosition({0, 0, 0});
  // At this point the shot has begun but the swap has not been made. The 2 s that follow take it
  // to the end, where camera, shot system and placeholder go together and the pursuer appears.
  a.run(0.1f, 0.02f);
  EXPECT_TRUE(shot->activeSelf());
  EXPECT_FALSE(pursuer->activeSelf());
  a.run(2.0f, 0.02f);
  EXPECT_TRUE(pursuer->activeSelf());
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_FALSE(sys->activeSelf());
}

TEST(CarChase, reachingTheThiefStartsTheChaseOnIt) {
  ChaseLevel<game::carchasesystem3> c;
  // The fixture has already started the chase, so it is switched off here to give the start volume
  // something to do. That volume lies 30 m from the thief, so the car enters it without ramming.
  c.chase->setEnabled(false);
  lp::SceneObject* marker = c.world.createObject("Marker");
  auto* start = volume(c.world, "Start", {0, 0, 30})->addBehaviour<game::lifeactivator>();
  start->carenemy = c.thief;
  start->tgpoint = marker;
  c.run(0.1f, 0.02f);
  c.ram->setPosition({0, 0, 30});
  c.run(0.1f, 0.02f);
  EXPECT_TRUE(c.chase->enabled());
  EXPECT_FALSE(marker->activeSelf());
}

TEST(CarChase, aCrashSoundsOnceThenALastingContactBeeps) {
  struct Case {
    bool stay;
    // Seconds from first contact to the first beep. Each kind is checked 0.1 s before and 0.1 s
    // after this: 0.7 and 0.9 s for the crash, 0.9 and 1.1 s for the lasting contact.
    double beepFrom;
  };
  for (Case k : {Case{false, 0.8}, Case{true, 1.0}}) {
    ActivityLevel a;
    a.startPlay();
    lp::SceneObject* wall = a.world.createObject("Wall");
    wall->addBehaviour<lp::BoxCollider>()->size = {2, 2, 2};
    lp::SceneObject* carObj = a.world.createObject("Car");
    carObj->setPosition({0, 1.52f, 0}); // settles onto the wall at once and stays
    carObj->addBehaviour<lp::BoxCollider>();
    carObj->addBehaviour<lp::RigidBody>();
    auto* crash = carObj->addBehaviour<lp::AudioSource>();
    // Both sources must stay silent at the start, since the test counts plays by clip and an
    // automatic one would pass for a crash or a beep.
    crash->playOnAwake = false;
    crash->clip = lp::SoundClip("click");
    auto* beep = carObj->addBehaviour<lp::AudioSource>();
    beep->playOnAwake = false;
    beep->clip = lp::SoundClip("task");
    if (k.stay) {
      carObj->addBehaviour<game::CollisionStay>()->beep = beep;
    } else {
      auto* sounds = carObj->addBehaviour<game::Collisions>();
      sounds->crash = crash;
      sounds->beep = beep;
    }
    // Counted as a difference, so clicks from the level's own start do not matter.
    const size_t clicksBefore = a.played("click");
    a.run(0.06f, 0.02f);
    // Up to 0.06 s later than the real contact. The beep may come that much early by this clock,
    // which the 0.1 s margin below still covers.
    const double touched = a.now();
    a.runTo(touched + k.beepFrom - 0.1, 0.02f);
    EXPECT_EQ(a.played("task"), 0u) << (k.stay ? "stay" : "crash");
    a.runTo(touched + k.beepFrom + 0.1, 0.02f);
    EXPECT_GE(a.played("task"), 1u) << (k.stay ? "stay" : "crash");
    EXPECT_EQ(a.played("click") - clicksBefore, k.stay ? 0u : 1u) << "one crash however long the contact";
  }
}

// The thief's car on a flat road: it waits until the chase on it begins, then drives its route's waypoints
// in order, never faster than its set speed (so the player's car can catch it), and, past the last one,
// gets away once and brakes.
TEST(CarChase, theThiefDrivesItsRouteAtACatchableSpeedAndGetsAwayOnceAtItsEnd) {
  drivingtest::DrivingLevel d;
  lp::SceneObject* thief = d.world.instantiate("vehicles/road_car");
  ASSERT_TRUE(thief);
  thief->setPosition({20, 0.35f, 0});
  auto* chase = thief->addBehaviour<game::carchasesystem3>();
  // The driver takes its go-ahead from the chase on the same car, so switching the chase off is
  // what keeps the car waiting.
  chase->setEnabled(false);
  chase->gm = &d.gm->object();
  lp::SceneObject* route = d.world.createObject("Route");
  // Two waypoints straight ahead of the car, as children of the route. Their order under it is the
  // order they are driven in.
  for (float z : {25.0f, 50.0f}) {
    lp::SceneObject* w = d.world.createObject("Waypoint", route);
    w->setPosition({20, 0, z});
  }
  auto* driver = thief->addBehaviour<game::aicar>();
  driver->route = route;
  driver->gm = &d.gm->object();
  driver->speedKmh = 28;
  d.seconds(2);
  auto* body = thief->get<lp::RigidBody>();
  EXPECT_LT(glm::length(body->velocity()), 0.2f) << "no chase yet, no drive";

  chase->setEnabled(true);
  float fastest = 0;
  // At most 3000 frames, 50 s at 60 a second, so a car that gets stuck fails the test and does not
  // hang it. At 28 km/h, about 7.8 m/s, the 50 m take under ten seconds.
  for (int i = 0; i < 60 * 50 && !driver->escaped(); ++i) {
    d.frames(1);
    // Metres per second times 3.6 gives km/h, the unit of speedKmh. The top speed is kept over the
    // whole drive because a short burst would also make the car too hard to catch; the limit is 28
    // * 1.15 = 32.2.
    fastest = std::max(fastest, glm::length(body->velocity()) * 3.6f);
  }
  EXPECT_EQ(driver->waypoint(), 2) << "both waypoints passed, in order";
  ASSERT_TRUE(driver->escaped());
  EXPECT_GT(fastest, 20.0f) << "it really drives";
  EXPECT_LT(fastest, 28.0f * 1.15f) << "never much faster than its set speed";
  EXPECT_NEAR(thief->position().x, 20, 2.5f) << "it kept to the route";
  // Time to brake to a stand. The escape is checked again afterwards, as standing still must not
  // undo it.
  d.seconds(4);
  EXPECT_LT(glm::length(body->velocity()), 1.0f) << "it stops where it got away";
  EXPECT_EQ(d.hud->FailReason->text, "The thief got away");
  EXPECT_TRUE(driver->escaped());
}

} // namespace
