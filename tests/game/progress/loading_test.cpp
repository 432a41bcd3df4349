/*
 * Follows the loading screen frame by frame, checks the arithmetic of its progress display, and
 * covers the difficulty choice that leads into it. The scene tests store prefs, open a scene and
 * step frames, while the arithmetic test builds a lone script with a text and an image and feeds
 * it exact values. The difficulty has two sources: the stored "clowns" value, and a live
 * selectmode instance that takes precedence for as long as it exists.
 */
#include "FrontEndWorld.h"

#include "game/progress/LoadingBarScript.h"
#include "game/progress/selectmode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>
#include <vector>

using namespace progresstest;

namespace {

class LoadingScreen : public FrontEnd {};

} // namespace

TEST_F(LoadingScreen, barAndTextFollowTheLoadUntilTheLevelReplacesTheScreen) {
  prefs().setInt("key", 7);
  size_t mark = lp::Log::mark();
  open("Loading");
  lp::Text* percent = get<lp::Text>("Canvas/Percent");
  lp::Image* bar = get<lp::Image>("Canvas/BarBack/BarFill");
  ASSERT_TRUE(percent && bar);

  // What each frame leaves on screen while the loading screen is up.
  std::vector<std::pair<std::string, float>> shown;
  std::string level;
  // Ten frames are a ceiling, so a load that never completes ends in a failed check instead of an
  // endless loop.
  for (int i = 0; i < 10 && scene() == "Loading"; ++i) {
    frames(1);
    // The frame may have replaced the scene, and percent and bar belong to the old one, so they
    // must not be read after that.
    if (scene() != "Loading") break;
    shown.emplace_back(percent->text, bar->fillAmount());
    level = get<lp::Text>("Canvas/Level")->text;
  }
  EXPECT_EQ(scene(), "Gameplay");
  EXPECT_TRUE(lp::Log::containsSince(mark, "Pro :0"));
  EXPECT_EQ(level, "Level 7");
  // The first frame waits; the load starts in the second and reads the file in the third.
  const std::vector<std::pair<std::string, float>> expected{{"0%", 0.0f}, {"0%", 0.0f}, {"30%", 0.9f}};
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, expected[i].first) << i;
    EXPECT_NEAR(shown[i].second, expected[i].second, 1e-5f) << i;
  }
}

TEST(LoadingProgress, textCountsWholePercentAndTheBarIsFullAtAThird) {
  lp::World world;
  auto* loader = world.createObject("Loader")->addBehaviour<game::LoadingBarScript>();
  lp::SceneObject* ui = world.createObject("Ui");
  loader->m_Text = ui->addBehaviour<lp::Text>();
  loader->loadingbar = ui->addBehaviour<lp::Image>();
  struct Case {
    float progress;
    const char* text;
    float fill;
  };
  // The text drops the fraction of a percent, and the fill is three times the progress, held at 1.
  // So 0.1 gives "10%" and 0.3, while 0.339 gives "33%" and 1.017, shown as 1.
  const Case cases[] = {{0, "0%", 0},         {0.1f, "10%", 0.3f},  {0.339f, "33%", 1.0f},
                        {0.34f, "34%", 1.0f}, {0.45f, "45%", 1.0f}, {0.999f, "99%", 1.0f},
                        {1, "100%", 1.0f}};
  for (const Case& c : cases) {
    loader->showProgress(c.progress);
    EXPECT_EQ(loader->m_Text->text, c.text) << c.progress;
    EXPECT_NEAR(loader->loadingbar->fillAmount(), c.fill, 0.01f) << c.progress;
  }
}

TEST_F(LoadingScreen, aSceneMissingFromTheBuildStaysOnTheLoadingScreenWithALogLine) {
  open("Loading");
  // Changed before any frame runs, because the load picks up the name only once the frames begin.
  get<game::LoadingBarScript>("Loader")->SceneName = "NoSuchLevel";
  size_t mark = lp::Log::mark();
  // A load that works leaves the screen in the fourth frame, so after five a screen that is still
  // up means the load was refused.
  frames(5);
  EXPECT_EQ(scene(), "Loading");
  EXPECT_TRUE(lp::Log::containsSince(mark, "NoSuchLevel"));
}

// ---- the difficulty ---------------------------------------------------------------------------------------

TEST_F(LoadingScreen, choosingADifficultyStoresItBeforeTheLoadingScreenStarts) {
  const std::pair<const char*, int> choices[] = {{"Easy", 2}, {"Medium", 3}, {"Difficult", 4}};
  for (auto [name, speed] : choices) {
    prefs().setInt("openlevel", 3);
    open("levelselecion");
    frames(1);
    press("LevelSelection/Canvas/Difficulty/" + std::string(name));
    // Read before the next frame brings the loading screen, so the choice is known to be stored by
    // the time that screen starts.
    EXPECT_EQ(prefs().getInt("clowns"), speed) << name;
    EXPECT_EQ(game::selectmode::currentSpeed(prefs()), speed) << name;
    frames(1);
    EXPECT_EQ(scene(), "Loading") << name;
  }
}

TEST_F(LoadingScreen, aLevelReadsTheStoredDifficultyOnceTheChoiceHasGone) {
  // Never chosen, screen never shown: 0, as a missing key reads.
  EXPECT_EQ(game::selectmode::currentSpeed(prefs()), 0);

  prefs().setInt("clowns", 4);
  open("levelselecion");
  frames(1);
  EXPECT_EQ(game::selectmode::currentSpeed(prefs()), 4);
  // From here the live value is 3 and the stored one 4, which lets the checks below tell which of
  // the two was read.
  game::selectmode::setSharedSpeed(3); // a level mirrors its reading into the live selection
  EXPECT_EQ(game::selectmode::currentSpeed(prefs()), 3);

  open("Gameplay");
  frames(1);
  // Leaving the selection scene takes the live instance with it, so the reading falls back to the
  // stored 4. The call with 2 must not alter that value.
  EXPECT_EQ(game::selectmode::instance.get(), nullptr);
  game::selectmode::setSharedSpeed(2); // nobody to hold it: harmless
  EXPECT_EQ(game::selectmode::currentSpeed(prefs()), 4);
}
