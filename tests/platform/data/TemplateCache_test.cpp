// Checked templates are shared by every world of the process: an unchanged file is read once, an edited
// one (or one whose inner template was edited) is read again, a broken one reports its errors on every
// load, and worlds built from one shared template own separate objects.
#include "SceneTestSupport.h"

#include "tests/support/TempContent.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace lp::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class TemplateCacheTest : public SceneFileTest {
protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    setContentRoot(m_content.dir().string());
    write("templates/sign.json", sign("Open"));
    write("templates/board.json", R"({"name": "Board", "children": [{"template": "sign", "id": "sign"}]})");
  }
  void write(const std::string& relative, const std::string& text) const {
    fs::create_directories((m_content.dir() / relative).parent_path());
    std::ofstream(m_content.dir() / relative) << text;
  }
  // Files written long ago are judged by their time and size, as a shipped content folder is.
  void age(const std::string& relative, std::chrono::hours by = std::chrono::hours(1)) const {
    fs::last_write_time(m_content.dir() / relative, fs::file_time_type::clock::now() - by);
  }
  static std::string sign(const std::string& text) {
    return R"({"name": "Sign", "components": [{"type": "TestLabel", "text": ")" + text + R"("}]})";
  }
  /// The checked template `name` as a fresh source (another world's) reads it.
  static std::shared_ptr<const void> readTemplate(const std::string& name) {
    SceneFileSource source;
    std::vector<std::string> errors;
    auto prepared = source.prepareTemplate(name, errors);
    EXPECT_TRUE(errors.empty()) << join(errors);
    return prepared;
  }
  /// The sign's text in a new world built from a scene holding one board.
  std::string signInNewWorld() {
    World world;
    EXPECT_EQ(load(world, R"({"objects": [{"template": "board"}]})"), "");
    TestLabel* label = at<TestLabel>(world, "Board/Sign");
    return label ? label->text : "";
  }

  TempContent m_content;
};

TEST_F(TemplateCacheTest, AnUnchangedTemplateIsReadOnceAndAnEditedOneAgain) {
  for (bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "files written long ago" : "files written just now");
    SceneFileSource::clearTemplateCache();
    write("templates/sign.json", sign("Open"));
    if (settled) age("templates/sign.json"), age("templates/board.json");
    auto board = readTemplate("board");
    auto signFile = readTemplate("sign");
    EXPECT_EQ(readTemplate("board"), board) << "a second world shares the first one's";
    EXPECT_EQ(signInNewWorld(), "Open");

    // Touched without a change: still the same bytes, still shared.
    if (settled) age("templates/sign.json", std::chrono::hours(2));
    EXPECT_EQ(readTemplate("sign"), signFile);
    EXPECT_EQ(readTemplate("board"), board);

    // Only the inner template changes; the board copied the old sign in, so it is read again too.
    write("templates/sign.json", sign("Closed"));
    if (settled) age("templates/sign.json", std::chrono::hours(3));
    EXPECT_NE(readTemplate("sign"), signFile);
    EXPECT_NE(readTemplate("board"), board);
    EXPECT_EQ(signInNewWorld(), "Closed");
  }
}

TEST_F(TemplateCacheTest, OneWorldLoadingItsSceneAgainSeesTheEdit) {
  write("scenes/Shop.json", R"({"objects": [{"template": "board"}]})");
  write("scenes/scenes.json", R"({"scenes": [{"name": "Shop", "file": "scenes/Shop.json"}]})");
  World world;
  ASSERT_TRUE(installSceneFiles(world));
  std::string error;
  ASSERT_TRUE(world.loadSceneNow("Shop", &error)) << error;
  EXPECT_EQ(at<TestLabel>(world, "Board/Sign")->text, "Open");

  write("templates/sign.json", sign("Back soon"));
  ASSERT_TRUE(world.loadSceneNow("Shop", &error)) << error;
  EXPECT_EQ(at<TestLabel>(world, "Board/Sign")->text, "Back soon");
  SceneObject* made = world.instantiate("sign");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->get<TestLabel>()->text, "Back soon");
}

TEST_F(TemplateCacheTest, ABrokenTemplateReportsItsErrorOnEveryLoadThatUsesIt) {
  const std::string scene = R"({"objects": [{"template": "board", "name": "Front"}]})";
  const std::string expected = R"(templates/sign.json: Sign: TestLabel.text: expected string, got number 5)";
  // Good and shared first, then broken: the edit is seen and the error said, load after load.
  ASSERT_EQ(signInNewWorld(), "Open");
  write("templates/sign.json", R"({"name": "Sign", "components": [{"type": "TestLabel", "text": 5}]})");
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    EXPECT_EQ(errorsOf(scene), expected);
    SceneFileSource source;
    std::vector<std::string> errors;
    EXPECT_EQ(source.prepareTemplate("board", errors), nullptr);
    EXPECT_EQ(join(errors), expected);
    // The same world's run-time copy fails the same way, naming the file.
    World world;
    std::string error;
    EXPECT_EQ(useFiles(world).instantiate(world, "board", nullptr, error), nullptr);
    EXPECT_EQ(error, expected);
  }
  // Mended, it loads again.
  write("templates/sign.json", sign("Fixed"));
  EXPECT_EQ(signInNewWorld(), "Fixed");
}

TEST_F(TemplateCacheTest, WorldsBuiltFromOneSharedTemplateOwnTheirObjects) {
  const std::string scene = R"({"objects": [{"template": "board", "id": "b"},
    {"name": "Level", "components": [{"type": "TestLevel", "door": "#b/sign"}]}]})";
  World first, second;
  ASSERT_EQ(load(first, scene), "");
  // What the first world does to its copy stays in it.
  at<TestLabel>(first, "Board/Sign")->say("Sold out");
  first.find("Board")->setName("Shed");
  first.findIncludingInactive("Shed/Sign")->setLocalPosition({4, 5, 6});
  ASSERT_EQ(load(second, scene), "");
  EXPECT_EQ(at<TestLabel>(second, "Board/Sign")->text, "Open");
  EXPECT_EQ(second.find("Board/Sign")->localPosition(), Vec3(0, 0, 0));
  // Each world's references reach its own objects.
  EXPECT_EQ(at<TestLevel>(first, "Level")->door.get(), first.find("Shed/Sign"));
  EXPECT_EQ(at<TestLevel>(second, "Level")->door.get(), second.find("Board/Sign"));
  first.find("Shed")->destroy();
  first.frame(0.02f);
  EXPECT_EQ(at<TestLabel>(second, "Board/Sign")->text, "Open");
}

TEST_F(TemplateCacheTest, WorldsOnSeveralThreadsReadTheSameTemplates) {
  SceneFileSource::clearTemplateCache();
  constexpr int kThreads = 4;
  std::vector<std::shared_ptr<const void>> read(kThreads);
  std::vector<std::string> failures(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        for (int round = 0; round < 20; ++round) {
          SceneFileSource source;
          std::vector<std::string> errors;
          read[static_cast<size_t>(i)] = source.prepareTemplate("board", errors);
          if (!errors.empty()) failures[static_cast<size_t>(i)] = join(errors);
        }
      });
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(failures[static_cast<size_t>(i)], "");
    EXPECT_TRUE(read[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(signInNewWorld(), "Open");
}

} // namespace
} // namespace lp::test
