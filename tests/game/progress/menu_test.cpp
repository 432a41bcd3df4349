/*
 * Runs the main menu in simulated time and checks where its panels and popups stand at chosen
 * moments. The opening is a chain: four panels slide in one after another over about five seconds,
 * and only then does canshowReward let the daily gift in. The sliding popups are judged by
 * position, since they wait at a hidden place, while the quit popup is judged by its active flag.
 * Tests that need the managers from the boot scene call boot(); the others open the menu directly.
 */
#include "FrontEndWorld.h"

#include "game/ads/AdManager.h"
#include "game/progress/UIManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

using namespace progresstest;

namespace {

class MainMenu : public FrontEnd {
protected:
  // A missing path yields NaN, which equals nothing, itself included. An equality check on an
  // absent panel therefore fails without following a null pointer, but a check for inequality
  // would pass.
  lp::Vec2 where(const std::string& path) {
    auto* r = get<lp::RectTransform>(path);
    return r ? r->anchoredPosition() : lp::Vec2(NAN, NAN);
  }
  /// The boot scene first, as the game starts, so the sound and advertising managers run.
  void boot() {
    open("Boot");
    frames(2);
    // A failed ASSERT leaves only this helper, so the calling test is marked as failed but still
    // runs on.
    ASSERT_EQ(scene(), "Menu");
  }
};

// In the order they slide in: PLAY first.
const std::string kPanels[] = {"Canvas/PlayPanel", "Canvas/LeftPanel", "Canvas/RightPanel", "Canvas/TopBar"};

} // namespace

TEST_F(MainMenu, panelsSlideInOneAfterAnotherAndTheDailyGiftWaitsForThem) {
  open("Menu");
  frames(1);
  game::UIManager* ui = get<game::UIManager>("MenuManager");
  ASSERT_NE(ui, nullptr);
  // Panels whose turn has not come are compared with these positions and must not have moved at
  // all.
  const lp::Vec2 start[] = {where(kPanels[0]), where(kPanels[1]), where(kPanels[2]), where(kPanels[3])};
  ui->call("ShowDailyReward"); // a gift announced while the menu opens

  // The checks below fall at 0.8, 1.8, 3.8, 4.7, 5.2 and 6.3 s after this point. They alternate
  // between a panel that has arrived and the next one, which is still waiting.
  play(0.8f);
  EXPECT_EQ(where(kPanels[0]), lp::Vec2(0, 0)) << "PLAY is there within a second";
  EXPECT_EQ(where(kPanels[1]), start[1]);
  play(1.0f);
  EXPECT_EQ(where(kPanels[1]), lp::Vec2(0, 0));
  EXPECT_EQ(where(kPanels[2]), start[2]);
  play(2.0f); // 3.8 s
  EXPECT_EQ(where(kPanels[2]), lp::Vec2(0, 0));
  EXPECT_EQ(where(kPanels[3]), start[3]);
  play(0.9f); // 4.7 s
  // Unlike the other three panels, the top bar does not rest at the origin but at a place of its
  // own.
  EXPECT_EQ(where(kPanels[3]), game::UIManager::kLastPanelShown);
  EXPECT_FALSE(ui->canshowReward);
  EXPECT_EQ(where("Canvas/DailyReward"), game::UIManager::kDailyRewardHidden);

  play(0.5f); // the opening ends at 5 s; the gift slides in over 1 s
  EXPECT_TRUE(ui->canshowReward);
  // At 5.2 s the gift is still sliding, so all that can be checked is that it has left its hidden
  // place.
  EXPECT_NE(where("Canvas/DailyReward"), game::UIManager::kDailyRewardHidden);
  play(1.1f);
  EXPECT_EQ(where("Canvas/DailyReward"), lp::Vec2(0, 0));

  press("Canvas/DailyReward/Card/Close");
  play(1.1f);
  EXPECT_EQ(where("Canvas/DailyReward"), game::UIManager::kDailyRewardHidden);
}

// Each panel's resting place is inside the screen: PLAY above the bottom edge, the top bar against the top.
TEST_F(MainMenu, everyPanelComesToRestInsideTheScreen) {
  open("Menu");
  play(5.5f);
  // From here on the name play means the panel and hides the helper that advances time, so the
  // opening has to be played out first.
  auto* play = get<lp::RectTransform>("Canvas/PlayPanel");
  auto* top = get<lp::RectTransform>("Canvas/TopBar");
  ASSERT_TRUE(play && top);
  // The bottom edge is the anchor's height on a 1080-high screen minus the part of the panel below
  // its pivot. An anchor at 0.25 with a height of 200 and a pivot of 0.5 would give 270 - 100 =
  // 170. The panel's own offset is left out because it is zero at rest.
  const float playBottom = play->anchorMin().y * 1080 - play->sizeDelta().y * play->pivot().y;
  EXPECT_GT(playBottom, 0.0f);
  EXPECT_NEAR(top->anchorMin().y * 1080 + top->anchoredPosition().y, 1080.0f, 1.0f);
  EXPECT_EQ(top->pivot().y, 1.0f);
}

TEST_F(MainMenu, popupsSlideToTheirPlacesAndBack) {
  open("Menu");
  play(5.5f);
  // Opening is a function because the two popups are reached differently, one by a direct call and
  // one by a button; both close by a button.
  struct Case {
    std::function<void()> open;
    const char* close;
    const char* popup;
    lp::Vec2 hidden;
  };
  game::UIManager* ui = get<game::UIManager>("MenuManager");
  ASSERT_NE(ui, nullptr);
  // The rate-us button shows only when the build has a store address; the popup slides all the same.
  const Case cases[] = {
      {[ui] { ui->showRateus(); }, "Canvas/RateusPopup/Card/Later", "Canvas/RateusPopup",
       game::UIManager::kRateusHidden},
      {[this] { press("Canvas/RightPanel/Shop"); }, "Canvas/ShopPopup/Panel/Close", "Canvas/ShopPopup",
       game::UIManager::kShopHidden},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(where(c.popup), c.hidden) << c.popup;
    c.open();
    play(0.6f);
    EXPECT_EQ(where(c.popup), lp::Vec2(0, 0)) << c.popup;
    press(c.close);
    play(0.6f);
    EXPECT_EQ(where(c.popup), c.hidden) << c.popup;
  }
}

TEST_F(MainMenu, aMissingPanelIsLoggedOnceAndTheOthersStillSlideIn) {
  open("Menu");
  game::UIManager* ui = get<game::UIManager>("MenuManager");
  ASSERT_NE(ui, nullptr);
  // Panels 2 and 3 lose their entries before the opening reaches them. The chain has to step over
  // the gaps, or canshowReward would never become true.
  ui->rectTransforms.resize(2);
  size_t mark = lp::Log::mark();
  play(6.0f);
  EXPECT_EQ(where(kPanels[1]), lp::Vec2(0, 0));
  EXPECT_TRUE(ui->canshowReward);
  int lines = 0;
  for (const std::string& line : lp::Log::since(mark))
    lines += line.find("rectTransforms has no panel") != std::string::npos;
  EXPECT_EQ(lines, 2); // panels 2 and 3, each once
}

TEST_F(MainMenu, openingTheMenuFromAPausedLevelRestoresNormalSpeed) {
  // The time scale belongs to the world and not to a scene, so the 0 of a paused level would
  // outlive that level.
  world->time().timeScale = 0;
  open("Menu");
  frames(1);
  EXPECT_EQ(world->time().timeScale, 1.0f);
  EXPECT_EQ(world->time().orientation, lp::ScreenOrientation::LandscapeLeft);
}

TEST_F(MainMenu, quitPopupHidesASecondAfterNoAndYesQuitsAtOnce) {
  boot();
  play(0.5f);
  press("Canvas/TopBar/Quit");
  frames(1);
  EXPECT_TRUE(activeAt("Canvas/ExitPopup"));

  press("Canvas/ExitPopup/Card/No");
  // The two waits enclose the one-second delay: the popup is still there at 0.9 s and gone at 1.1
  // s.
  play(0.9f);
  EXPECT_TRUE(activeAt("Canvas/ExitPopup"));
  play(0.2f);
  EXPECT_FALSE(activeAt("Canvas/ExitPopup"));
  EXPECT_FALSE(world->quitRequested());

  press("Canvas/TopBar/Quit");
  frames(1);
  press("Canvas/ExitPopup/Card/Yes");
  EXPECT_TRUE(world->quitRequested());
}

TEST_F(MainMenu, rewardButtonsAskForTheirCoinsAndAWatchedVideoPaysThem) {
  struct Case {
    const char* button;
    int stored; // under "reward"; -1 for nothing stored
    int coins;
  };
  // BonusCoins pays the amount stored under "reward", or 50 when there is none. The stored 75
  // therefore replaces the 50 in the second case.
  const Case cases[] = {
      {"Canvas/RightPanel/BonusCoins", -1, 50},
      {"Canvas/RightPanel/BonusCoins", 75, 75},
      {"Canvas/RightPanel/FreeCoins", -1, 100},
  };
  for (const Case& c : cases) {
    // Coins and "reward" from the previous case would spoil the totals, so the store is emptied
    // before the game boots again.
    prefs().deleteAll();
    if (c.stored >= 0) prefs().setInt("reward", c.stored);
    boot();
    play(0.5f); // the rewarded video loads
    press(c.button);
    // This local hides the fixture's member of the same name, which is why the video below is
    // closed through this->ads.
    game::AdManager* ads = game::AdManager::instance.get();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->RewardType, "Coins") << c.button;
    EXPECT_EQ(ads->rewardAmount, c.coins) << c.button;

    play(1.2f);
    this->ads->closeShown();
    frames(3);
    EXPECT_EQ(prefs().getInt("Coins"), c.coins) << c.button;
    EXPECT_EQ(get<lp::Text>("Canvas/TopBar/Coins/Amount")->text, std::to_string(c.coins)) << c.button;
    ads->object().destroy(); // the next case starts the game afresh
    frames(1);
  }
}
