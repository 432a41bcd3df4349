// Doors and locks: who may open them, what they do to the door's animation and the items in hand, and the
// timing of the ones that close or open later.
#include "ActivityKit.h"

#include "game/activities/CarriedItems.h"
#include "game/activities/Doors.h"
#include "game/level/PlayerState.h"

#include <string>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A door controller with the given triggers, integers and extra states ("Closed" is the first).
lp::AnimationController* doorAnimator(lp::SceneObject& o, std::vector<std::string> triggers,
                                      std::vector<std::string> ints = {},
                                      std::vector<std::string> states = {}) {
  auto* anim = o.addBehaviour<lp::AnimationController>();
  lp::AnimationDescription d;
  // The vectors are passed by value, so each name can be moved out of them into the description.
  for (std::string& name : triggers) d.parameters.push_back({std::move(name), lp::ParameterKind::Trigger, 0});
  for (std::string& name : ints) d.parameters.push_back({std::move(name), lp::ParameterKind::Int, 0});
  lp::AnimationDescription::Layer base;
  base.name = "Base";
  lp::AnimationDescription::State closed;
  closed.name = "Closed";
  closed.loop = true;
  // Closed loops and goes in ahead of the caller's states, so a door nobody has opened still
  // reports it however long a test waits. The kick test relies on this after 0.9 s.
  base.states.push_back(closed);
  for (std::string& name : states) {
    lp::AnimationDescription::State s;
    s.name = std::move(name);
    base.states.push_back(s);
  }
  d.layers.push_back(base);
  anim->setDescription(d);
  return anim;
}

// A level plus the two bodies the doors must tell apart: the player's own collider, and a crate
// standing for any other body. The member initialisers use player and world, which the base class
// has built by then. Tests hand these colliders straight to the trigger methods, so nothing has to
// move or collide.
struct DoorLevel : ActivityLevel {
  explicit DoorLevel(const leveltest::LevelConfig& config = {}) : ActivityLevel(config) {}

  lp::BoxCollider* body = player->addBehaviour<lp::BoxCollider>();
  lp::BoxCollider* crate = world.createObject("Crate")->addBehaviour<lp::BoxCollider>();
  lp::SceneObject* canvas = world.createObject("DoorCanvas");

  lp::Button* button(const std::string& name, bool active = false) {
    return leveltest::widget<lp::Button>(world, name, canvas, active);
  }
  lp::SceneObject* held(const std::string& name, bool inHand) {
    // An item counts as in hand while its object is active. The doors read that flag, and the two
    // key locks clear it when the key is spent.
    lp::SceneObject* o = world.createObject(name, player);
    o->setActive(inHand);
    return o;
  }
};

} // namespace

// Three entries come first: the player without the key, a crate while the key is in hand, then the
// player with it. The first two each lack one condition, which shows that the door asks for both.
// The press then spends the key, and that is also what keeps the door from being offered again.
TEST(Doors, theLockedDoorOffersItsButtonOnlyWithTheKeyInHandAndOpensOnce) {
  DoorLevel level;
  level.startPlay();
  lp::SceneObject* doorObj = level.world.createObject("Door");
  lp::AnimationController* door = doorAnimator(*doorObj, {"close"});
  lp::SceneObject* sound = level.world.createObject("DoorSound");
  sound->setActive(false);
  lp::Button* hand = level.button("Open");
  lp::Button* keyEntry = level.button("KeyEntry", true);
  lp::SceneObject* key = level.held("KeyInHand", false);
  lp::SceneObject* spear = level.world.createObject("SpearInHouse");
  spear->setActive(false);
  auto* items = level.world.createObject("Inventory")->addBehaviour<game::inventory>();
  level.world.frame(0.02f);
  items->spear = spear;
  auto* locked = level.world.createObject("LockedDoor")->addBehaviour<game::lockeddoor>();
  locked->doorToOpen = doorObj;
  locked->hand = hand;
  locked->keypanelbtn = keyEntry;
  locked->dooropensound = sound;
  locked->key1 = key;
  locked->ObjectiveName = "reach";
  // The handler is bound by name, so the press below takes the route of a tap, from the button to
  // actionbtndoor. Renaming the method would break this link without a compile error.
  hand->onClick.add(*locked, "actionbtndoor");

  locked->onTriggerEnter(*level.body);
  EXPECT_FALSE(LevelScene::active(&hand->object())) << "no key in hand";
  key->setActive(true);
  locked->onTriggerEnter(*level.crate);
  EXPECT_FALSE(LevelScene::active(&hand->object())) << "only the player";
  locked->onTriggerEnter(*level.body);
  ASSERT_TRUE(LevelScene::active(&hand->object()));

  hand->press();
  // close is a trigger, and getBool reads whether it is still pending. No frame has run since the
  // press, so the controller has had no chance to consume it; a frame in between could turn this
  // check false.
  EXPECT_TRUE(door->getBool("close"));
  EXPECT_FALSE(LevelScene::active(&hand->object()));
  EXPECT_FALSE(LevelScene::active(key));
  EXPECT_FALSE(keyEntry->interactable());
  EXPECT_TRUE(LevelScene::active(spear)) << "the spear is placed in the house";
  EXPECT_TRUE(LevelScene::active(sound));
  level.run(5.1f, 0.05f);
  EXPECT_FALSE(LevelScene::active(sound));
  EXPECT_TRUE(level.unlocked()) << "the door's objective was the level's last";

  locked->onTriggerEnter(*level.body);
  EXPECT_FALSE(LevelScene::active(&hand->object())) << "the key was used: the door does not open twice";
}

// The key is in hand in both rounds, so the panel entry's interactable flag is the one difference
// between them. The round with the used entry ends after the button check; the other goes on to
// the press and follows the whole timeline.
TEST(Doors, theMorgueDoorWantsTheKeyAndAnUnusedPanelEntryThenOpensTheBedAndTellsTheStory) {
  for (bool entryUsed : {true, false}) {
    SCOPED_TRACE(entryUsed ? "entry used" : "entry usable");
    // The door is one step of a longer level, so the controls come back after the story.
    leveltest::LevelConfig twoSteps;
    twoSteps.objectives = {{"reach", "Reach the morgue", 90, false}, {"search", "Search the morgue", 90, false}};
    DoorLevel level(twoSteps);
    level.startPlay();
    lp::SceneObject* doorObj = level.world.createObject("MorgueDoor");
    lp::AnimationController* door = doorAnimator(*doorObj, {"close"});
    lp::SceneObject* bedObj = level.world.createObject("Bed");
    lp::AnimationController* bed = doorAnimator(*bedObj, {"close"});
    lp::Button* hand = level.button("Open");
    lp::Button* entry = level.button("SpearEntry", true);
    entry->setInteractable(!entryUsed);
    lp::SceneObject* key = level.held("KeyInHand", true);
    lp::SceneObject* axe = level.world.createObject("Axe");
    axe->setActive(false);
    lp::SceneObject* grany = level.world.createObject("Grany");
    grany->setActive(false);
    lp::SceneObject* grany1 = level.world.createObject("GranyOnBed");
    lp::SceneObject* box = leveltest::uiObject(level.world, "DialogueBox", level.canvas, false);
    lp::Text* line = leveltest::widget<lp::Text>(level.world, "Line", box);
    lp::SceneObject* speaker = leveltest::uiObject(level.world, "Speaker", level.canvas, false);
    lp::SceneObject* taskBar = leveltest::uiObject(level.world, "TaskBar", level.canvas);
    auto* morgue = level.world.createObject("MorgueLock")->addBehaviour<game::morguelockeddoor>();
    morgue->doorToOpen = doorObj;
    morgue->morguebed = bedObj;
    morgue->hand = hand;
    morgue->spearpanelbutton = entry;
    morgue->key1 = key;
    morgue->axe = axe;
    morgue->grany = grany;
    morgue->grany1 = grany1;
    morgue->ObjectiveName = "reach";
    morgue->dialougeposimage = box;
    morgue->Tasskbarr = taskBar;
    morgue->diolugeopos = line;
    morgue->dilogues = {{"Who turned off the lights?", 2, speaker}};
    hand->onClick.add(*morgue, "actionbtndoor");
    morgue->onTriggerEnter(*level.body);
    EXPECT_EQ(LevelScene::active(&hand->object()), !entryUsed);
    if (entryUsed) continue;

    hand->press();
    EXPECT_TRUE(door->getBool("close"));
    EXPECT_FALSE(entry->interactable());
    EXPECT_FALSE(LevelScene::active(key));
    // Clock from the press: 2.9 s here, then 3.1, 9.1, 10.2 and 11.3 s after the runs below. The
    // bed's trigger is unset at 2.9 and set at 3.1, the dialogue shows at 9.1, the hidden figure
    // is out by 10.2, and the controls are back by 11.3. Changing one run shifts every reading
    // after it.
    level.run(2.9f, 0.05f);
    EXPECT_FALSE(bed->getBool("close"));
    level.run(0.2f, 0.05f);
    EXPECT_TRUE(bed->getBool("close")) << "the bed opens 3 s after the door";
    level.run(6, 0.05f);
    EXPECT_TRUE(LevelScene::active(axe));
    EXPECT_FALSE(LevelScene::active(grany1));
    EXPECT_TRUE(LevelScene::active(box));
    EXPECT_TRUE(LevelScene::active(speaker));
    EXPECT_EQ(line->text, "Who turned off the lights?");
    EXPECT_FALSE(LevelScene::active(taskBar));
    EXPECT_FALSE(LevelScene::active(level.hud->controlss));
    level.run(1.1f, 0.05f);
    EXPECT_TRUE(LevelScene::active(grany)) << "revealed under the fade";
    level.run(1.1f, 0.05f);
    EXPECT_FALSE(LevelScene::active(box));
    EXPECT_FALSE(LevelScene::active(speaker));
    EXPECT_TRUE(LevelScene::active(taskBar));
    EXPECT_TRUE(LevelScene::active(level.hud->controlss));
  }
}

TEST(Doors, aMorgueDoorWithoutDialogueLinesGivesTheControlsAndTaskBarBackAtOnce) {
  DoorLevel level;
  level.startPlay();
  lp::SceneObject* taskBar = leveltest::uiObject(level.world, "TaskBar", level.canvas);
  auto* morgue = level.world.createObject("MorgueLock")->addBehaviour<game::morguelockeddoor>();
  morgue->Tasskbarr = taskBar;
  level.world.frame(0.02f);
  // The routine is started by name, without a door press, on a lock that has no lines. No frame
  // follows, so the checks read what it did before its first wait: the task bar and controls must
  // not stay hidden for a story with nothing to show.
  morgue->startRoutine("startdialogue");
  EXPECT_TRUE(LevelScene::active(taskBar));
  EXPECT_TRUE(LevelScene::active(level.hud->controlss));
}

// No exit is sent between the two entries. The last body to enter decides: the player shows the
// button and the crate hides it, although the player has not left.
TEST(Doors, anotherBodyWalkingIntoTheUnlockedMorgueDoorHidesThePlayersButton) {
  DoorLevel level;
  lp::Button* hand = level.button("Open");
  auto* door = level.world.createObject("MorgueDoor")->addBehaviour<game::morduedoor>();
  door->hand = hand;
  door->onTriggerEnter(*level.body);
  EXPECT_TRUE(LevelScene::active(&hand->object()));
  door->onTriggerEnter(*level.crate);
  EXPECT_FALSE(LevelScene::active(&hand->object()));
}

// Leaving starts a close that comes 3 s later, and returning does not cancel it. With the leave at
// 0 s and the return at 2 s, the integer is 0 at 3.1 s although the player is back inside. The
// final open() shows that the door can be opened again after that.
TEST(Doors, theMainDoorReopensOnAQuickReturnAndItsPendingCloseStillComes) {
  DoorLevel level;
  lp::SceneObject* frame = level.world.createObject("FrontDoor");
  lp::AnimationController* anim = doorAnimator(*frame, {}, {"MainDoor"});
  lp::SceneObject* zone = level.world.createObject("Zone", frame);
  auto* door = zone->addBehaviour<game::MainDoor>();
  door->value = 2;
  // This frame has to come before the first entry: during it the zone finds the animator on its
  // parent, and the entries below write to that animator.
  level.world.frame(0.02f);
  ASSERT_EQ(door->MainDoorAnim.get(), anim) << "found on the parent";
  door->onTriggerEnter(*level.body);
  EXPECT_EQ(anim->getInteger("MainDoor"), 2);
  door->onTriggerExit(*level.body);
  level.run(2, 0.05f);
  EXPECT_EQ(anim->getInteger("MainDoor"), 2) << "still open 2 s after leaving";
  door->onTriggerEnter(*level.body);
  EXPECT_EQ(anim->getInteger("MainDoor"), 2);
  level.run(1.1f, 0.05f);
  EXPECT_EQ(anim->getInteger("MainDoor"), 0) << "the first leave's close comes 3 s after it";
  door->open();
  EXPECT_EQ(anim->getInteger("MainDoor"), 2);
}

TEST(Doors, theGarageDoorAnswersTheBodyThatMatchesThePlayersState) {
  struct Case {
    game::PlayerState state;
    bool byCar;
    bool opens;
  };
  // The door opens when the body fits the state: the player's own collider while walking, the car
  // while driving. A mismatch, such as the car entering while the player walks, leaves the integer
  // at 0.
  const Case cases[] = {{game::PlayerState::onFoot, false, true},
                        {game::PlayerState::onFoot, true, false},
                        {game::PlayerState::onRide, true, true},
                        {game::PlayerState::onRide, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.byCar ? "the car" : "on foot") + " while " +
                 (c.state == game::PlayerState::onFoot ? "walking" : "driving"));
    // A new level for each case starts the door integer at 0, so an opening in one case cannot
    // carry over into the next.
    DoorLevel level;
    lp::SceneObject* garage = level.world.createObject("Garage");
    lp::AnimationController* anim = doorAnimator(*garage, {}, {"door"});
    auto* ctrl = level.world.createObject("GarageZone")->addBehaviour<game::GarageDoorController>();
    ctrl->GarageDoor = garage;
    level.world.frame(0.02f);
    level.lm->PlayerCurrentState = static_cast<int>(c.state);
    lp::Collider& who = c.byCar ? *level.car->addBehaviour<lp::BoxCollider>() : *level.body;
    ctrl->onTriggerEnter(who);
    EXPECT_EQ(anim->getInteger("door"), c.opens ? 1 : 0);
    ctrl->onTriggerExit(who);
    EXPECT_EQ(anim->getInteger("door"), 0);
  }
}

// The bar stands at 0.01 after the first frame and at 0.95 after 18 presses, about 0.052 a press.
// The nineteenth takes it to about 1 and the door opens, so a change to the starting fill or to
// the gain per press changes the count in this test.
TEST(Doors, theCrowbarNeedsNineteenPressesToBreakTheDoor) {
  DoorLevel level;
  level.startPlay();
  BarPanel bar = barPanel(level.world, false);
  lp::SceneObject* doorObj = level.world.createObject("CellDoor");
  lp::AnimationController* door = doorAnimator(*doorObj, {"open"});
  animatedDummy(*level.player, {"hit"});
  lp::SceneObject* crowbar = level.world.createObject("Crowbar");
  auto* smash = level.world.createObject("SmashZone")->addBehaviour<game::doorbreakcrowbarr>();
  smash->dumdoor = doorObj;
  smash->player = level.player;
  smash->chasecarsystem = bar.panel;
  smash->sysobj = crowbar;
  smash->Mask = bar.fill;
  level.world.frame(0.02f);
  EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 0.01f);
  smash->onTriggerEnter(*level.body);
  EXPECT_TRUE(LevelScene::active(bar.panel));
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  for (int i = 0; i < 18; ++i) {
    smash->smash();
    level.world.frame(0.02f);
  }
  EXPECT_FALSE(door->getBool("open")) << "18 presses leave the bar at 0.95";
  smash->smash();
  level.world.frame(0.02f);
  EXPECT_TRUE(door->getBool("open"));
  EXPECT_FALSE(LevelScene::active(bar.panel));
  EXPECT_FALSE(LevelScene::active(crowbar));
  EXPECT_TRUE(LevelScene::active(level.hud->controlss));
}

TEST(Doors, everyFinishedKickOpensTheDoorASecondLater) {
  DoorLevel level;
  lp::SceneObject* doorObj = level.world.createObject("Door");
  lp::AnimationController* door = doorAnimator(*doorObj, {}, {}, {"dooropen"});
  lp::SceneObject* hitBox = level.world.createObject("KickBox");
  hitBox->setActive(false);
  lp::SceneObject* kickButton = &level.button("Kick")->object();
  auto* kicked = level.world.createObject("DoorZone")->addBehaviour<game::doorkicked>();
  kicked->doorbreakable = door;
  kicked->attackcube = hitBox;
  kicked->doorbtn = kickButton;
  level.world.frame(0.02f);
  kicked->onTriggerEnter(*level.body);
  EXPECT_TRUE(LevelScene::active(kickButton));
  kicked->onTriggerExit(*level.body);
  EXPECT_FALSE(LevelScene::active(kickButton));

  // A kick is two calls: attacktrig puts the hit box out, and attacktrigoff takes it back, raises
  // count and starts the wait. The door is still Closed at 0.9 s and in dooropen by 1.1 s. The
  // player has already left the zone here, which does not stop the kick.
  kicked->attacktrig();
  EXPECT_TRUE(LevelScene::active(hitBox));
  kicked->attacktrigoff();
  EXPECT_FALSE(LevelScene::active(hitBox));
  EXPECT_EQ(kicked->count, 1);
  level.run(0.9f, 0.05f);
  EXPECT_EQ(door->currentStateName(), "Closed");
  level.run(0.2f, 0.05f);
  EXPECT_EQ(door->currentStateName(), "dooropen");
}

TEST(Doors, theFuseBoxTakesOnlyAFuseInHand) {
  DoorLevel level;
  level.startPlay();
  lp::SceneObject* fuse = level.held("FuseInHand", false);
  lp::SceneObject* button = &level.button("PlaceFuse")->object();
  lp::SceneObject* light = level.world.createObject("Light");
  light->setActive(false);
  lp::SceneObject* box = level.world.createObject("FuseBox");
  auto* place = box->addBehaviour<game::fuseplce>();
  place->btn = button;
  place->lightt = light;
  place->fuse = fuse;
  place->ObjectiveName = "reach";
  place->onTriggerEnter(*level.body);
  EXPECT_FALSE(LevelScene::active(button));
  // lightfnn checks for the fuse itself instead of relying on the button being hidden, so calling
  // it directly with an empty hand must change nothing.
  place->lightfnn();
  EXPECT_FALSE(LevelScene::active(light)) << "no fuse, no light";
  fuse->setActive(true);
  place->onTriggerEnter(*level.crate);
  EXPECT_TRUE(LevelScene::active(button)) << "any body at the box while the fuse is in hand";
  place->lightfnn();
  EXPECT_TRUE(LevelScene::active(light));
  EXPECT_FALSE(LevelScene::active(button));
  EXPECT_FALSE(LevelScene::active(box));
  // The box has switched itself off by now, yet its objective must still complete within 1.2 s. A
  // delayed step that stopped together with the box would leave the level locked.
  level.run(1.2f);
  EXPECT_TRUE(level.unlocked());
}

TEST(Doors, theCellDoorButtonFreesThePlayer) {
  DoorLevel level;
  lp::SceneObject* cell = level.world.createObject("CellDoor");
  lp::AnimationController* door = doorAnimator(*cell, {"free"});
  lp::AnimationController* body = animatedDummy(*level.player, {"openjail"});
  lp::SceneObject* button = &level.button("Open")->object();
  lp::SceneObject* bars = level.world.createObject("Bars");
  auto* jail = level.world.createObject("CellZone")->addBehaviour<game::jailbrak>();
  jail->jdor = cell;
  jail->jbtn = button;
  jail->jdorobj = bars;
  jail->player = level.player;
  jail->onTriggerEnter(*level.body);
  EXPECT_TRUE(LevelScene::active(button));
  jail->jai();
  EXPECT_TRUE(door->getBool("free"));
  EXPECT_TRUE(body->getBool("openjail"));
  EXPECT_FALSE(LevelScene::active(button));
  EXPECT_FALSE(LevelScene::active(bars)) << "nothing blocks the way out";
}

// The first frame already counts: 0.05 s plus 2 s at 2 m/s is 4.1 m, taking the cabin from 0.5 to
// 4.6. The tolerance of 0.02 is smaller than the 0.1 m of one step, so a frame too many or too few
// fails. The last 1.9 m need 0.95 s; without a halt at the stop, the 3 s given would carry the
// cabin 4.1 m past it.
TEST(Doors, theElevatorRidesUpToItsStopAtTwoMetresASecond) {
  DoorLevel level;
  lp::SceneObject* stop = level.world.createObject("UpperStop");
  stop->setPosition({92, 6.5f, -9});
  lp::SceneObject* cabin = level.world.createObject("Cabin");
  cabin->setPosition({92, 0.5f, -9});
  cabin->addBehaviour<game::elevator>()->uppos = stop;
  level.world.frame(0.05f);
  EXPECT_NEAR(lp::distance(stop->position(), {92, 6.5f, -9}), 0, 1e-4f) << "the stop stays where it was put";
  level.run(2, 0.05f);
  EXPECT_NEAR(cabin->position().y, 4.6f, 0.02f);
  level.run(3, 0.05f);
  EXPECT_NEAR(lp::distance(cabin->position(), stop->position()), 0, 1e-4f) << "never past the stop";
}
