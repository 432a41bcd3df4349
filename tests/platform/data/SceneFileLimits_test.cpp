// What a runaway content file costs: nesting counted through chains of template files, the size a load
// may expand to, and the price of a near-miss suggestion for an absurd type name.
#include "SceneTestSupport.h"

#include "platform/data/BuildList.h"
#include "tests/support/TempContent.h"

#include <gmock/gmock.h>

#include <fstream>

namespace lp::test {
namespace {

using ::testing::HasSubstr;

class SceneFileLimits : public SceneFileTest {
protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    setContentRoot(m_content.dir().string());
  }
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((m_content.dir() / relative).parent_path());
    std::ofstream(m_content.dir() / relative) << text;
  }
  /// Template c<i> holds one instance of c<i+1>, up to c<count-1>, a plain object.
  void writeChain(int count) const {
    for (int i = 0; i < count; ++i) {
      std::string next =
          i + 1 < count ? R"("children": [{"template": "c)" + std::to_string(i + 1) + R"("}])" : "";
      write("templates/c" + std::to_string(i) + ".json",
            R"({"name": "C)" + std::to_string(i) + "\"" + (next.empty() ? "" : ", " + next) + "}");
    }
  }
  /// `name` nested `depth` objects deep, the innermost holding `inner`.
  static std::string nested(int depth, const std::string& inner) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += R"({"name": "N", "children": [)";
      close += "]}";
    }
    return open + inner + close;
  }

  TempContent m_content;
};

TEST_F(SceneFileLimits, AChainOfTemplateFilesStopsAtTheNestingLimitAndNamesTheChain) {
  // Far past where the reader's recursion used to exhaust the stack.
  writeChain(3000);
  std::string errors = errorsOf(R"({"objects": [{"template": "c0"}]})");
  EXPECT_THAT(errors,
              HasSubstr("objects nest deeper than 200 (in scenes/T.json -> templates/c0.json -> "
                        "templates/c1.json -> templates/c2.json -> (193 more) -> templates/c196.json"));
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 0) << "one error, not one per file:\n" << errors;

  // A chain within the limit loads, every level of it.
  writeChain(150);
  SceneFileSource fresh;
  std::vector<std::string> list;
  EXPECT_TRUE(fresh.prepareText("scenes/T.json", R"({"objects": [{"template": "c0"}]})", list))
      << list.front();
}

TEST_F(SceneFileLimits, NestingCountsAcrossFilesWhetherTheTemplateWasReadBeforeOrNot) {
  write("templates/deep.json", nested(120, R"({"name": "Leaf"})"));
  const std::string scene = R"({"objects": [)" + nested(100, R"({"template": "deep"})") + "]}";
  // Read for the first time from inside the scene: the count runs on into the template.
  EXPECT_THAT(errorsOf(scene), HasSubstr("objects nest deeper than 200"));

  // Read and kept first on its own, then placed deep: its measured depth counts from where it sits.
  SceneFileSource source;
  std::vector<std::string> errors;
  ASSERT_TRUE(source.prepareTemplate("deep", errors)) << errors.front();
  EXPECT_FALSE(source.prepareText("scenes/T.json", scene, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("objects nest deeper than 200 through template \"deep\""));

  errors.clear();
  EXPECT_TRUE(source.prepareText("scenes/T.json",
                                 R"({"objects": [)" + nested(70, R"({"template": "deep"})") + "]}", errors))
      << errors.front();
}

TEST_F(SceneFileLimits, TenCopiesOfTheNextTemplateEightFilesDeepStopAtTheSizeLimit) {
  for (int level = 0; level < 8; ++level) {
    std::string children;
    for (int k = 0; k < 10 && level < 7; ++k)
      children += std::string(k ? ", " : "") + R"({"template": "w)" + std::to_string(level + 1) + "\"}";
    write("templates/w" + std::to_string(level) + ".json",
          R"({"name": "W", "components": [{"type": "TestLabel"}], "children": [)" + children + "]}");
  }
  std::string errors = errorsOf(R"({"objects": [{"template": "w0"}]})");
  EXPECT_THAT(errors,
              HasSubstr("the scene expands to more than 500000 objects, components and references (in "
                        "scenes/T.json -> templates/w0.json -> templates/w1.json"));
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 0) << errors;
}

TEST_F(SceneFileLimits, ManyComponentsOnOneObjectLoadAndBuild) {
  std::string components;
  for (int i = 0; i < 20000; ++i)
    components += std::string(i ? ", " : "") + R"({"type": "TestLabel", "text": "x"})";
  World world;
  ASSERT_EQ(load(world, R"({"objects": [{"name": "Crowd", "components": [)" + components + "]}]}"), "");
  EXPECT_EQ(world.find("Crowd")->behaviours().size(), 20000u);
}

TEST_F(SceneFileLimits, AHugeUnknownTypeNameIsReportedShortWithoutASuggestion) {
  std::string name(100000, 'Q');
  std::string errors =
      errorsOf(R"({"objects": [{"name": "A", "components": [{"type": ")" + name + R"("}]}]})");
  EXPECT_THAT(errors, HasSubstr("unknown component type \"" + std::string(40, 'Q') + "...\""));
  EXPECT_THAT(errors, ::testing::Not(HasSubstr("did you mean")));
  // A near miss still gets its suggestion.
  EXPECT_THAT(errorsOf(R"({"objects": [{"name": "A", "components": [{"type": "TestLabl"}]}]})"),
              HasSubstr("(did you mean \"TestLabel\"?)"));
}

TEST_F(SceneFileLimits, AFolderWhereAFileShouldBeIsSaidToBeAFolder) {
  std::filesystem::create_directories(m_content.dir() / "scenes" / "Level.json");
  SceneFileSource source;
  std::vector<std::string> errors;
  EXPECT_FALSE(source.prepareScene("scenes/Level.json", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"scenes/Level.json: is a folder, not a file"});
}

TEST(BuildListLimits, AnEmptySceneListIsRefusedAsTheGameWouldRefuseIt) {
  std::vector<SceneEntry> scenes;
  std::vector<std::string> errors;
  EXPECT_FALSE(parseBuildList("scenes/scenes.json", R"({"scenes": []})", scenes, errors));
  EXPECT_EQ(errors, std::vector<std::string>{
                        "scenes/scenes.json: scenes: the list is empty; it needs the boot scene first"});
}

} // namespace
} // namespace lp::test
