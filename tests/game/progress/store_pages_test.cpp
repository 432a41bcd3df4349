// The rate-us and more-games store pages: their addresses are settings of the build, a button is shown
// only when it has somewhere to go, and a rate-us popup with nowhere to send the player thanks them.
#include "FrontEndWorld.h"

#include "game/progress/StorePages.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/OpenAddress.h"
#include "tests/support/TempContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

/// A content folder whose settings file holds `json`, with the address opener recording what it gets.
struct Build {
  // Members are destroyed in reverse order, so the world goes before the folder it may read from.
  lp::test::TempContent content;
  lp::World world;
  std::vector<std::string> opened;

  // An empty `json` writes no file at all, which is how a test gets a build without settings. It
  // is not the same as an empty settings file.
  explicit Build(const std::string& json) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    // The stream is a temporary, so it closes at the end of this statement and the text is on disk
    // before anything reads it.
    if (!json.empty()) std::ofstream(content.dir() / "settings.json") << json;
    // The opener keeps `this`, so a Build must stay where it was constructed; a copy or move would
    // leave the opener recording into the old object.
    lp::setAddressOpener([this](const std::string& a) {
      opened.push_back(a);
      return true;
    });
  }
  // The opener is set globally and would outlive this object. The destructor body runs before the
  // members go, so `opened` still exists when the opener is cleared.
  ~Build() { lp::setAddressOpener({}); }

  lp::SceneObject* button(const std::string& name, std::string_view setting) {
    lp::SceneObject* o = world.createObject(name);
    o->addBehaviour<game::AddressButton>()->address = std::string(setting);
    return o;
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count. 2.3 s / 0.05 s may come out just under 46, and
    // plain truncation would then lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) world.frame(0.05f);
  }
};

const char* kRateOnly = R"({"rateUsAddress": "https://store.test/lifepath", "moreGamesAddress": ""})";

} // namespace

TEST(StorePages, aButtonShowsOnlyWhileItsAddressIsSetAndOpensThatAddress) {
  Build build(kRateOnly);
  lp::SceneObject* rate = build.button("Rate", game::kRateUsAddress);
  lp::SceneObject* more = build.button("More", game::kMoreGamesAddress);
  build.run(0.05f);
  EXPECT_TRUE(rate->activeSelf());
  EXPECT_FALSE(more->activeSelf()) << "an empty address hides its button";

  auto* holder = rate->get<game::AddressButton>();
  // Both calls go through the same holder, so the setting passed in decides the result, not the
  // button's own `address`. The single recorded entry shows that the refused call never reached
  // the opener.
  EXPECT_TRUE(game::openStorePage(*holder, game::kRateUsAddress));
  EXPECT_FALSE(game::openStorePage(*holder, game::kMoreGamesAddress));
  EXPECT_EQ(build.opened, std::vector<std::string>{"https://store.test/lifepath"});
}

TEST(StorePages, aMissingOrBrokenSettingsFileReadsAsNoAddressAndSaysSo) {
  // Three ways to have no usable address: no file, a number where text is expected, and text that
  // is not JSON.
  for (const char* json : {"", "{\"rateUsAddress\": 5}", "{not json"}) {
    SCOPED_TRACE(json);
    Build build(json);
    const size_t mark = lp::Log::mark();
    lp::SceneObject* rate = build.button("Rate", game::kRateUsAddress);
    build.run(0.05f);
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_TRUE(lp::Log::containsSince(mark, "settings.json"));
    EXPECT_TRUE(build.opened.empty());
  }
}

TEST(StorePages, withoutAnAddressTheRateUsPopupThanksThePlayerAndClosesEachTimeItOpens) {
  Build build(R"({"rateUsAddress": ""})");
  lp::SceneObject* popup = build.world.createObject("RateUsPopup");
  // Closed before the behaviour is added, so its fields are filled in before the first opening.
  popup->setActive(false);
  lp::SceneObject* question = build.world.createObject("Question", popup);
  lp::SceneObject* thanks = build.world.createObject("Thanks", popup);
  thanks->setActive(false);
  auto* behaviour = popup->addBehaviour<game::RateUsThanks>();
  behaviour->ask = {question};
  behaviour->thanks = thanks;
  behaviour->closeAfter = 2.5f;

  // Only the popup is reopened, so the second round also needs the timer to start afresh. Each
  // round checks at 2.4 s and 2.6 s, either side of the 2.5 s limit.
  for (int time = 0; time < 2; ++time) {
    popup->setActive(true);
    build.run(0.1f);
    EXPECT_TRUE(thanks->activeInHierarchy());
    EXPECT_FALSE(question->activeSelf());
    build.run(2.3f);
    EXPECT_TRUE(popup->activeSelf()) << "long enough to read";
    build.run(0.2f);
    EXPECT_FALSE(popup->activeSelf());
  }
}

TEST(StorePages, withAnAddressTheRateUsPopupAsksAndStaysUntilAnswered) {
  Build build(kRateOnly);
  lp::SceneObject* popup = build.world.createObject("RateUsPopup");
  lp::SceneObject* question = build.world.createObject("Question", popup);
  lp::SceneObject* thanks = build.world.createObject("Thanks", popup);
  auto* behaviour = popup->addBehaviour<game::RateUsThanks>();
  behaviour->ask = {question};
  behaviour->thanks = thanks;
  popup->setActive(false);
  popup->setActive(true);
  build.run(5);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(question->activeSelf());
  // The test leaves this panel switched on, so the behaviour itself must have hidden it.
  EXPECT_FALSE(thanks->activeSelf());
}

// The shipped build has no store pages yet: the menu shows no button that would lead nowhere.
using ShippedMenu = progresstest::FrontEnd;

TEST_F(ShippedMenu, theShippedMenuHidesTheStoreButtonsWhileTheBuildHasNoAddresses) {
  ASSERT_TRUE(game::storeAddress(game::kRateUsAddress).empty());
  ASSERT_TRUE(game::storeAddress(game::kMoreGamesAddress).empty());
  open("Menu");
  frames(2);
  EXPECT_FALSE(activeAt("Canvas/LeftPanel/RateUs"));
  EXPECT_FALSE(activeAt("Canvas/LeftPanel/MoreGames"));
  EXPECT_FALSE(activeAt("Canvas/RateusPopup/Card/Rate"));
  // Guards the three checks above, which would also pass on a menu that failed to open.
  EXPECT_TRUE(activeAt("Canvas/LeftPanel/Levels"));
}
