// The advertising manager on the test advertising service: privacy, placements kept loaded, rewards.
#include "game/level/LevelTestKit.h"

using namespace leveltest;
using lp::AdsFormat;

namespace {

/// A menu scene with the AdManager and its reward popup, on a test service that fills at once.
struct AdsScene {
  lp::World world;
  CodeScenes* scenes = nullptr;
  lp::TestAdService* service = nullptr;
  // Filled in by the scene builder, so it is valid only once the constructor has loaded the menu.
  game::AdManager* ads = nullptr;

  explicit AdsScene(lp::TestAdSettings settings = fastFill(), bool consentDialog = false,
                    bool designerGdpr = false) {
    lp::Log::reset();
    // The log was just cleared, so containsSince(0, ...) in a test sees only lines written since
    // this scene began.
    lp::Log::setQuiet(true);
    lp::installUi(world);
    service = &lp::installTestAds(world, settings);
    scenes = &useCodeScenes(world);
    // The two flags are captured by value because the builder is stored in scenes and may run
    // again after the constructor has returned, when references to its parameters would dangle.
    scenes->builders["Menu"] = [&, consentDialog, designerGdpr](lp::World& w) {
      lp::SceneObject* canvas = w.createObject("Canvas");
      canvas->addBehaviour<lp::Canvas>();
      lp::SceneObject* obj = w.createObject("AdManager");
      ads = obj->addBehaviour<game::AdManager>();
      // The manager's fields are set while the scene is being built, ahead of the frames in which
      // it starts the service.
      ads->EnableUMP = consentDialog;
      ads->GDPR = designerGdpr;
      ads->appKey = "test-app-key";
      // Created hidden, so finding it active later proves that a reward opened it.
      ads->RewardPopup = uiObject(w, "RewardPopup", canvas, false);
      ads->RewardText = widget<lp::Text>(w, "RewardText", ads->RewardPopup.get());
    };
    EXPECT_TRUE(world.loadSceneNow("Menu"));
    run(0.2f); // start, initialisation, first loads: one frame each
  }
  static lp::TestAdSettings fastFill() {
    lp::TestAdSettings s;
    // Loads finish without a wait, and a video lasts 5 s. The tests rely on that length: 5.2 s
    // counts as watched, 3 s as closed early.
    s.loadSeconds = 0;
    s.adSeconds = 5;
    return s;
  }
  void run(float seconds) {
    // Rounding matters because 0.05 has no exact float form: 5.2 / 0.05 may land just under 104,
    // and cutting it off would lose a frame.
    for (int i = 0; i < int(std::lround(seconds / 0.05f)); ++i) world.frame(0.05f);
  }
  // A key that was never written reads as 0, which the tests that expect no reward depend on.
  [[nodiscard]] int coins() const { return const_cast<lp::World&>(world).prefs().getInt("Coins"); }
};

} // namespace

TEST(Ads, startsTheServiceOnceAndKeepsEveryPlacementLoaded) {
  AdsScene s;
  EXPECT_EQ(s.service->initializeCalls(), 1);
  EXPECT_TRUE(s.ads->serviceInitialized);
  EXPECT_EQ(s.service->config().appKey, "test-app-key");
  EXPECT_EQ(s.service->config().colours.buttonBackground, (lp::Color{1.0f, 0.92156863f, 0.015686275f, 1}));
  EXPECT_TRUE(s.service->isLoaded(AdsFormat::Interstitial));
  EXPECT_TRUE(s.service->isLoaded(AdsFormat::Rewarded));
  EXPECT_TRUE(s.service->isLoaded(AdsFormat::AppOpen));
  // An assertion, not an expectation, because the next line dereferences the banner.
  ASSERT_TRUE(s.ads->bannerAdView);
  EXPECT_TRUE(s.ads->bannerAdView->isShown());
  EXPECT_TRUE(lp::Log::containsSince(0, "[AdManager] COPPA: false, GDPR: false, CCPA: false"));

  s.ads->Show_Interstitial();
  s.run(0.1f);
  ASSERT_TRUE(s.service->overlay());
  EXPECT_TRUE(s.service->overlay()->findChild("Title")->get<lp::Text>()->text == "Test advertisement");
  // Presses the overlay's own button, as a player would; other tests take the shortcut
  // closeShown().
  s.service->overlay()->findChild("Close")->get<lp::Button>()->press();
  s.run(0.1f);
  EXPECT_FALSE(s.service->overlay());
  EXPECT_TRUE(s.service->isLoaded(AdsFormat::Interstitial)) << "reloaded after its close";
}

TEST(Ads, aWatchedRewardedVideoGrantsItsCoinsWhicheverEventComesFirst) {
  // The earned and closed events can arrive in either order. Each order gets its own scene, so
  // coins from one pass cannot hide a missing grant in the other.
  for (auto order : {lp::AdsRewardOrder::EarnedThenClosed, lp::AdsRewardOrder::ClosedThenEarned}) {
    lp::TestAdSettings settings = AdsScene::fastFill();
    settings.rewardOrder = order;
    AdsScene s(settings);
    s.ads->ShowRewardAd("Coins", 200);
    s.run(5.2f);
    s.service->closeShown();
    s.run(0.1f);
    EXPECT_EQ(s.coins(), 200);
    EXPECT_EQ(s.ads->RewardText->text, "You have got 200 Coins");
    EXPECT_TRUE(s.ads->RewardPopup->activeSelf());
    // The pending reward must be cleared once paid, or a later event could pay it a second time.
    EXPECT_TRUE(s.ads->RewardType.empty());
    EXPECT_EQ(s.ads->rewardAmount, 0);
  }
}

TEST(Ads, aRewardedVideoClosedEarlyGrantsNothingWhicheverEventComesFirst) {
  for (auto order : {lp::AdsRewardOrder::EarnedThenClosed, lp::AdsRewardOrder::ClosedThenEarned}) {
    lp::TestAdSettings settings = AdsScene::fastFill();
    settings.rewardOrder = order;
    AdsScene s(settings);
    s.ads->ShowRewardAd("Coins", 200);
    // Three of the five seconds, so the reward has not been earned when the video closes.
    s.run(3.0f);
    s.service->closeShown();
    s.run(0.2f);
    EXPECT_EQ(s.coins(), 0);
    EXPECT_FALSE(s.ads->RewardPopup->activeSelf());

    // The next video, watched, grants its own reward and nothing of the one closed early.
    s.ads->ShowRewardAd("Coins", 100);
    s.run(5.2f);
    s.service->closeShown();
    s.run(0.2f);
    // Exactly 100: a total of 300 would mean that the 200 of the video closed early had been kept
    // and paid late.
    EXPECT_EQ(s.coins(), 100);
  }
}

TEST(Ads, aRequestWithNoVideoLoadedShowsNothingAndStartsALoad) {
  lp::TestAdSettings settings = AdsScene::fastFill();
  settings.rewardedFill = lp::AdsFill::Never;
  AdsScene s(settings);
  // Start-up has already asked for rewarded loads, so only a rise above this count shows that the
  // request below started another.
  const int loads = s.service->loadRequests(AdsFormat::Rewarded);
  const size_t mark = lp::Log::mark();
  s.ads->ShowRewardAd("Coins", 200);
  // No frame has run since the request, so the log line and the new load must both come from
  // within the call itself.
  EXPECT_TRUE(lp::Log::containsSince(mark, "[AdManager] Rewarded ad not ready. Loading..."));
  EXPECT_FALSE(s.service->showing());
  EXPECT_TRUE(s.ads->RewardType.empty()) << "no reward is pending";
  EXPECT_GT(s.service->loadRequests(AdsFormat::Rewarded), loads);
  s.run(1.0f);
  EXPECT_EQ(s.coins(), 0);
}

// A designer's button can name the placement; the named forms stay quiet when nothing is loaded.
TEST(Ads, buttonsReachThePlacementNamingFormsByTheirArgument) {
  // With neither format ever filling, each show request below takes the path for an ad that is not
  // ready.
  lp::TestAdSettings settings = AdsScene::fastFill();
  settings.interstitialFill = lp::AdsFill::Never;
  settings.appOpenFill = lp::AdsFill::Never;
  AdsScene s(settings);
  struct Case {
    const char* op;
    lp::Value arg;
    const char* logged; // nullptr: nothing
  };
  for (const Case& c :
       {Case{"Show_Interstitial", lp::Value{}, "[AdManager] Interstitial not ready. Loading..."},
        Case{"Show_Interstitial", std::string("menu-top"), nullptr},
        Case{"ShowAppOpenAd", lp::Value{}, "[AdManager] App Open not ready. Loading..."},
        Case{"ShowAppOpenAd", std::string("launch"), nullptr}}) {
    SCOPED_TRACE(std::string(c.op) + (c.logged ? " without a placement" : " with a placement"));
    const size_t mark = lp::Log::mark();
    // Calls the method by name with one argument, the way a button does. The returned true matters
    // in the quiet cases, where the log alone could not tell a handled call from one that never
    // arrived.
    EXPECT_TRUE(s.ads->call(c.op, c.arg));
    if (c.logged) {
      EXPECT_TRUE(lp::Log::containsSince(mark, c.logged));
    } else {
      EXPECT_FALSE(lp::Log::containsSince(mark, "not ready"));
    }
  }
}

TEST(Ads, loadFailuresOfInterstitialAndRewardedAreRetriedAtOnce) {
  lp::TestAdSettings settings = AdsScene::fastFill();
  // Alternate fills every other load: the first at start-up succeeds, the second after the close
  // fails, and the third, the retry, succeeds. Without a retry the placement would still be empty
  // at the check.
  settings.interstitialFill = lp::AdsFill::Alternate;
  settings.rewardedFill = lp::AdsFill::Alternate;
  settings.appOpenFill = lp::AdsFill::Never;
  AdsScene s(settings); // first loads fill
  s.ads->Show_Interstitial();
  s.run(0.1f);
  s.service->closeShown();
  s.run(0.3f); // the reload after the close fails, and is retried
  EXPECT_TRUE(s.service->isLoaded(AdsFormat::Interstitial));
  EXPECT_FALSE(s.service->isLoaded(AdsFormat::AppOpen));
  EXPECT_EQ(s.service->loadRequests(AdsFormat::AppOpen), 1) << "app-open load failures are only logged";
}

TEST(Ads, levelSkipUnlocksOneMoreLevelAndReopensLevelSelection) {
  AdsScene s;
  s.world.prefs().setInt("openlevel", 6);
  // The amount is 0, so the step from level 6 to 7 comes from the reward's type and not from its
  // number.
  s.ads->ShowRewardAd("LevelSkip", 0);
  s.run(5.2f);
  s.service->closeShown();
  s.run(0.2f);
  EXPECT_EQ(s.world.prefs().getInt("openlevel"), 7);
  EXPECT_EQ(s.world.activeSceneName(), "levelselecion");
  // The pointer was taken in the Menu scene. It still matches after the change to level selection
  // because the manager was not destroyed with that scene.
  EXPECT_EQ(game::AdManager::instance.get(), s.ads) << "the manager outlives the scene";
}

TEST(Ads, consentIsNeverClaimedBeforeTheDialogAnswers) {
  struct Case {
    bool answer;
  };
  for (Case c : {Case{true}, Case{false}}) {
    lp::TestAdSettings settings = AdsScene::fastFill();
    settings.consent = lp::AdsConsentAnswer::Wait;
    // The designer's GDPR flag starts as true on purpose: while the dialog waits, both the
    // manager's flag and the service's consent must read false all the same.
    AdsScene s(settings, /*consentDialog=*/true, /*designerGdpr=*/true);
    EXPECT_TRUE(s.ads->serviceInitialized);
    EXPECT_FALSE(s.service->privacy().hasUserConsent);
    EXPECT_FALSE(s.ads->GDPR);
    s.service->answerConsent(c.answer);
    s.run(0.1f);
    // Both answers are tried, so a refusal has to stay false just as an acceptance has to become
    // true.
    EXPECT_EQ(s.service->privacy().hasUserConsent, c.answer);
    EXPECT_EQ(s.ads->GDPR, c.answer);
  }
}

TEST(Ads, withoutAStartedServiceRequestsAreDroppedWithALogLine) {
  lp::TestAdSettings settings = AdsScene::fastFill();
  settings.initFails = true;
  AdsScene s(settings);
  EXPECT_FALSE(s.ads->serviceInitialized);
  EXPECT_TRUE(lp::Log::containsSince(0, "[AdManager] Initialization failed"));
  const size_t mark = lp::Log::mark();
  s.ads->ShowRewardAd("Coins", 200);
  s.ads->Show_Interstitial();
  EXPECT_TRUE(lp::Log::containsSince(mark, "[AdManager] Ads service not initialized."));
  // Not one load was asked for, neither at start-up nor by the two requests above, so a failed
  // start stops everything before it reaches the service.
  EXPECT_EQ(s.service->loadRequests(AdsFormat::Rewarded), 0);
  EXPECT_FALSE(s.service->showing());
}

TEST(Ads, aSecondManagerDestroysItself) {
  AdsScene s;
  lp::SceneObject* copy = s.world.createObject("AdManager2");
  copy->addBehaviour<game::AdManager>();
  s.run(0.1f);
  EXPECT_EQ(s.world.findAllBehaviours<game::AdManager>(true).size(), 1u);
  // Still 1, so the copy went away without starting the service a second time.
  EXPECT_EQ(s.service->initializeCalls(), 1);
}

TEST(Ads, bannerCanBeDestroyedAndRequestedAgainAtTheBottom) {
  AdsScene s;
  s.ads->DestroyBannerAd();
  EXPECT_FALSE(s.ads->bannerAdView);
  // The service's own count is checked besides the manager's pointer, because clearing the pointer
  // alone would leave a banner on the screen.
  EXPECT_EQ(s.service->liveBanners(), 0);
  s.ads->RequestBannerAd();
  s.run(0.1f);
  ASSERT_TRUE(s.ads->bannerAdView);
  EXPECT_TRUE(s.ads->bannerAdView->isShown());
  EXPECT_EQ(s.service->liveBanners(), 1);
}

TEST(Ads, winningALevelWithAVideoReadyPaysTwoHundredCoinsWhenWatched) {
  LevelConfig c;
  c.withAds = true;
  // The video is loaded by the time the level is won, which is the condition for the offer.
  c.ads.loadSeconds = 0;
  LevelScene level(c);
  level.startPlay();
  level.lm->TaskCompleted("reach");
  level.run(0.1f);
  // No test code asks for the ad: completing the task wins the level, and the win itself shows the
  // rewarded video.
  ASSERT_EQ(level.adService->showingFormat(), AdsFormat::Rewarded);
  level.run(5.0f);
  level.adService->closeShown();
  level.run(0.1f);
  EXPECT_EQ(level.world.prefs().getInt("Coins"), 200);
  EXPECT_EQ(level.ads->RewardText->text, "You have got 200 Coins");
}
