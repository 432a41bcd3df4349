// The security scanners: the scan bar, what a full bar shows, what each scanner makes of the player's
// decision, the suspect line-up and the alarm zone.
#include "ActivityKit.h"

#include "game/activities/Scanning.h"

#include <string>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A scanner with its screen (bar, scan, clear and reject buttons), camera, navigation display and
/// the scanned figure, built as a level would hold it: inactive until the player reaches it.
template <class T>
struct ScanRig {
  // The rig keeps a reference, so the level has to be declared before it and outlive it.
  ActivityLevel& level;
  BarPanel screen;
  lp::SceneObject *station = nullptr, *camera = nullptr, *nav = nullptr, *display = nullptr,
                  *figure = nullptr;
  lp::Button *scanButton = nullptr, *clearButton = nullptr, *rejectButton = nullptr;
  T* scanner = nullptr;
  lp::BoxCollider* playerBody = nullptr;

  explicit ScanRig(ActivityLevel& l) : level(l) {
    lp::World& w = level.world;
    screen = barPanel(w, false);
    scanButton = screen.tapButton;
    clearButton = leveltest::widget<lp::Button>(w, "Clear", screen.panel, false);
    rejectButton = leveltest::widget<lp::Button>(w, "Reject", screen.panel, false);
    display = leveltest::uiObject(w, "XRay", screen.panel);
    camera = w.createObject("ScanCamera");
    camera->setActive(false);
    nav = w.createObject("Minimap");
    figure = w.createObject("Traveller");
    animatedDummy(*figure, {"scan"});
    station = w.createObject("Scanner");
    // The station stays off until arrive(), so the scanner's fields are all set before it first
    // runs.
    station->setActive(false);
    scanner = station->addBehaviour<T>();
    scanner->Mask = screen.fill;
    scanner->scancam = camera;
    scanner->scansystem = screen.panel;
    scanner->scanobj = display;
    scanner->btnscan = &scanButton->object();
    scanner->gm = &level.gm->object();
    scanner->nav = nav;
    // Scanners that do not derive from PersonScan need not have these fields: for them the block
    // is discarded at compile time. Their clear and reject buttons still exist on the screen but
    // are wired to nothing.
    if constexpr (std::is_base_of_v<game::PersonScan, T>) {
      scanner->dummy = figure;
      scanner->btnclear = &clearButton->object();
      scanner->btnreject = &rejectButton->object();
      clearButton->onClick.add(*scanner, "clear");
      rejectButton->onClick.add(*scanner, "reject");
    }
    // Presses reach the scanner through the button's listener, by method name, so the tests
    // exercise the same path as a player's tap.
    scanButton->onClick.add(*scanner, "scan");
    playerBody = level.player->addBehaviour<lp::BoxCollider>();
  }

  /// The player reaches the scanner: it switches on and she stands in its zone.
  void arrive() {
    // The frame between switching on and entering lets the scanner start first; the zone contact
    // is then delivered by hand, without moving the player.
    station->setActive(true);
    level.world.frame(0.02f);
    scanner->onTriggerEnter(*playerBody);
  }
  // Each press gets a frame of its own, so the scanner can react to one before the next arrives.
  // Nothing checks that the button is still showing, so callers choose the count.
  void scanTimes(int n) {
    for (int i = 0; i < n; ++i) {
      scanButton->press();
      level.world.frame(0.02f);
    }
  }
};

} // namespace

// The bar starts at 0.01 and gains 0.15 a press: six presses give 0.91, and the seventh would give
// 1.06, which is past full.
TEST(Scanning, theSeventhScanPressFillsTheBarAndShowsTheDecision) {
  ActivityLevel level;
  level.startPlay();
  ScanRig<game::ff> rig(level);
  rig.arrive();
  EXPECT_TRUE(LevelScene::active(rig.camera));
  EXPECT_FALSE(LevelScene::active(rig.nav));
  EXPECT_TRUE(LevelScene::active(rig.screen.panel));
  EXPECT_FALSE(LevelScene::active(level.hud->controlss)) << "the movement controls go away at the scanner";
  EXPECT_FLOAT_EQ(rig.screen.fill->fillAmount(), 0.01f);
  rig.scanTimes(6);
  EXPECT_NEAR(rig.screen.fill->fillAmount(), 0.91f, 0.005f);
  EXPECT_TRUE(LevelScene::active(&rig.scanButton->object()));
  EXPECT_FALSE(LevelScene::active(&rig.clearButton->object())) << "no result at 0.91";
  // The mark is taken after the sixth press, so the line counted below can only come from the
  // seventh.
  const size_t mark = lp::Log::mark();
  rig.scanTimes(1);
  EXPECT_GT(linesSince(mark, "asdasd"), 0u);
  EXPECT_FALSE(LevelScene::active(&rig.scanButton->object()));
  EXPECT_TRUE(LevelScene::active(&rig.clearButton->object()));
  EXPECT_TRUE(LevelScene::active(&rig.rejectButton->object()));
  EXPECT_FALSE(level.reported()) << "the player decides";
}

TEST(Scanning, eachScannerJudgesTheClearanceAndTheRejectionItsOwnWay) {
  // GoesOn means that nothing is reported to the level, Wins that the level is unlocked, and Fails
  // that the failure popup appears.
  enum Outcome { GoesOn, Wins, Fails };
  struct Case {
    const char* type;
    bool reject;
    Outcome outcome;
  };
  // For the first three scanners clearing is the right answer and rejecting loses; for the last
  // two it is the other way round. A new scanner needs both of its rows here and a branch in the
  // chain below.
  const Case cases[] = {
      {"humanscan", false, GoesOn},
      {"humanscan", true, Fails},
      {"ff", false, GoesOn},
      {"ff", true, Fails},
      {"ff1", false, GoesOn},
      {"ff1", true, Fails},
      {"scancontrols2", false, Fails},
      {"scancontrols2", true, Wins},
      {"fw", false, Fails},
      {"fw", true, Wins},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.reject ? " rejected" : " cleared"));
    ActivityLevel level;
    level.startPlay();
    // The parameter is auto because each ScanRig<T> is a separate type. The steps are the same for
    // all of them: arrive, fill the bar, decide, then check that the screen is put away whatever
    // the outcome.
    auto decide = [&](auto& rig) {
      rig.arrive();
      // Seven presses fill the bar, which is the point where the clear and reject buttons come up.
      rig.scanTimes(7);
      (c.reject ? rig.rejectButton : rig.clearButton)->press();
      level.world.frame(0.02f);
      EXPECT_FALSE(LevelScene::active(rig.screen.panel));
      EXPECT_FALSE(LevelScene::active(rig.display));
      EXPECT_FALSE(LevelScene::active(rig.camera));
      EXPECT_TRUE(LevelScene::active(rig.nav));
      EXPECT_TRUE(LevelScene::active(level.hud->controlss) || level.gm->outcomeShowing())
          << "the controls come back unless the level's end is on its way";
    };
    lp::SceneObject* next = level.world.createObject("NextScanner");
    // Starting switched off, this object shows whether the scanner passed the player on. It is
    // made for every case so that the check after the branches can stay common.
    next->setActive(false);
    const std::string type = c.type;
    if (type == "humanscan") {
      ScanRig<game::humanscan> rig(level);
      lp::SceneObject* waiting = level.world.createObject("Waiting");
      lp::SceneObject* through = level.world.createObject("Through");
      through->setActive(false);
      // This scanner passes on a traveller instead of a station: clearing swaps the waiting figure
      // for the one beyond, and rejecting leaves both as they were.
      rig.scanner->aidummy = waiting;
      rig.scanner->aidummy2 = through;
      decide(rig);
      EXPECT_EQ(LevelScene::active(through), !c.reject) << "a cleared traveller walks on";
      EXPECT_EQ(LevelScene::active(waiting), c.reject);
    } else if (type == "ff") {
      ScanRig<game::ff> rig(level);
      rig.scanner->nxtscan = next;
      decide(rig);
    } else if (type == "ff1") {
      ScanRig<game::ff1> rig(level);
      rig.scanner->nxtscan = next;
      decide(rig);
    } else if (type == "scancontrols2") {
      ScanRig<game::scancontrols2> rig(level);
      decide(rig);
    } else {
      ScanRig<game::fw> rig(level);
      decide(rig);
    }
    // Of the ten cases, just the cleared ff and ff1 switch this on. A cleared humanscan also goes
    // on, but it was given no next scanner.
    EXPECT_EQ(LevelScene::active(next), c.outcome == GoesOn && type != "humanscan") << "the next scanner";
    // The rig went out of scope with its branch, yet its scene objects belong to the world and
    // keep running. The 2.2 s give a delayed win or failure time to show, and give a case that
    // goes on time to prove it reports nothing.
    level.run(2.2f);
    EXPECT_EQ(level.reported(), c.outcome != GoesOn);
    EXPECT_EQ(level.unlocked(), c.outcome == Wins);
    EXPECT_EQ(level.failPopup(), c.outcome == Fails);
    if (c.outcome == Fails) {
      // The reason follows from the button pressed: a failure after rejecting means the traveller
      // was innocent, and one after clearing means the bag was dangerous.
      EXPECT_EQ(level.hud->FailReason->text,
                c.reject ? "You turned away an innocent traveller" : "You let a dangerous bag through");
    }
  }
}

// This scanner asks for no decision, so filling the bar is enough to win once the delay has
// passed.
TEST(Scanning, theVehicleScanSwapsInTheParkedCarAndWinsThreeSecondsAfterTheBarFills) {
  ActivityLevel level;
  level.startPlay();
  ScanRig<game::scancontrols> rig(level);
  lp::SceneObject* parked = level.world.createObject("ParkedCar");
  parked->setActive(false);
  lp::SceneObject* driver = level.world.createObject("Driver");
  rig.scanner->dumcar = parked;
  // The level's own car is handed over as the one to hide, and the parked one takes its place on
  // arrival.
  rig.scanner->plcar = level.car;
  rig.scanner->dumpl = driver;
  rig.arrive();
  EXPECT_TRUE(LevelScene::active(parked));
  EXPECT_FALSE(LevelScene::active(level.car));
  EXPECT_FALSE(LevelScene::active(driver));
  rig.scanTimes(7);
  EXPECT_FALSE(LevelScene::active(&rig.scanButton->object()));
  // The last press already ran one 0.02 s frame, so the checks fall at about 2.92 and 3.12 s after
  // the bar filled.
  level.run(2.9f, 0.02f);
  EXPECT_FALSE(level.reported());
  level.run(0.2f, 0.02f);
  EXPECT_TRUE(level.reported());
  // The report comes first and the unlock is checked only after this further wait, so the two are
  // asserted separately.
  level.run(1.5f);
  EXPECT_TRUE(level.unlocked());
}

TEST(Scanning, theLineUpOffersTheChoiceOnlyWhileThePlayerStandsThereAndTheHintLastsTenSeconds) {
  // Both choices run on a fresh level, because either answer ends it.
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "the suspect" : "an innocent");
    ActivityLevel level;
    level.startPlay();
    lp::SceneObject* canvas = level.world.createObject("LineUpCanvas");
    canvas->setActive(false);
    lp::Button* choose = leveltest::widget<lp::Button>(level.world, "Choose", canvas, false);
    lp::SceneObject* tip = leveltest::uiObject(level.world, "Tip", canvas, false);
    lp::SceneObject* moral = leveltest::uiObject(level.world, "Moral", canvas, false);
    lp::SceneObject* zone = level.world.createObject("LineUp");
    auto* lineUp = zone->addBehaviour<game::pedofilesidentify>();
    lineUp->btn = choose;
    lineUp->Tip = tip;
    lineUp->canvass = canvas;
    lineUp->moralimage = moral;
    // The canvas was created switched off and nothing here turns it on, so its showing after this
    // frame is the line-up's own doing.
    level.world.frame(0.02f);
    EXPECT_TRUE(LevelScene::active(canvas));
    auto* body = level.player->addBehaviour<lp::BoxCollider>();
    auto* pigeon = level.world.createObject("Pigeon")->addBehaviour<lp::BoxCollider>();
    // A collider that is not the player's goes in first, to show that the button depends on who
    // enters and not on the contact itself.
    lineUp->onTriggerEnter(*pigeon);
    EXPECT_FALSE(LevelScene::active(&choose->object()));
    lineUp->onTriggerEnter(*body);
    EXPECT_TRUE(LevelScene::active(&choose->object()));
    lineUp->onTriggerExit(*body);
    EXPECT_FALSE(LevelScene::active(&choose->object()));
    lineUp->onTriggerEnter(*body);
    EXPECT_TRUE(LevelScene::active(&choose->object())) << "coming back shows it again";

    lineUp->Tipp();
    EXPECT_TRUE(LevelScene::active(tip));
    // The hint is checked at 9.9 and 10.1 s, on either side of its ten seconds.
    level.run(9.9f, 0.02f);
    EXPECT_TRUE(LevelScene::active(tip));
    level.run(0.2f, 0.02f);
    EXPECT_FALSE(LevelScene::active(tip));

    // The right choice brings the moral and the event camera at once, while the unlock or the
    // failure popup is looked for after the 2.2 s run.
    right ? lineUp->rightbtn() : lineUp->wrongbtn();
    EXPECT_EQ(LevelScene::active(moral), right);
    EXPECT_EQ(LevelScene::active(level.eventCamera), right);
    level.run(2.2f);
    EXPECT_EQ(level.unlocked(), right);
    EXPECT_EQ(level.failPopup(), !right);
  }
}

TEST(Scanning, theAlarmZoneGoesOffForThePlayerOnly) {
  ActivityLevel level;
  level.startPlay();
  lp::SceneObject* zone = level.world.createObject("StaffOnly");
  auto* alarm = zone->addBehaviour<lp::AudioSource>();
  // With play on awake left on, the source could sound by itself and the check that the trolley
  // stays silent would mean nothing.
  alarm->playOnAwake = false;
  alarm->clip = lp::SoundClip("wrong");
  auto* detector = zone->addBehaviour<game::thiefdetector>();
  detector->gm = &level.gm->object();
  detector->alert = alarm;
  level.world.frame(0.02f);
  // The trolley enters before the player, since the player's entry fails the level and would hide
  // a false alarm.
  detector->onTriggerEnter(*level.world.createObject("Trolley")->addBehaviour<lp::BoxCollider>());
  level.world.frame(0.02f);
  EXPECT_FALSE(level.reported());
  EXPECT_FALSE(alarm->isPlaying());
  detector->onTriggerEnter(*level.player->addBehaviour<lp::BoxCollider>());
  level.world.frame(0.02f);
  EXPECT_TRUE(alarm->isPlaying());
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  // The sound and the loss of the controls are checked after one frame, but the popup with its
  // reason is given time to appear.
  level.run(2.2f);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "You set off the alarm");
}
