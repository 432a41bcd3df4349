// The scene validator's checks over whole content folders.
#include "SceneTestSupport.h"

#include "platform/data/ContentCheck.h"

namespace lp::test {
namespace {

// Passes lists of content-relative paths to checkContentFiles and compares the whole returned
// vector, so the wording, the number and the order of the lines are all fixed by these tests. The
// broken-folder test switches the content root first; the others keep the one the fixture set up.
class ContentCheck : public SceneFileTest {};

TEST_F(ContentCheck, AGoodFolderHasNoErrors) {
  EXPECT_EQ(checkContentFiles({"scenes/Boot.json", "scenes/Level.json", "scenes/scenes.json",
                               "templates/gauge.json", "templates/hud.json", "templates/popup.json"}),
            std::vector<std::string>{});
}

TEST_F(ContentCheck, ABrokenFolderGivesOneLinePerMistakeEachOnce) {
  setContentRoot(fixtureContent("broken"));
  // The lines do not follow the order of the arguments: the badge template comes before the menu
  // that uses it. A cycle is reported in the file that closes it, so starting from loopA the error
  // belongs to loopB.json, and starting from loopB to loopA.json.
  std::vector<std::string> lines =
      checkContentFiles({"levels/Street.json", "scenes/Menu.json", "scenes/scenes.json",
                         "templates/badge.json", "templates/loopA.json", "templates/loopB.json"});
  // The badge template's mistake shows once, though two objects of the menu use it.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "levels/Street.json: malformed JSON at line 3, column 1: syntax error while parsing object "
                "- unexpected ']'; expected '}'",
                R"(templates/badge.json: Badge: TestLabel.txt: unknown field (did you mean "text"?))",
                R"(scenes/Menu.json: Canvas/Play: TestDoor.opened: expected bool, got string "yes")",
                R"(scenes/scenes.json: scenes[1]: scene "Gone": no file scenes/Gone.json)",
                "templates/loopB.json: B/children[0]: template cycle: loopA -> loopB -> loopA",
                "templates/loopA.json: A/children[0]: template cycle: loopB -> loopA -> loopB",
            }));
}

TEST_F(ContentCheck, ScenesWithoutASceneListAreAnError) {
  // What counts is the list of files passed in, as no scenes/scenes.json is among them.
  EXPECT_EQ(checkContentFiles({"scenes/Boot.json"}),
            std::vector<std::string>{"scenes/scenes.json: missing: the build needs its scene list"});
  // Templates alone need no list.
  EXPECT_EQ(checkContentFiles({"templates/popup.json"}), std::vector<std::string>{});
}

} // namespace
} // namespace lp::test
