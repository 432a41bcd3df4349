// The outfit shop of the main menu and the outfit worn in levels: what a purchase costs and stores, what
// a card shows, and how a choice that no longer fits the lists is handled.
#include "FrontEndWorld.h"
#include "game/player/SmoothCameraAdvanced.h"
#include "game/progress/Shop.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Text.h"

using namespace progresstest;

namespace {

constexpr const char* kHatsPage = "Canvas/ShopPopup/Panel/HatsPage";
constexpr const char* kCards = "Canvas/ShopPopup/Panel/HatsPage/Cards/";
constexpr const char* kWarning = "Canvas/ShopPopup/Warning";
constexpr const char* kPreviewHats = "ShopStage/PreviewBody/Hips/Spine/Head/Hats/";

class Shop : public FrontEnd {
protected:
  /// The menu with the shop open on the hats, `coins` in the saved game.
  game::ItemManager* openHats(int coins) {
    // Coins have to be stored before the menu opens, and both presses are needed: the first brings
    // up the popup, the second its hats page.
    prefs().setInt("Coins", coins);
    open("Menu");
    frames(1);
    press("Canvas/RightPanel/Shop");
    press("Canvas/ShopPopup/Panel/Tabs/HatsTab");
    frames(1);
    // Null when the page is not found, so callers that use the result assert on it first.
    return get<game::ItemManager>(kHatsPage);
  }
  [[nodiscard]] bool shown(const std::string& card, const char* part) {
    return activeAt(kCards + card + "/" + part);
  }
};

} // namespace

TEST_F(Shop, aNewCategoryOwnsAndWearsItsFirstItemAndBrowsingDoesNotChoose) {
  game::ItemManager* hats = openHats(0);
  ASSERT_NE(hats, nullptr);
  EXPECT_EQ(prefs().getInt("Hats0"), 1);
  EXPECT_TRUE(prefs().hasKey("Hats3")) << "every item's key is written on first run";
  EXPECT_EQ(prefs().getInt("HatsSelectedIndex", -1), 0);
  EXPECT_FALSE(shown("Hats0", "PriceTag"));
  EXPECT_TRUE(shown("Hats0", "Equipped"));
  EXPECT_TRUE(shown("Hats2", "PriceTag"));
  EXPECT_EQ(get<lp::Text>(std::string(kCards) + "Hats2/PriceTag/Price")->text, "150");
  // The selected hat is the first one, which is already owned, so there is nothing to buy.
  EXPECT_FALSE(get<lp::Button>(std::string(kHatsPage) + "/Buy")->interactable());

  press(std::string(kCards) + "Hats2");
  EXPECT_TRUE(activeAt(std::string(kPreviewHats) + "TopHat")) << "the preview tries the hat on";
  EXPECT_FALSE(activeAt(std::string(kPreviewHats) + "Cap"));
  EXPECT_TRUE(get<lp::Button>(std::string(kHatsPage) + "/Buy")->interactable());
  // Trying a hat on touches only the preview. "HatsSelectedIndex" is the shop's own record and
  // "Player1" what a level reads; both stay at 0 until an owned hat is selected.
  EXPECT_EQ(prefs().getInt("HatsSelectedIndex"), 0) << "an item not owned is not chosen";
  EXPECT_EQ(prefs().getInt("Player1"), 0);
}

TEST_F(Shop, theCoinsMustExceedThePrice) {
  struct Case {
    int coins;
    bool bought;
    int coinsAfter;
  };
  // The hat costs 80 and the comparison is strict: 79 and 80 coins are refused and kept, 81 leaves
  // 1 and 500 leaves 420.
  for (Case c : {Case{79, false, 79}, Case{80, false, 80}, Case{81, true, 1}, Case{500, true, 420}}) {
    // Without this the hat bought in one case would still be owned in the next.
    prefs().deleteAll();
    game::ItemManager* hats = openHats(c.coins);
    ASSERT_NE(hats, nullptr);
    press(std::string(kCards) + "Hats1");
    press(std::string(kHatsPage) + "/Buy");
    EXPECT_EQ(prefs().getInt("Coins"), c.coinsAfter) << c.coins << " coins";
    EXPECT_EQ(prefs().getInt("Hats1"), c.bought ? 1 : 0) << c.coins << " coins";
    EXPECT_EQ(prefs().getInt("Player1"), c.bought ? 1 : 0) << c.coins << " coins";
    EXPECT_EQ(activeAt(kWarning), !c.bought) << c.coins << " coins";
    EXPECT_EQ(shown("Hats1", "PriceTag"), !c.bought);
    EXPECT_EQ(shown("Hats1", "Equipped"), c.bought);
  }
}

TEST_F(Shop, buyingTwiceSpendsOnceAndTheHatStaysWornOnTheNextVisit) {
  openHats(300);
  press(std::string(kCards) + "Hats1");
  press(std::string(kHatsPage) + "/Buy");
  // 300 - 80 = 220. The two further attempts below must leave this sum alone, one through the
  // button and one past it.
  ASSERT_EQ(prefs().getInt("Coins"), 220);
  press(std::string(kHatsPage) + "/Buy");
  get<game::ItemManager>(kHatsPage)->BuySelectedItem(); // a designer binding that skips the button's state
  EXPECT_EQ(prefs().getInt("Coins"), 220);
  EXPECT_FALSE(activeAt(kWarning)) << "owning the item is no reason to ask for coins";

  // Browsing another hat and leaving leaves the bought one on.
  press(std::string(kCards) + "Hats3");
  open("Menu");
  frames(1);
  press("Canvas/RightPanel/Shop");
  press("Canvas/ShopPopup/Panel/Tabs/HatsTab");
  frames(1);
  // The last hat clicked was number 3, but it was never bought, so the saved choice is still hat 1
  // and the reopened shop puts that one on the preview.
  EXPECT_EQ(prefs().getInt("Player1"), 1);
  EXPECT_TRUE(shown("Hats1", "Equipped"));
  EXPECT_TRUE(activeAt(std::string(kPreviewHats) + "Cap"));
}

TEST_F(Shop, anIndexPastTheListIsLoggedAndChangesNothing) {
  game::ItemManager* hats = openHats(1000);
  ASSERT_NE(hats, nullptr);
  const size_t mark = lp::Log::mark();
  // The hats are numbered 0 to 3, so 4 is the first index past the end. After each refused
  // selection the purchase still applies to hat 0, which is owned, so the 1000 coins stay whole.
  for (int index : {4, 40, -1}) {
    hats->ItemSelected(index);
    hats->BuySelectedItem();
  }
  EXPECT_TRUE(lp::Log::containsSince(mark, "Hats has no item 4 to select"));
  EXPECT_EQ(hats->SelectedIndex, 0);
  EXPECT_EQ(prefs().getInt("Coins"), 1000);
  EXPECT_EQ(prefs().getInt("HatsSelectedIndex"), 0);
  EXPECT_FALSE(prefs().hasKey("Hats4"));
}

TEST_F(Shop, aSavedChoiceThatNoLongerExistsFallsBackToTheFirstItem) {
  // Written before the shop opens, because the saved choice is checked as it starts. Both records
  // must be put back to 0, or a level would go on reading the 7 from "Player1".
  prefs().setInt("HatsSelectedIndex", 7);
  prefs().setInt("Player1", 7);
  const size_t mark = lp::Log::mark();
  openHats(0);
  EXPECT_TRUE(lp::Log::containsSince(mark, "Hats has no item 7 for the saved choice"));
  EXPECT_EQ(prefs().getInt("HatsSelectedIndex"), 0);
  EXPECT_EQ(prefs().getInt("Player1"), 0);
  EXPECT_TRUE(shown("Hats0", "Equipped"));
  EXPECT_TRUE(activeAt(std::string(kPreviewHats) + "NoHat"));
}

TEST_F(Shop, thePreviewZoomsOnlyAsFarAsItsLimitsAndTurnsWithADrag) {
  openHats(0);
  auto* orbit = get<game::SmoothCameraAdvanced>("ShopStage/Stand/ShopCamera");
  auto* touch = lp::TouchInput::of(*world);
  ASSERT_TRUE(orbit && touch);
  for (float wheel : {1.0f, -1.0f}) {
    for (int i = 0; i < 120; ++i) {
      // The axis value holds for a single frame, so it is set anew before each one. 120 frames in
      // one direction are enough to run into the limit.
      touch->setAxisForFrame("Mouse ScrollWheel", wheel);
      frames(1);
    }
    // A positive wheel value brings the camera closer, down to Min; a negative one moves it away,
    // up to Max.
    EXPECT_FLOAT_EQ(orbit->distance.Current(), wheel > 0 ? orbit->distance.Min() : orbit->distance.Max());
  }
  const float yaw = at("ShopStage/Stand")->eulerAngles().y;
  touch->setAxisForFrame("Mouse X", 5);
  frames(1);
  // The drag turns the stand and not the camera: an axis value of 5 gives 30 degrees. deltaAngle
  // measures the shorter way round, so a turn across 360 still reads as 30, and abs leaves the
  // direction open.
  EXPECT_NEAR(std::abs(lp::deltaAngle(yaw, at("ShopStage/Stand")->eulerAngles().y)), 30, 0.01f);
}
