// The one-level scripts with rules that can go wrong: the press-to-work task and its 20th press, the last
// mission's rescue, the cage prank's win and give-away, the goggles' open-and-rest cycle, the saved item
// choice, the draining bar and the timed moments that end on their own.
#include "ActivityKit.h"

#include "game/activities/LevelScripts.h"
#include "game/activities/SceneHelpers.h"
#include "game/activities/StoryMoments.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/ScreenDistortion.h"
#include "platform/ui/Slider.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// Adds a new collider to the player at each call. A test that needs the player's collider a second
// time should fetch the existing one, as the last mission's test does.
lp::Collider* playerBody(ActivityLevel& level) { return level.player->addBehaviour<lp::BoxCollider>(); }

// A collider on a fresh object that is not the player. Some tests use it to show that a script
// ignores others, and some to show that a trigger answers to whoever walks in.
lp::Collider* stranger(lp::World& w, const std::string& tag = "Untagged") {
  lp::SceneObject* o = w.createObject("Passer-by");
  o->setTag(tag);
  return o->addBehaviour<lp::BoxCollider>();
}

} // namespace

// ---- levelthingsworking -----------------------------------------------------------------------------------

TEST(WorkTask, theTwentiethPressFinishesTheTaskAndGivesTheControlsBack) {
  // Each press adds 0.05, so nineteen presses bring the slider to 0.95 and leave the task running,
  // and the twentieth reaches 1 and ends it.
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* panel = leveltest::uiObject(w, "TaskPanel", w.createObject("Canvas"));
  panel->parent()->addBehaviour<lp::Canvas>();
  auto* slider = leveltest::widget<lp::Slider>(w, "Slide", panel);
  lp::SceneObject* button = w.createObject("PlayTask");
  lp::SceneObject* anim = w.createObject("WorkingAnim");
  auto* task = w.createObject("Task")->addBehaviour<game::levelthingsworking>();
  task->gm = &level.gm->object();
  task->slide = slider;
  task->playtask = button;
  task->workinganim = anim;

  for (int press = 1; press <= 19; ++press) {
    SCOPED_TRACE(press);
    task->starttask();
    // The expected value is worked out afresh from the press count. The tolerance is there because
    // 0.05 has no exact float form, so repeated steps drift slightly from the product.
    EXPECT_NEAR(slider->value(), 0.05f * static_cast<float>(press), 1e-4f);
    EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls)) << "the controls stay away while working";
    EXPECT_TRUE(LevelScene::active(button));
  }
  // Kept out of the loop because this press turns the expectations round: the controls return, and
  // the button, the animation and the slider disappear.
  task->starttask();
  EXPECT_GE(task->currentValue, 1.0f);
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
  for (lp::SceneObject* gone : {button, anim, &slider->object()}) EXPECT_FALSE(LevelScene::active(gone));
}

TEST(WorkTask, aTaskSwitchedOffByItsDesignerCountsNoPress) {
  ActivityLevel level;
  level.startPlay();
  auto* task = level.world.createObject("Task")->addBehaviour<game::levelthingsworking>();
  task->gm = &level.gm->object();
  task->a = false;
  // Twenty-five presses are more than the twenty that finish a working task, so the zero
  // afterwards means that not one of them was counted.
  for (int i = 0; i < 25; ++i) task->starttask();
  EXPECT_TRUE(task->b);
  EXPECT_EQ(task->currentValue, 0.0f);
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
}

// ---- lastmission
// ------------------------------------------------------------------------------------------------

namespace {

// The objects a rescue test watches, returned by value from buildRescue(). They are plain pointers
// into the level's world, so they are of use only while that level lives.
struct Rescue {
  game::lastmission* mission = nullptr;
  lp::Button* kitEntry = nullptr;
  lp::SceneObject *kitInHand = nullptr, *help = nullptr, *hurt = nullptr, *up = nullptr, *thanks = nullptr,
                  *cutscene = nullptr;
};

// Sets the scene to the moment before the rescue. What the mission should switch on starts off
// (the kit's entry, the help button, the risen brother, the thanks and the shot), and what it
// should remove starts on, so each change can be observed.
Rescue buildRescue(ActivityLevel& level) {
  lp::World& w = level.world;
  Rescue r;
  lp::SceneObject* canvas = w.createObject("Canvas");
  canvas->addBehaviour<lp::Canvas>();
  r.kitEntry = leveltest::widget<lp::Button>(w, "FirstAid", canvas);
  r.kitEntry->setInteractable(false);
  r.kitInHand = w.createObject("KitInHand");
  r.help = leveltest::uiObject(w, "Help", canvas, false);
  r.hurt = w.createObject("BrotherHurt");
  r.up = w.createObject("BrotherUp");
  r.thanks = w.createObject("Thanks");
  r.cutscene = w.createObject("RescueCam");
  for (lp::SceneObject* o : {r.up, r.thanks, r.cutscene}) o->setActive(false);
  r.mission = w.createObject("Rescue")->addBehaviour<game::lastmission>();
  r.mission->firstaidpanelbtn = r.kitEntry;
  r.mission->firstaidinhandd = r.kitInHand;
  r.mission->lastbtn = r.help;
  r.mission->bro1 = r.hurt;
  r.mission->bro2 = r.up;
  r.mission->bro3 = r.thanks;
  r.mission->ingamecutscene = r.cutscene;
  r.mission->waittime = 3;
  // The rescue shot switches between these two cameras, so they have to be set before help is
  // pressed for the test to see the view change and return.
  level.lm->PlayerCamera = level.playerCamera;
  level.lm->EventCamera = level.eventCamera;
  // One frame lets the mission start before the test touches it; the first check, that the shared
  // instance is this mission, relies on that.
  level.world.frame(0.02f);
  return r;
}

} // namespace

// Goes through the trigger three times, as a stranger, as the player without the kit and as the
// player with it, then presses help twice. The player's entry enables the kit in the panel even
// without the kit in hand, but help appears only when the kit is held.
TEST(LastMission, helpIsOfferedOnlyWithTheKitInHandAndWinsTheLevelOnceWithTheRescueShot) {
  ActivityLevel level;
  level.startPlay();
  Rescue r = buildRescue(level);
  EXPECT_EQ(game::lastmission::instance.get(), r.mission);

  // buildRescue() leaves the kit in the hand, so it has to be put away before the case without a
  // kit.
  r.kitInHand->setActive(false);
  r.mission->onTriggerEnter(*stranger(level.world));
  EXPECT_FALSE(r.kitEntry->interactable()) << "only the player counts";
  r.mission->onTriggerEnter(*playerBody(level));
  EXPECT_TRUE(r.kitEntry->interactable());
  EXPECT_FALSE(LevelScene::active(r.help)) << "no kit, no help";

  r.kitInHand->setActive(true);
  // Fetches the collider that playerBody() added a few lines earlier; calling the helper again
  // would put a second one on the player.
  r.mission->onTriggerEnter(*level.player->get<lp::Collider>());
  ASSERT_TRUE(LevelScene::active(r.help));

  // The shot is timed from the press, and the run for the win check falls inside it, so the moment
  // is noted before anything else happens.
  const double pressed = level.now();
  r.mission->lastbtnn();
  EXPECT_FALSE(LevelScene::active(r.kitInHand)) << "the kit is used up";
  EXPECT_FALSE(LevelScene::active(r.hurt));
  EXPECT_TRUE(LevelScene::active(r.up));
  EXPECT_TRUE(LevelScene::active(r.thanks));
  EXPECT_TRUE(LevelScene::active(r.cutscene));
  EXPECT_TRUE(LevelScene::active(level.eventCamera));
  EXPECT_FALSE(LevelScene::active(level.playerCamera));
  r.mission->lastbtnn(); // a second tap before the button goes
  // Time is run before counting so that a second win, started by the second tap, would have had
  // the chance to be heard too.
  level.run(1.5f);
  EXPECT_TRUE(level.unlocked());
  EXPECT_EQ(level.played("win"), 1u) << "one win, however often Help is pressed";

  // With waittime at 3, the samples at 2.9 and 3.1 seconds lie just before and just after the end
  // of the shot.
  level.runTo(pressed + 2.9);
  EXPECT_TRUE(LevelScene::active(r.cutscene));
  level.runTo(pressed + 3.1);
  EXPECT_FALSE(LevelScene::active(r.cutscene)) << "the rescue shot lasts waittime";
  EXPECT_TRUE(LevelScene::active(level.playerCamera));
}

// ---- cageon
// ---------------------------------------------------------------------------------------------------------

namespace {

struct CagePrank {
  game::cageon* cage = nullptr;
  lp::SceneObject *target = nullptr, *spot = nullptr, *cageObj = nullptr, *eventcam = nullptr,
                  *music = nullptr;
};

// Builds the prank with the cage and its camera off and the music on. A win turns the camera on
// and the music off, while the cage has to appear whatever the outcome.
CagePrank buildCage(ActivityLevel& level) {
  lp::World& w = level.world;
  CagePrank c;
  c.target = w.createObject("Target");
  c.spot = w.createObject("CageSpot");
  c.cageObj = w.createObject("Cage");
  c.eventcam = w.createObject("EventCam");
  c.music = w.createObject("Music");
  for (lp::SceneObject* o : {c.cageObj, c.eventcam}) o->setActive(false);
  c.cage = w.createObject("CagePrank")->addBehaviour<game::cageon>();
  c.cage->gm = &level.gm->object();
  c.cage->cage = c.cageObj;
  // The field names give little away: pedop is the target to be caught, cubep the spot under the
  // cage, and mplayer the player who has to keep away from it.
  c.cage->pedop = c.target;
  c.cage->cubep = c.spot;
  c.cage->mplayer = level.player;
  c.cage->eventcam = c.eventcam;
  c.cage->gameplaymusic = c.music;
  return c;
}

} // namespace

// The first case wins and the others each break one condition. At 1.1 m the target is too far out
// with the player clear; at 2.9 m the player is too near although the target stands well inside.
// The target's limit thus lies between 0.9 and 1.1 m, and the player's between 2.9 and 3.2 m.
TEST(CagePrank, theTargetUnderTheCageWinsOnlyWhileThePlayerKeepsClear) {
  struct Case {
    float targetFromSpot, playerFromSpot;
    bool wins;
  };
  for (const Case& k : {Case{0.9f, 3.2f, true}, Case{1.1f, 3.2f, false}, Case{0.5f, 2.9f, false}}) {
    SCOPED_TRACE(testing::Message() << "target " << k.targetFromSpot << " m, player " << k.playerFromSpot
                                    << " m");
    // A new level for each case, so that a win from the first cannot show up as a win in the next
    // two.
    ActivityLevel level;
    level.startPlay();
    CagePrank c = buildCage(level);
    c.spot->setPosition({10, 0, 10});
    // The target is moved along x and the player along z, so each one's distance from the spot is
    // exactly the number in the case.
    c.target->setPosition({10 + k.targetFromSpot, 0, 10});
    level.player->setPosition({10, 0, 10 + k.playerFromSpot});
    c.cage->cageoon();
    EXPECT_TRUE(LevelScene::active(c.cageObj));
    level.run(1.5f);
    EXPECT_EQ(level.unlocked(), k.wins);
    EXPECT_EQ(LevelScene::active(c.eventcam), k.wins);
    EXPECT_EQ(LevelScene::active(c.music), !k.wins);
    if (k.wins) {
      EXPECT_EQ(level.played("win"), 1u) << "reported every frame, won once";
    }
  }
}

// With no target the win by distance is out of the question, which leaves the trigger as the only
// thing that can end the level. A stranger entering changes nothing; the player entering fails it.
TEST(CagePrank, thePlayerWalkingIntoTheCageGivesThePrankAway) {
  ActivityLevel level;
  level.startPlay();
  CagePrank c = buildCage(level);
  c.cage->pedop = nullptr; // nobody to catch: only the volume decides
  c.cage->onTriggerEnter(*stranger(level.world));
  level.run(0.5f);
  EXPECT_FALSE(level.reported());
  c.cage->onTriggerEnter(*playerBody(level));
  level.run(2.5f);
  EXPECT_TRUE(level.failPopup());
  EXPECT_FALSE(level.unlocked());
}

// ---- gogles
// ----------------------------------------------------------------------------------------------------

TEST(Goggles, theButtonOpensForThreeSecondsRestsFifteenAndAPressSwaysThePictureForThree) {
  // Open for 3 seconds and resting for 15 makes a cycle of 18, so left alone the button opens at
  // 0, 18 and 36 seconds. The samples sit on both sides of the changes at 3, 18 and 21 seconds,
  // and the press comes in the third opening.
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* canvas = w.createObject("GoggleCanvas");
  canvas->addBehaviour<lp::Canvas>();
  // Switched off here so that the check after the first frame shows the goggles turning their own
  // canvas on.
  canvas->setActive(false);
  auto* button = leveltest::widget<lp::Button>(w, "Goggle", canvas);
  lp::SceneObject* splash = w.createObject("Splash");
  splash->setActive(false);
  auto* goggles = w.createObject("Goggles")->addBehaviour<game::gogles>();
  goggles->canv = canvas;
  goggles->goglebtn = button;
  goggles->myparticle = splash;
  const double t0 = level.now();
  level.world.frame(0.01f);
  EXPECT_TRUE(LevelScene::active(canvas));
  // The times have to rise from one sample to the next, because the world only runs forward.
  for (const auto& [at, open] : std::vector<std::pair<double, bool>>{
           {2.9, true}, {3.1, false}, {17.9, false}, {18.1, true}, {20.9, true}, {21.2, false}}) {
    level.runTo(t0 + at);
    EXPECT_EQ(button->interactable(), open) << "at " << at << " s";
  }

  level.runTo(t0 + 36.5); // open again from 36 s
  ASSERT_TRUE(button->interactable());
  // Pressed at 36.5 s, while the button would otherwise have stayed open until 39 s, so the closed
  // button right afterwards is the work of the press and not of the cycle.
  goggles->gogle();
  EXPECT_FALSE(button->interactable()) << "pressed, it rests";
  EXPECT_TRUE(LevelScene::active(splash));
  // The test adds no distortion of its own, so it searches the world for one after the press. The
  // loop keeps the last one found, and the assertion stops the test if there is none.
  const lp::ScreenDistortion* sway = nullptr;
  for (auto* d : w.findAllBehaviours<lp::ScreenDistortion>()) sway = d;
  ASSERT_TRUE(sway);
  EXPECT_TRUE(sway->enabled());
  // The press at 36.5 s plus 3 seconds ends at 39.5 s, so by 39.6 s both the splash and the sway
  // must be over.
  level.runTo(t0 + 39.6);
  EXPECT_FALSE(LevelScene::active(splash));
  EXPECT_FALSE(sway->enabled());
}

// ---- IAPItemManager
// ------------------------------------------------------------------------------------------------

TEST(SavedItemChoice, showsTheSavedOneStoresZeroWhenNothingIsSavedAndSkipsAnIndexPastTheList) {
  // With three items the valid indices are 0 to 2, so a saved 3 is the first one past the end: no
  // item is shown and one message is logged. With nothing saved, item 0 is shown.
  struct Case {
    int saved; // -1: nothing saved
    int shown; // -1: none
  };
  for (const Case& k : {Case{-1, 0}, Case{2, 2}, Case{3, -1}}) {
    SCOPED_TRACE(k.saved);
    ActivityLevel level;
    lp::World& w = level.world;
    // For the case of -1 the key is left out of the preferences altogether, so finding it after
    // the frame means that the manager stored it.
    if (k.saved >= 0) w.prefs().setInt("roofbox", k.saved);
    std::vector<lp::SceneObject*> items;
    auto* manager = w.createObject("Items")->addBehaviour<game::IAPItemManager>();
    manager->key = "roofbox";
    // The items are created switched on, so for a saved 2 the manager has to hide the items 0 and
    // 1 as well as leave the right one showing.
    for (int i = 0; i < 3; ++i) {
      items.push_back(w.createObject("Item" + std::to_string(i)));
      manager->gameObjects.emplace_back(items.back());
    }
    // Marked after the setup, so only messages logged during the one frame that follows are
    // counted.
    const size_t mark = lp::Log::mark();
    w.frame(0.02f);
    EXPECT_TRUE(w.prefs().hasKey("roofbox"));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(LevelScene::active(items[static_cast<size_t>(i)]), i == k.shown) << i;
    EXPECT_EQ(lp::Log::countSince(mark, "gameObjects has no entry"), k.shown < 0 ? 1u : 0u);
  }
}

// ---- Kap
// ------------------------------------------------------------------------------------------------------------

// A level file names the live player's parts by path, since the gameplay scene, not the level, holds the
// player; they are found when the glow ends, next to the level's own objects in PlayerMaterial.
TEST(Wardrobe, dressesTheLivePlayersPartsByPathAfterTheGlowAndSkipsAPartThePlayerLacks) {
  // Dresses two things at once: an object listed directly and a part found by its path under the
  // player. The glow lasts one second, and the colour may change only when it ends.
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  // The inner call creates Body under the player and the outer one Head under Body, which gives
  // the hair the path Body/Head/Hair counted from the player.
  lp::SceneObject* head = w.createObject("Head", w.createObject("Body", level.player));
  auto* hair = w.createObject("Hair", head)->addBehaviour<lp::MeshRenderer>();
  auto* skaterHair = w.createObject("SkaterHair")->addBehaviour<lp::MeshRenderer>();
  lp::SceneObject* button = w.createObject("HelmetButton");
  lp::SceneObject* glow = w.createObject("Glow");
  for (lp::SceneObject* o : {button, glow}) o->setActive(false);
  auto* hook = w.createObject("HelmetHook")->addBehaviour<game::Kap>();
  hook->dressbtn = button;
  hook->aura = glow;
  hook->PlayerMaterial.emplace_back(&skaterHair->object());
  // The player built here has no Hat. The lookup must log that once and still colour the hair and
  // the listed object.
  hook->playerParts = {"Body/Head/Hair", "Body/Head/Hat"};
  hook->ChanegMaterial.color = {0.9f, 0.2f, 0.2f, 1};

  hook->onTriggerEnter(*stranger(w));
  EXPECT_FALSE(LevelScene::active(button)) << "only the player is offered the dress";
  // The offer to dress also hides the player's controls; they come back when the dressing is done,
  // as the last check shows.
  hook->onTriggerEnter(*playerBody(level));
  EXPECT_TRUE(LevelScene::active(button));
  EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls));

  // Marked before dress() because the parts are looked up only when the glow ends, and the message
  // about the lacking part belongs to that later moment.
  const size_t mark = lp::Log::mark();
  const double t0 = level.now();
  hook->dress();
  EXPECT_TRUE(LevelScene::active(glow));
  level.runTo(t0 + 0.9);
  EXPECT_FALSE(hair->color == hook->ChanegMaterial.color) << "dressed only once the glow is over";
  level.runTo(t0 + 1.1);
  EXPECT_FALSE(LevelScene::active(glow));
  EXPECT_FALSE(LevelScene::active(button));
  EXPECT_TRUE(hair->color == hook->ChanegMaterial.color);
  EXPECT_TRUE(skaterHair->color == hook->ChanegMaterial.color);
  EXPECT_EQ(lp::Log::countSince(mark, "no part \"Body/Head/Hat\""), 1u);
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
}

// ---- timed moments
// ------------------------------------------------------------------------------------------------

TEST(TimedMoments, theSelfieAndTheBirthdayPrankEndOnTheirOwnAtTheirTimes) {
  // Plays two moments one after the other in the same level. The selfie lasts 4 seconds from the
  // trigger; the prank bursts the cake after 1 second and reports after 3. Each time is checked
  // just before and just after it.
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* selfieCanvas = w.createObject("SelfieCanvas");
  selfieCanvas->setActive(false);
  lp::SceneObject* spot = w.createObject("SelfieSpot");
  auto* photo = spot->addBehaviour<game::selfie>();
  photo->gm = &level.gm->object();
  photo->selfiecanvas = selfieCanvas;
  // The trigger is the very object that carries the script, so when the selfie ends the spot
  // switches itself off.
  photo->selfietrig = spot;
  lp::SceneObject* friendObj = w.createObject("Friend");
  lp::AnimationController* face = animatedDummy(*friendObj, {"texton", "textoff"});
  // In spite of the field's name this is the friend in the picture, not the level's player; it
  // carries the animation triggers that the dummy was given.
  photo->player = friendObj;
  (void)face;

  double t0 = level.now();
  // An untagged stranger is enough to start the selfie, unlike the triggers above that wait for
  // the player.
  photo->onTriggerEnter(*stranger(w));
  EXPECT_TRUE(LevelScene::active(selfieCanvas));
  EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls));
  level.runTo(t0 + 3.9);
  EXPECT_TRUE(LevelScene::active(selfieCanvas));
  level.runTo(t0 + 4.1);
  EXPECT_FALSE(LevelScene::active(selfieCanvas));
  EXPECT_FALSE(LevelScene::active(spot)) << "the spot is used up";
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));

  lp::SceneObject* target = w.createObject("Target");
  auto* shirt = target->addBehaviour<lp::MeshRenderer>();
  lp::SceneObject* cake = w.createObject("CakeBurst");
  lp::SceneObject* sparkler = w.createObject("Sparkler");
  lp::SceneObject* button = w.createObject("BlastButton");
  for (lp::SceneObject* o : {cake, sparkler}) o->setActive(false);
  auto* prank = w.createObject("Birthday")->addBehaviour<game::birthdayblast>();
  prank->gm = &level.gm->object();
  prank->blast = cake;
  prank->fire = sparkler;
  prank->btn = button;
  prank->PlayerMaterial.emplace_back(target);
  prank->ChanegMaterial.color = {0.9f, 0.4f, 0.6f, 1};
  // The clock is read again because the selfie has already used more than 4 seconds; the prank's
  // times count from its own press.
  t0 = level.now();
  prank->vlast();
  EXPECT_TRUE(LevelScene::active(sparkler));
  EXPECT_FALSE(LevelScene::active(button));
  level.runTo(t0 + 0.9);
  EXPECT_FALSE(LevelScene::active(cake));
  level.runTo(t0 + 1.1);
  EXPECT_TRUE(LevelScene::active(cake));
  EXPECT_FALSE(LevelScene::active(sparkler));
  // The cake's colour has a green part of 0.4, so this one channel is enough to tell that the
  // target was repainted.
  EXPECT_FLOAT_EQ(shirt->color.g, 0.4f) << "the target is left in cake";
  level.runTo(t0 + 2.9);
  EXPECT_FALSE(level.reported());
  level.runTo(t0 + 3.1);
  // The report comes at about 3 seconds, and the extra time lets the win go through before the
  // unlock is checked.
  level.run(1.5f);
  EXPECT_TRUE(level.unlocked());
}

// Starts three scripts at the same moment and follows them on one clock, so the checks run in
// order of time and not script by script: the cash machine clears at 2 seconds, the report and the
// fire at 3, and the bin at 5.
TEST(TimedMoments, theReportTheFireAndTheCashMachineClearAwayAfterTheirWaits) {
  ActivityLevel level;
  lp::World& w = level.world;
  // Creates an object already switched on or off, so each start state can be read beside the name.
  auto make = [&w](const char* name, bool on) {
    lp::SceneObject* o = w.createObject(name);
    o->setActive(on);
    return o;
  };
  lp::SceneObject *screen = make("BabyReport", false), *reportSpot = make("ReportSpot", true);
  auto* news = reportSpot->addBehaviour<game::report>();
  news->gm = &level.gm->object();
  news->babyrep = screen;
  news->reptrig = reportSpot;
  lp::SceneObject *fireCanvas = make("FireCanvas", false), *water = make("Water", false),
                  *fire = make("Fire", true), *bin = make("Bin", true);
  auto* binFire = w.createObject("BinFire")->addBehaviour<game::steal>();
  binFire->firecanvas = fireCanvas;
  binFire->water = water;
  binFire->fire = fire;
  binFire->fireobj = bin;
  lp::SceneObject *atmCanvas = make("AtmCanvas", true), *note = make("Dollar", true),
                  *cash = make("Money", false);
  auto* atm = w.createObject("Atm")->addBehaviour<game::atmdraw>();
  atm->canatm = atmCanvas;
  atm->dollar = note;
  atm->money = cash;

  const double t0 = level.now();
  news->onTriggerEnter(*stranger(w));
  binFire->onTriggerEnter(*stranger(w));
  EXPECT_TRUE(LevelScene::active(fireCanvas));
  binFire->fireoff();
  atm->btnmoney();
  EXPECT_TRUE(LevelScene::active(screen));
  EXPECT_TRUE(LevelScene::active(water));
  EXPECT_TRUE(LevelScene::active(cash));

  level.runTo(t0 + 1.9);
  EXPECT_TRUE(LevelScene::active(atmCanvas));
  level.runTo(t0 + 2.1);
  EXPECT_FALSE(LevelScene::active(atmCanvas));
  EXPECT_FALSE(LevelScene::active(note));
  // The fire still burns at 2.1 seconds, which separates its wait of 3 seconds from the cash
  // machine's wait of 2.
  EXPECT_TRUE(LevelScene::active(fire));
  level.runTo(t0 + 3.1);
  EXPECT_FALSE(LevelScene::active(screen));
  EXPECT_FALSE(LevelScene::active(reportSpot));
  EXPECT_FALSE(LevelScene::active(fire));
  EXPECT_FALSE(LevelScene::active(water));
  EXPECT_FALSE(LevelScene::active(fireCanvas));
  EXPECT_TRUE(LevelScene::active(bin));
  level.runTo(t0 + 5.1);
  EXPECT_FALSE(LevelScene::active(bin)) << "the burnt-out bin goes 2 s after the water";
}

// ---- bars, sky, lights
// -------------------------------------------------------------------------------------------

TEST(DrainingBar, startsAThirdFullAndLosesFrameTimeOverAHundredPlusAThousandthEachFrame) {
  // With frames of 0.02 s each one takes 0.0002 + 0.001 = 0.0012, so the bar falls from 0.3 to
  // 0.18 after a hundred frames and is empty after about 250.
  ActivityLevel level;
  lp::World& w = level.world;
  auto* fill = leveltest::widget<lp::Image>(w, "Fill", w.createObject("Canvas"));
  auto* bar = w.createObject("Bar")->addBehaviour<game::progresbar>();
  bar->mask = fill;
  w.frame(0.02f); // starts, then the first drain
  EXPECT_NEAR(fill->fillAmount(), 0.3f - (0.02f / 100 + 0.001f), 1e-6f);
  // Ninety-nine frames and the one above make the hundred used in the next line. The tolerance
  // there is wider because rounding adds up over so many subtractions.
  for (int i = 0; i < 99; ++i) w.frame(0.02f);
  EXPECT_NEAR(fill->fillAmount(), 0.3f - 100 * (0.02f / 100 + 0.001f), 1e-4f);
  // This makes 500 frames, twice what emptying the bar takes, so an unchecked subtraction would
  // have left the value well below zero.
  for (int i = 0; i < 400; ++i) w.frame(0.02f);
  EXPECT_EQ(fill->fillAmount(), 0.0f) << "held at empty";
}

// One frame is all it takes: the sky and the lamps are set when their scripts start, with no call
// from the test.
TEST(NightSky, everyCameraAndTheFogTakeTheSecondSkyAndTheLampsComeOn) {
  ActivityLevel level;
  lp::World& w = level.world;
  // This camera is not handed to the sky script, so its changed background shows that the script
  // finds cameras by itself.
  auto* far = w.createObject("FarCamera")->addBehaviour<lp::Camera>();
  lp::SceneObject* lamp = w.createObject("LampGlow");
  lamp->setActive(false);
  auto* haze = w.createObject("Look")->addBehaviour<lp::RenderSettings>();
  lp::SceneObject* root = w.createObject("Night");
  auto* sky = root->addBehaviour<game::changeskybox>();
  sky->secondskybox = {0.05f, 0.05f, 0.2f, 1};
  root->addBehaviour<game::DynamicLightsActivator>()->lights.emplace_back(lamp);
  w.frame(0.02f);
  for (lp::Camera* camera : w.findAllBehaviours<lp::Camera>(true))
    EXPECT_FLOAT_EQ(camera->background.b, 0.2f);
  EXPECT_FLOAT_EQ(far->background.r, 0.05f);
  EXPECT_FLOAT_EQ(haze->fogColor.b, 0.2f) << "the horizon matches the sky";
  EXPECT_TRUE(LevelScene::active(lamp));
}

// The values alternate between the two outcomes, so each call has to hide what the call before it
// showed. The 3.5 shows that the limit is anything above 3 and not the next whole star.
TEST(RatingPanel, moreThanThreeStarsOfferTheRatingPageAndThreeOrFewerTheFeedback) {
  ActivityLevel level;
  lp::World& w = level.world;
  auto* stars = leveltest::widget<lp::Slider>(w, "Stars", w.createObject("Canvas"));
  stars->setMaxValue(5);
  lp::SceneObject* rate = w.createObject("RateUs");
  lp::SceneObject* feedback = w.createObject("FeedBack");
  auto* panel = w.createObject("Rating")->addBehaviour<game::barManager>();
  panel->slider = stars;
  panel->RateusButton = rate;
  panel->FeedBack = feedback;
  for (const auto& [value, likes] :
       std::vector<std::pair<float, bool>>{{4, true}, {3, false}, {3.5f, true}, {1, false}}) {
    stars->setValue(value);
    panel->FillValue();
    EXPECT_EQ(LevelScene::active(rate), likes) << value;
    EXPECT_EQ(LevelScene::active(feedback), !likes) << value;
  }
}

// The list holds one entry, so index 1 is the first past its end. Both calls that use the index
// must leave the wall as it was, and together they log a single message.
TEST(ShowAndHide, aMaterialIndexPastTheListIsLoggedAndLeavesTheColour) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* wall = w.createObject("Wall");
  auto* paint = wall->addBehaviour<lp::MeshRenderer>();
  auto* change = wall->addBehaviour<game::MaterialChange>();
  change->mats = {game::Material{{1, 0, 0, 1}, ""}};
  change->index = 1;
  const size_t mark = lp::Log::mark();
  change->startMaterial();
  change->unlit();
  EXPECT_EQ(lp::Log::countSince(mark, "mats has no entry 1"), 1u) << "logged once";
  // Green is the channel to watch: the wall starts with 1 and the listed material has 0, so any
  // repaint would show here.
  EXPECT_FLOAT_EQ(paint->color.g, 1.0f);
  // Takes the one entry in the list although the index still points past it, so the wall turns red
  // after all.
  change->custom();
  EXPECT_FLOAT_EQ(paint->color.g, 0.0f);
  EXPECT_FLOAT_EQ(paint->color.r, 1.0f);
}

TEST(ShowAndHide, aPuffClearsItselfAwayASecondAfterItAppears) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* puff = w.createObject("Puff");
  puff->addBehaviour<game::destroyeffect>();
  // This reference turns false once the object is destroyed, which the plain pointer cannot show;
  // the pointer must not be used after that.
  lp::Ref<lp::SceneObject> alive(puff);
  const double t0 = level.now();
  level.runTo(t0 + 0.95);
  EXPECT_TRUE(alive);
  level.runTo(t0 + 1.05);
  // One more frame after the second is up, so that the removal has taken effect before the
  // reference is checked.
  w.frame(0.01f);
  EXPECT_FALSE(alive);
}
