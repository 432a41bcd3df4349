// How a level ends: success once per run with score, unlock and stars; failure as often as reported;
// one end-of-level advertisement; and the ways out of the level.
#include "LevelTestKit.h"

#include "platform/input/Input.h"

#include <functional>

using namespace leveltest;

namespace {

// The load time is 0, so a test can count the advertisements shown without first running frames to
// load them.
LevelConfig withAds() {
  LevelConfig c;
  c.withAds = true;
  c.ads.loadSeconds = 0;
  return c;
}

// The flags come in the order star1, star2, star3, so one comparison checks both how many stars
// show and which ones.
std::vector<bool> starsShown(const LevelScene& level) {
  return {LevelScene::active(level.gm->star1), LevelScene::active(level.gm->star2),
          LevelScene::active(level.gm->star3)};
}

} // namespace

TEST(Outcome, starsFollowTheTimeLeftBandByBand) {
  struct Case {
    float left;
    int stars;
  };
  // More time left does not mean more stars. 10 and 29.9 s give one star and 30 to 40 s none, 45 s
  // gives two and 50 to 60 s none, 70 s gives three and 80 s or more none. 29.9 and 30 pin the
  // edge of the first band.
  const Case cases[] = {{10, 1}, {29.9f, 1}, {30, 0}, {35, 0}, {40, 0}, {45, 2},
                        {50, 0}, {55, 0},    {60, 0}, {70, 3}, {80, 0}, {85, 0}};
  for (const Case& c : cases) {
    LevelScene level;
    level.startPlay();
    // The time is set after startPlay and no frame runs before the objective completes, so the
    // countdown cannot eat into the value under test: 29.9 is still 29.9 when the clock stops.
    level.lm->ObjectiveTimer = c.left;
    level.lm->TaskCompleted("reach"); // the last objective stops the clock
    level.run(1.1f);
    ASSERT_TRUE(LevelScene::active(level.hud->LevelUpPopup));
    const int n = c.stars;
    // A count of 2 expands to {true, true, false}: the stars fill from star1 upwards and leave no
    // gap.
    EXPECT_EQ(starsShown(level), (std::vector<bool>{n >= 1, n >= 2, n >= 3})) << c.left << " s left";
  }
}

TEST(Outcome, untimedLevelAlwaysShowsThreeStars) {
  LevelConfig c;
  c.isTimeTrial = false;
  LevelScene level(c);
  level.startPlay();
  // With the clock in use, 35 s left earns no star (see the table above), so three stars here must
  // come from isTimeTrial being off.
  level.lm->ObjectiveTimer = 35;
  level.gm->onSuccess();
  level.run(1.1f);
  EXPECT_EQ(starsShown(level), (std::vector<bool>{true, true, true}));
}

TEST(Outcome, successReportedEveryFrameForASecondCountsOnce) {
  LevelConfig c = withAds();
  // The level played is also the highest one open, so winning it moves openlevel from 3 to 4. A
  // second count would be free to move it further.
  c.level = 3;
  c.openlevel = 3;
  LevelScene level(c);
  // Starting from 40 and 7 rather than 0 shows that the win adds to what is stored: 40 + 10 = 50
  // and 7 + 100 = 107. Counted twice, it would give 60 and 207.
  level.world.prefs().setInt("scoreAmount", 40);
  level.world.prefs().setInt("MoneyAmount", 7);
  level.startPlay();
  // 20 frames of 0.05 s make one second of repeated reports. The 0.2 s run afterwards carries the
  // level past the moment the popup appears.
  for (int i = 0; i < 20; ++i) {
    level.gm->onSuccess();
    level.world.frame(0.05f);
  }
  level.run(0.2f);
  const lp::PrefsStore& prefs = level.world.prefs();
  EXPECT_EQ(prefs.getInt("scoreAmount"), 50);
  EXPECT_EQ(prefs.getInt("openlevel"), 4);
  EXPECT_EQ(prefs.getInt("MoneyAmount"), 107);
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Rewarded), 1);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelUpPopup));
}

TEST(Outcome, replayingAnUnlockedLevelStillScores) {
  LevelConfig c;
  c.level = 2;
  // Level 2 is far below the highest open level, so the win must neither pull openlevel back to 3
  // nor push it on to 10. The score still rises by 10.
  c.openlevel = 9;
  LevelScene level(c);
  level.startPlay();
  level.gm->onSuccess();
  level.run(1.1f);
  EXPECT_EQ(level.world.prefs().getInt("scoreAmount"), 10);
  EXPECT_EQ(level.world.prefs().getInt("openlevel"), 9);
  EXPECT_EQ(level.world.prefs().getInt("MoneyAmount"), 0);
}

TEST(Outcome, failureTwiceShowsThePopupAfterEachWithOneAdvertisement) {
  LevelScene level(withAds());
  level.startPlay();
  // Each failure keeps its own 2 s delay. The first is reported at 0 s and the second at 1 s, so
  // their popups are due at 2 s and 3 s; the first is checked at 2.05 s.
  level.gm->onFail();
  level.run(1.0f);
  level.gm->onFail();
  level.run(1.05f);
  ASSERT_TRUE(LevelScene::active(level.hud->LevelFailPopup)) << "2 s after the first";
  EXPECT_TRUE(LevelScene::drawing(level.hud->PopCanvas));
  // Hiding the first popup by hand means that its return can only be the second failure's doing:
  // still hidden at 2.95 s, back at 3.1 s.
  level.hud->LevelFailPopup->setActive(false);
  level.run(0.9f);
  EXPECT_FALSE(LevelScene::active(level.hud->LevelFailPopup));
  level.run(0.15f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup)) << "2 s after the second";
  // A failure shows an interstitial and a success a rewarded advertisement. Two failures in one
  // level still share a single one.
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Interstitial), 1);
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Rewarded), 0);
}

TEST(Outcome, successAfterAFailureRunsWithoutASecondAdvertisement) {
  LevelScene level(withAds());
  level.startPlay();
  level.gm->onFail();
  level.run(2.1f);
  // The failure's advertisement is closed before the win, so one still on screen cannot be the
  // reason why no rewarded one follows.
  level.adService->closeShown();
  level.gm->onSuccess();
  level.run(1.1f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelUpPopup));
  EXPECT_EQ(level.world.prefs().getInt("scoreAmount"), 10);
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Interstitial), 1);
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Rewarded), 0);
}

TEST(Outcome, successFirstThenFailureShowsTheFailurePopupToo) {
  LevelScene level(withAds());
  level.startPlay();
  level.gm->onSuccess();
  // Both outcomes are reported with no frame between them. Each still brings up its popup, but the
  // first one reported decides the advertisement, hence one rewarded and no interstitial.
  level.gm->onFail();
  level.run(2.1f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelUpPopup));
  EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup));
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Rewarded), 1);
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Interstitial), 0);
}

TEST(Outcome, anActivityWinStopsTheCountdownSoTheWonLevelNeverTimesOut) {
  LevelScene level;
  level.startPlay();
  // The timer has to be running here, or finding it stopped at the end would prove nothing.
  ASSERT_TRUE(level.lm->UseTimer);
  level.lm->ObjectiveTimer = 3;
  level.gm->onSuccess(); // an activity ends the level without reporting the objective
  // With 3 s on the clock, a countdown left running would end at 3 s and show the failure popup 2
  // s later, at 5 s. Six seconds is long enough to catch that.
  level.run(6.0f);
  EXPECT_FALSE(level.lm->UseTimer);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelUpPopup));
  EXPECT_FALSE(LevelScene::active(level.hud->LevelFailPopup));
}

TEST(Outcome, rateUsFollowsSuccessOnLevelsOneFourSeven) {
  for (int n : {1, 2, 3, 4, 5, 28}) {
    LevelConfig c;
    c.level = n;
    c.openlevel = n;
    LevelScene level(c);
    level.startPlay();
    level.gm->onSuccess();
    // Levels 1, 4 and 28 leave a remainder of 1 when divided by 3 and ask; 2, 3 and 5 do not. No
    // frame has run since onSuccess, so the popup must open within the call itself.
    EXPECT_EQ(LevelScene::active(level.hud->RateUsPopup), n % 3 == 1) << "level " << n;
  }
  LevelConfig c;
  // Level 4 does ask after a win, so the missing popup here is down to the failure and not to the
  // level number.
  c.level = 4;
  LevelScene failed(c);
  failed.startPlay();
  failed.gm->onFail();
  failed.run(2.1f);
  EXPECT_FALSE(LevelScene::active(failed.hud->RateUsPopup)) << "failure never asks";
}

TEST(Outcome, nextLevelWrapsFromThirtyAndAdvancesFromTwelve) {
  struct Case {
    int key, openlevel, selected;
  };
  // From level 30 or 31 the selection wraps to 1. From 12 it moves to 13 when 13 is open, and
  // stays at 12 when 12 is the highest open level.
  const Case cases[] = {{30, 31, 1}, {31, 31, 1}, {12, 13, 13}, {12, 12, 12}};
  for (const Case& c : cases) {
    LevelConfig cfg;
    cfg.level = c.key;
    cfg.openlevel = c.openlevel;
    LevelScene level(cfg);
    level.world.frame(0.05f);
    level.gm->onNextLevel();
    level.world.frame(0.05f);
    EXPECT_EQ(level.world.prefs().getInt("key"), c.selected) << "from level " << c.key;
    EXPECT_EQ(level.world.activeSceneName(), "Loading");
  }
}

TEST(Outcome, retryReloadsTheLevelAndHomeGoesToTheMenu) {
  LevelScene level;
  level.world.frame(0.05f);
  level.gm->onReload();
  level.world.frame(0.05f);
  // The first entry is the level's own load and the second is the reload.
  EXPECT_EQ(level.scenes->loaded, (std::vector<std::string>{"Level", "Level"}));

  LevelScene other;
  other.world.frame(0.05f);
  other.gm->onHomeSuccess();
  other.world.frame(0.05f);
  EXPECT_EQ(other.world.activeSceneName(), "Menu");
}

// The developer keys are for scripted runs and developers; in the game a player starts they do nothing.
TEST(Outcome, debugKeysWinAndLoseOnlyWhileTheDeveloperKeysAreOn) {
  // Plays a level to OK, then taps `key` (pressed one frame, released the next) and waits `seconds`.
  auto tapKey = [](LevelScene& level, bool developerKeys, const char* key, float seconds) {
    level.startPlay();
    auto* input = lp::Input::of(level.world);
    input->developerKeys = developerKeys;
    input->pressKey(key);
    level.world.frame(0.05f);
    input->releaseKey(key);
    level.world.frame(0.05f);
    level.run(seconds);
  };
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "developer keys on" : "developer keys off");
    LevelScene win;
    tapKey(win, on, "1", 1.1f);
    // The same tap and the same wait run with the keys off and on, so the popup must follow the
    // switch alone. With the keys off, this also shows that nothing else wins the level.
    EXPECT_EQ(LevelScene::active(win.hud->LevelUpPopup), on);

    LevelScene lose;
    // This wait is longer than the winning one because the failure popup takes 2 s to appear.
    tapKey(lose, on, "0", 2.1f);
    EXPECT_EQ(LevelScene::active(lose.hud->LevelFailPopup), on);
    EXPECT_FALSE(LevelScene::active(lose.hud->LevelUpPopup));
  }
}

// Activities end a level through GameManager directly; every way of winning or losing is heard once.
TEST(Outcome, everyWinAndLossIsHeardOnceHoweverItIsReported) {
  using End = std::function<void(LevelScene&)>;
  struct Case {
    const char* how;
    End end;
    // Both counts are checked in every case, so a win that also plays the losing sound fails the
    // test.
    size_t wins, losses;
  };
  // A second of frames, each reporting the outcome again.
  auto everyFrame = [](End report) -> End {
    // The report is captured by copy because the returned function runs after everyFrame has
    // ended, when a reference to its parameter would dangle.
    return [report](LevelScene& l) {
      for (int i = 0; i < 20; ++i) {
        report(l);
        l.world.frame(0.05f);
      }
    };
  };
  const Case cases[] = {
      {"an activity wins", [](LevelScene& l) { l.gm->onSuccess(); }, 1, 0},
      {"an activity wins every frame", everyFrame([](LevelScene& l) { l.gm->onSuccess(); }), 1, 0},
      {"the last objective", [](LevelScene& l) { l.lm->TaskCompleted("reach"); }, 1, 0},
      {"an activity fails", [](LevelScene& l) { l.gm->onFail("Wrong code"); }, 0, 1},
      {"an activity fails every frame", everyFrame([](LevelScene& l) { l.gm->onFail(); }), 0, 1},
      {"the level manager fails", [](LevelScene& l) { l.lm->Failed(); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LevelScene level;
    level.startPlay();
    c.end(level);
    // 2.5 s outlasts the 2 s failure delay, so a sound played again together with the popup would
    // be counted too.
    level.run(2.5f);
    EXPECT_EQ(level.played("win"), c.wins);
    EXPECT_EQ(level.played("lose"), c.losses);
  }
}

TEST(Outcome, aSecondFailureAfterTheJingleIsHeardAgain) {
  LevelScene level;
  level.startPlay();
  level.gm->onFail();
  level.run(2.5f);
  // Failures repeated within a second share one sound, as the test above shows. This one comes 2.5
  // s after the first and is heard as a new one, which makes two in total.
  level.gm->onFail();
  level.run(0.1f);
  EXPECT_EQ(level.played("lose"), 2u);
}

TEST(Outcome, successHidesTheMowingBarsAndControlPanels) {
  LevelScene level;
  level.gm->motorhealth = uiObject(level.world, "motorhealth", nullptr);
  level.gm->grassbar = uiObject(level.world, "grassbar", nullptr);
  level.startPlay();
  level.gm->onSuccess();
  level.world.frame(0.05f);
  // The bars go within the first frame, while the control panels stay until a second has passed:
  // still there at 0.05 s, gone by 1.05 s.
  EXPECT_FALSE(level.gm->motorhealth->activeSelf());
  EXPECT_FALSE(level.gm->grassbar->activeSelf());
  EXPECT_TRUE(level.gm->vcont->activeSelf()) << "the control panels go after 1 s";
  level.run(1.0f);
  EXPECT_FALSE(level.gm->vcont->activeSelf());
  EXPECT_FALSE(level.gm->cft->activeSelf());
}

TEST(Outcome, pausingWithFewerThanThreeVehiclesBrakesThoseThereAre) {
  LevelScene level; // carss has a body, carss2 is unset, carss3 has no body
  level.startPlay();
  level.gm->OnPause();
  EXPECT_FLOAT_EQ(level.car->get<lp::RigidBody>()->drag, 10);
  EXPECT_TRUE(LevelScene::active(level.hud->PausePopup));
  EXPECT_TRUE(LevelScene::drawing(level.hud->PopCanvas));
  EXPECT_FALSE(LevelScene::drawing(level.hud->HUD));
  EXPECT_FALSE(level.gm->playercontrols->activeSelf());
  EXPECT_FALSE(level.lm->UseTimer);
  EXPECT_EQ(level.played("popup"), 1u);
  // Pausing does not stop time, so the car has to be held by its drag of 10 and the countdown by
  // switching UseTimer off. Resuming must undo both.
  EXPECT_EQ(level.world.time().timeScale, 1.0f) << "the world runs on behind the popup";

  level.gm->OnResume();
  EXPECT_FLOAT_EQ(level.car->get<lp::RigidBody>()->drag, 0);
  EXPECT_FALSE(LevelScene::active(level.hud->PausePopup));
  EXPECT_TRUE(LevelScene::drawing(level.hud->HUD));
  EXPECT_TRUE(level.gm->playercontrols->activeSelf());
  EXPECT_TRUE(level.gm->vcont->activeSelf());
  EXPECT_TRUE(level.lm->UseTimer);

  level.gm->onFail();
  level.run(2.1f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup));
  // The log is searched from its start because the missing body may be reported at any step. The
  // vehicle without one is logged and does not keep the rest of the pause from happening.
  EXPECT_TRUE(lp::Log::containsSince(0, "ParkedCar has no physics body"));
}

TEST(Outcome, eachPauseAsksForARewardedAdvertisement) {
  LevelScene level(withAds());
  level.startPlay();
  level.gm->OnPause();
  level.run(0.1f);
  level.adService->closeShown();
  level.gm->OnResume();
  level.run(0.1f);
  // Pauses are not bound by the limit of one end-of-level advertisement: the second pause shows
  // another, after the first was closed.
  level.gm->OnPause();
  level.run(0.1f);
  EXPECT_EQ(level.adService->showCount(lp::AdsFormat::Rewarded), 2);
  EXPECT_EQ(level.ads->rewardAmount, 100);
}

TEST(Outcome, messageBadgePopsForSixSeconds) {
  LevelScene level;
  lp::SceneObject* badge = uiObject(level.world, "badge", nullptr, false);
  level.gm->messeagebtn = badge;
  level.world.frame(0.05f);
  level.gm->popmesseage();
  EXPECT_TRUE(badge->activeSelf());
  // The two checks, at 5.9 s and 6.1 s, pin the 6 s within a tenth of a second on either side.
  level.run(5.9f);
  EXPECT_TRUE(badge->activeSelf());
  level.run(0.2f);
  EXPECT_FALSE(badge->activeSelf());
}

TEST(Outcome, failPopupSaysWhyTheLevelWasLost) {
  struct Case {
    const char* reason; // nullptr: the plain failure a designer's button or trigger reports
    const char* shown;
  };
  // An empty reason counts as no reason and falls back to the default text, so the popup is not
  // left blank.
  const Case cases[] = {{nullptr, "Level failed"}, {"Wrong code", "Wrong code"}, {"", "Level failed"}};
  for (const Case& c : cases) {
    LevelScene level;
    level.startPlay();
    // The null reason stands for the call without an argument and is not itself passed on.
    if (c.reason) level.gm->onFail(c.reason);
    else level.gm->onFail();
    level.run(2.1f);
    ASSERT_TRUE(LevelScene::active(level.hud->LevelFailPopup));
    EXPECT_EQ(level.hud->FailReason->text, c.shown) << (c.reason ? c.reason : "no reason");
  }
}

TEST(Outcome, aLaterFailureReplacesTheReasonShown) {
  LevelScene level;
  level.startPlay();
  level.gm->onFail("You were caught");
  level.run(2.1f);
  level.hud->LevelFailPopup->setActive(false);
  level.gm->onFail();
  level.run(2.1f);
  // A failure without a reason writes the default text over the old one, so "You were caught" does
  // not linger from the earlier loss.
  EXPECT_EQ(level.hud->FailReason->text, "Level failed");
}

TEST(Outcome, aContinueThatDropsThePendingFailureLeavesNoOutcomeShowing) {
  LevelScene level;
  level.startPlay();
  level.gm->onFail("You were caught");
  // Half a second into the 2 s delay the popup is not up yet, but outcomeShowing already counts
  // the pending failure.
  level.run(0.5f);
  EXPECT_TRUE(level.gm->outcomeShowing()) << "the popup is on its way";
  level.gm->dropPendingFailure();
  EXPECT_FALSE(level.gm->outcomeShowing()) << "the controls may come back at once";
  // This reaches 3 s after the failure, well past the 2 s at which the dropped popup was due.
  level.run(2.5f);
  EXPECT_FALSE(LevelScene::active(level.hud->LevelFailPopup));
  EXPECT_FALSE(level.gm->outcomeShowing());
}
