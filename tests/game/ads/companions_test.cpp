// Timed rewards, the cross-promotion panel and sharing.
#include "game/level/LevelTestKit.h"

#include "game/ads/AdCompanions.h"
#include "platform/services/AdsTimedRewards.h"
#include "platform/services/OpenAddress.h"
#include "platform/services/Share.h"

#include <fstream>

using namespace leveltest;

namespace {

// A bare world with the UI installed and no scene loaded; each test adds the objects it needs.
struct Scene {
  lp::World world;
  Scene() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
  }
  void run(float seconds) {
    for (int i = 0; i < int(std::lround(seconds / 0.05f)); ++i) world.frame(0.05f);
  }
};

} // namespace

TEST(TimedRewards, eachDailyClaimAddsToTheRunningTotal) {
  Scene s;
  lp::SceneObject* obj = s.world.createObject("DailyReward");
  // Kept inactive while the fields are filled, because IntegrationTimedRewards listens only while
  // its object is active.
  obj->setActive(false);
  auto* rewards = obj->addBehaviour<lp::TimedRewards>();
  rewards->rewards = {{"Coins", 50}, {"Coins", 80}};
  double clock = 1'000'000;
  // The reward clock reads the test's own variable, so adding 24 * 3600 makes a day pass without
  // running any frames.
  rewards->now = [&] { return clock; };
  auto* total = obj->addBehaviour<game::IntegrationTimedRewards>();
  total->timedRewards = rewards;
  // Starts from a total that is not zero to show that claims add to it: 5 + 50 = 55, then 55 + 80
  // = 135.
  s.world.prefs().setInt("MY_REWARD_KEY", 5);
  obj->setActive(true);

  EXPECT_TRUE(rewards->claim());
  EXPECT_EQ(s.world.prefs().getInt("MY_REWARD_KEY"), 55);
  EXPECT_TRUE(lp::Log::containsSince(0, "Coins 50"));
  EXPECT_FALSE(rewards->claim()) << "once per interval";
  clock += 24 * 3600;
  EXPECT_TRUE(rewards->claim());
  EXPECT_EQ(s.world.prefs().getInt("MY_REWARD_KEY"), 135);

  obj->setActive(false); // no longer listening
  clock += 24 * 3600;
  // The claim itself still succeeds on the inactive object. Only the running total misses it and
  // stays at 135.
  EXPECT_TRUE(rewards->claim());
  EXPECT_EQ(s.world.prefs().getInt("MY_REWARD_KEY"), 135);
}

TEST(CrossPromotion, theShownImageAndTheOpenedLinkShareOneIndex) {
  Scene s;
  std::vector<std::string> opened;
  // The opener outlives this test and its lambda refers to the local list, so the last line must
  // take it out again.
  lp::setAddressOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  lp::SceneObject* canvas = s.world.createObject("Canvas");
  canvas->addBehaviour<lp::Canvas>();
  lp::SceneObject* panel = uiObject(s.world, "Promo", canvas, false);
  auto* promo = panel->addBehaviour<game::crosspromoadd>();
  promo->holderint = widget<lp::Button>(s.world, "Int", panel, false);
  promo->holdernat = widget<lp::Button>(s.world, "Nat", panel, false);
  // The images and links are parallel lists: entry i of one belongs to entry i of the other, and
  // temp holds the current i.
  promo->adsimagesnat = {"game_a", "game_b", "game_c"};
  promo->linkstogamesnat = {"https://example.org/a", "https://example.org/b", "https://example.org/c"};
  promo->playint = true;
  promo->playnat = true;
  panel->setActive(true);

  EXPECT_TRUE(promo->holderint->object().activeSelf());
  EXPECT_TRUE(promo->holdernat->object().activeSelf());
  const std::string& shown = promo->holdernat->object().get<lp::Image>()->sprite;
  // The test doesn't assume which image is picked, only that the sprite on show is the one temp
  // points to.
  EXPECT_EQ(shown, promo->adsimagesnat[size_t(promo->temp)]);
  // Runs past ten seconds, so the match must also hold after any change of image in that time.
  s.run(10.1f);
  EXPECT_EQ(promo->holdernat->object().get<lp::Image>()->sprite, promo->adsimagesnat[size_t(promo->temp)]);

  promo->openlinktogame();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], promo->linkstogamesnat[size_t(promo->temp)]);
  EXPECT_FALSE(panel->activeSelf()) << "the interstitial panel closes after the tap";
  lp::setAddressOpener({});
}

TEST(CrossPromotion, anEmptyImageListIsLoggedAndShowsNothing) {
  Scene s;
  lp::SceneObject* panel = uiObject(s.world, "Promo", nullptr, false);
  auto* promo = panel->addBehaviour<game::crosspromoadd>();
  promo->holderint = widget<lp::Button>(s.world, "Int", panel, false);
  promo->playint = true;
  panel->setActive(true);
  EXPECT_TRUE(lp::Log::containsSince(0, "adsimagesnat is empty"));
  // With no images or links there is nothing to open, yet the tap must still close the panel.
  promo->openlinktogame();
  EXPECT_FALSE(panel->activeSelf());
}

// A button's own link wins; without one the button shares the game's store page, the build's setting
// that the rate-us buttons open too, and a build without one shares nothing.
TEST(Share, sharesTheInvitationWithTheStoreLinkAndSaysSo) {
  // A full level is used because the confirmation appears in the HUD's SpecialMessage.
  LevelScene level;
  level.world.frame(0.05f);
  std::string shared;
  lp::setShareHandler([&](const std::string& text) {
    shared = text;
    return true;
  });
  auto* button = level.world.createObject("Share")->addBehaviour<game::share>();
  button->storeLink = "https://example.org/lifepath";
  button->shareus();
  EXPECT_EQ(shared, "Hi Guys Download This Game At https://example.org/lifepath");
  EXPECT_TRUE(LevelScene::active(level.hud->SpecialMessage));
  EXPECT_EQ(level.hud->SpecialMessage->text, "Link copied");

  auto* unset = level.world.createObject("Share2")->addBehaviour<game::share>();
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // shareus() needs the setting.
  std::ofstream(level.content.dir() / "settings.json")
      << R"({"rateUsAddress": "https://store.test/lifepath"})";
  unset->shareus();
  EXPECT_EQ(shared, "Hi Guys Download This Game At https://store.test/lifepath");

  // The same button is pressed again after the file changes, so the address has to be looked up at
  // each press and not remembered from the last one.
  std::ofstream(level.content.dir() / "settings.json") << R"({"rateUsAddress": ""})";
  // Emptied first, so that staying empty proves no text reached the handler.
  shared.clear();
  unset->shareus();
  EXPECT_TRUE(shared.empty());
  EXPECT_TRUE(lp::Log::containsSince(0, "storeLink is not set and the build has no rateUsAddress"));
  // Removes the handler, which refers to the local string and would otherwise outlast it.
  lp::setShareHandler({});
}
