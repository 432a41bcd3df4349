// A scene that cannot load during play tells the player and leads back to the menu instead of leaving the
// loading screen up for good.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/LoadErrorNotice.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "tests/support/TempContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lp::test {
namespace {

using ::testing::HasSubstr;

// Each test gets its own content folder and world and starts with Loading as the active scene, the
// state a player is in when a level fails to load.
class LoadErrorTest : public ::testing::Test {
protected:
  // The order matters: the files are written before installSceneFiles runs, and the failure
  // handler is set before a test starts a load that fails.
  void SetUp() override {
    // The failures are expected, so their log output is silenced. The setting is static and
    // outlives the fixture, which is why TearDown turns it back.
    Log::setQuiet(true);
    write("scenes/scenes.json", R"({"scenes": [{"name": "Menu", "file": "scenes/Menu.json"},
                                                {"name": "Loading", "file": "scenes/Loading.json"},
                                                {"name": "Level", "file": "scenes/Level.json"}]})");
    write("scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
    write("scenes/Loading.json", R"({"objects": [{"name": "Bar"}]})");
    // A designer's typo deep in the level.
    write("scenes/Level.json", R"({"objects": [{"name": "Gate", "components": [{"type": "Buton"}]}]})");
    std::filesystem::create_directories(m_content.dir() / "templates");
    // The card is the game's real template, so the object paths used below must exist in it.
    // copy_file does not create folders, hence the line before.
    std::filesystem::copy_file(std::string(LP_CONTENT_DIR) + "/templates/load_error.json",
                               m_content.dir() / "templates/load_error.json");
    installUi(world);
    ASSERT_TRUE(installSceneFiles(world));
    world.setLoadFailureHandler(LoadErrorNotice::show);
    ASSERT_TRUE(world.loadSceneNow("Loading"));
  }
  void TearDown() override { Log::setQuiet(false); }

  // A file stream cannot create missing folders, so they are made first. The temporary stream
  // closes at the end of the statement, leaving the file complete for the next reader.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((m_content.dir() / relative).parent_path());
    std::ofstream(m_content.dir() / relative) << text;
  }
  SceneObject* card() const { return world.find("LoadError"); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
  }

  // Declared before the world so that it is destroyed after it.
  TempContent m_content;
  World world;
};

TEST_F(LoadErrorTest, ABrokenLevelLoadedInTheBackgroundShowsTheErrorAndAWayBackToTheMenu) {
  size_t mark = Log::mark();
  // The handle is kept because the error is read from it once the load has ended.
  std::shared_ptr<AsyncLoad> load = world.loadSceneAsync("Level");
  frames(5);
  ASSERT_TRUE(load->isDone());
  EXPECT_THAT(load->error(), HasSubstr("unknown component type \"Buton\""));
  EXPECT_TRUE(Log::containsSince(mark, "scenes/Level.json: Gate: unknown component type \"Buton\""));
  // Fatal on failure, since the next lines look inside the card and would dereference null.
  ASSERT_TRUE(card()) << "the player is told";
  // A failed load leaves the current scene in place, with the card on top.
  EXPECT_EQ(world.activeSceneName(), "Loading");
  Text* details = world.find("LoadError/Card/Details")->get<Text>();
  EXPECT_THAT(details->text, HasSubstr("scenes/Level.json: Gate: unknown component type"));

  world.find("LoadError/Card/Menu")->get<Button>()->press();
  frames(2);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_FALSE(card()) << "the card goes with the scene it covered";
}

TEST_F(LoadErrorTest, ALoadThatFailsAgainReplacesTheCardInsteadOfStackingAnother) {
  world.loadScene("Level");
  frames(1);
  world.loadScene("Nowhere"); // not in the build's list
  frames(1);
  int cards = 0;
  // Counts over the roots because a find by name would return one card even if two were stacked.
  for (SceneObject* root : world.roots()) cards += root->get<LoadErrorNotice>() != nullptr;
  EXPECT_EQ(cards, 1);
  // The card that is left must tell of the second failure, not the first.
  EXPECT_THAT(world.find("LoadError/Card/Details")->get<Text>()->text,
              HasSubstr("scene \"Nowhere\" is not in the build's scene list"));
}

} // namespace
} // namespace lp::test
