// Conditions on what the player sees on screen: texts, the fill of bars and the colour of what is drawn.
#include "AutomationTestKit.h"

#include "platform/graphics/MeshRenderer.h"

namespace lp {
namespace {

using autotest::OnUpdate;
using autotest::ScriptTest;
using autotest::UiBuilder;

// Runs short scripts against a scene built in code and compares the runner's failure text word for
// word, so the wording a script author reads is pinned down along with the pass or fail result.
// Two of the tests loop over a table with one script line per row; the rows share one scene, so a
// row must not change it for those after it. The last test lets a bar grow frame by frame while
// the script waits for its fill.
struct ScreenCase {
  const char* line;
  const char* failure; // "" when it holds
};

TEST_F(ScriptTest, TextAndFillChecksReadWhatThePlayerSees) {
  UiBuilder ui(world);
  // The colour tags are markup, not text on screen: the check compares with "10", and a script
  // line that spells out the tags has to fail.
  ui.text(ui.canvas, "Score", "<color=yellow>10</color>");
  ui.text(ui.canvas, "Title", "Level 3: the gym");
  ui.button(ui.canvas, "OK", "Continue");
  // 0.75 has an exact binary form, so the table can ask for == and expect < to fail without any
  // rounding getting in the way.
  ui.panel(ui.canvas, "Bar", {0, 400}, {600, 40})->setFillAmount(0.75f);
  ui.text(ui.canvas, "Hidden", "secret")->object().setActive(false);

  const ScreenCase cases[] = {
      {"expect text Canvas/Score \"10\"", ""},
      {"expect text Canvas/OK \"Continue\"", ""}, // a button reads as its label
      {"expect text-contains Canvas/Title \"the gym\"", ""},
      {"expect text Canvas/Hidden \"secret\"", ""},
      {"expect fill Canvas/Bar >= 0.75", ""},
      {"expect fill Canvas/Bar == 0.75", ""},
      {"expect fill Canvas/Bar > 0.5", ""},
      {"expect text Canvas/Score \"<color=yellow>10</color>\"",
       "expected Canvas/Score to read \"<color=yellow>10</color>\" but it reads \"10\""},
      {"expect text Canvas/Score \"11\"", "expected Canvas/Score to read \"11\" but it reads \"10\""},
      {"expect text-contains Canvas/Title \"pool\"",
       "expected Canvas/Title to contain \"pool\" but it reads \"Level 3: the gym\""},
      {"expect text Canvas/Bar \"x\"", "expected Canvas/Bar to read \"x\" but it has no text"},
      {"expect text Canvas/Gone \"x\"",
       "expected Canvas/Gone to read \"x\" but no object has the path Canvas/Gone"},
      {"expect fill Canvas/Bar < 0.75", "expected the fill of Canvas/Bar < 0.75 but it is 0.75"},
      {"expect fill Canvas/Score == 1", "expected the fill of Canvas/Score == 1 but it has no image"},
  };
  for (const ScreenCase& c : cases) {
    ScriptRunner r = runner(c.line);
    play(r);
    // An empty expectation means the script passed, and failure() must then be empty too.
    // Otherwise the row holds only the message, and the script name and line number are put in
    // front of it here.
    EXPECT_EQ(r.failure(), *c.failure ? std::string("t.txt:1: ") + c.failure : "") << c.line;
  }
}

TEST_F(ScriptTest, ColorChecksReadTheFirstMeshRendererToTheBitsOfAChannel) {
  SceneObject* body = world.createObject("Body");
  // Channels are rounded to the nearest of 255 steps: 0.031 * 255 = 7.9 counts as 8, which is the
  // 08 in #9d0208. Cutting off the fraction would give 7 and fail the first row.
  world.createObject("Shirt", body)->addBehaviour<MeshRenderer>()->color = {0.616f, 0.008f, 0.031f, 1};
  world.createObject("Sleeve", body);
  const ScreenCase cases[] = {
      {"expect color Body/Shirt #9d0208", ""}, // 157, 2, 8 of 255
      {"expect color Body/Shirt #9d0208ff", ""},
      {"expect color Body/Shirt #9d0209", "expected Body/Shirt to be drawn in #9d0209 but it is #9d0208ff"},
      {"expect color Body/Shirt red", "expected Body/Shirt to be drawn in red but it is #9d0208ff"},
      {"expect color Body/Sleeve #9d0208",
       "expected Body/Sleeve to be drawn in #9d0208 but it has no mesh renderer"},
      {"expect color Body/Hat #9d0208",
       "expected Body/Hat to be drawn in #9d0208 but no object has the path Body/Hat"},
  };
  for (const ScreenCase& c : cases) {
    ScriptRunner r = runner(c.line);
    play(r);
    EXPECT_EQ(r.failure(), *c.failure ? std::string("t.txt:1: ") + c.failure : "") << c.line;
  }
}

TEST_F(ScriptTest, UntilFillWaitsForABarFilledInFrameSizedSteps) {
  UiBuilder ui(world);
  Image* bar = ui.panel(ui.canvas, "Bar", {0, 0}, {600, 40});
  bar->setFillAmount(0);
  // Adds one step per frame, so the fill passes 0.5 on the fifth frame. The expect line after the
  // wait runs without a further frame, or it would read 0.6.
  onUpdate([bar](OnUpdate&) { bar->setFillAmount(bar->fillAmount() + 0.1f); });
  ScriptRunner r = runner("until fill Canvas/Bar >= 0.5 2\nexpect fill Canvas/Bar == 0.5");
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(r.framesRun(), 5u) << "five steps of 0.1 compare equal to the 0.5 the script wrote";
}

} // namespace
} // namespace lp
