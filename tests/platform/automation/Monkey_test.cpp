// The monkey: random play from what is on screen, the same for the same seed, and what counts as stuck.
#include "AutomationTestKit.h"

#include "platform/automation/Monkey.h"

#include <gmock/gmock.h>

namespace autotest {
namespace {

using ::testing::HasSubstr;

class MonkeyTest : public ScriptTest {
protected:
  /// Two buttons side by side.
  void buildButtons() {
    UiBuilder ui(world);
    for (int i = 0; i < 2; ++i)
      ui.button(ui.canvas, "B" + std::to_string(i), "Go", {i ? 300.0f : -300.0f, 0});
  }
  /// Plays `seconds` of monkey input; the frames run.
  int playMonkey(lp::Monkey& monkey, double seconds) {
    int frames = 0;
    for (; frames < seconds / kDt && monkey.stuck().empty(); ++frames) {
      monkey.beforeFrame(world, kDt);
      world.frame(kDt);
    }
    return frames;
  }
};

// Clicks on two buttons in a world of its own after `seconds` of monkey play with `seed`; the last is the
// number of actions.
std::vector<uint64_t> playTwoButtons(uint64_t seed, double seconds) {
  lp::World world;
  lp::installUi(world);
  std::vector<uint64_t> out(3, 0);
  UiBuilder ui(world);
  for (int i = 0; i < 2; ++i)
    ui.button(ui.canvas, "B" + std::to_string(i), "Go", {i ? 300.0f : -300.0f, 0})->onClick.add([&out, i] {
      out[static_cast<size_t>(i)]++;
    });
  lp::Monkey monkey(seed);
  for (int f = 0; f < seconds * 60; ++f) {
    monkey.beforeFrame(world, 1.0f / 60.0f);
    world.frame(1.0f / 60.0f);
  }
  EXPECT_TRUE(monkey.stuck().empty()) << monkey.stuck();
  out[2] = monkey.actions();
  return out;
}

TEST_F(MonkeyTest, ItTapsWhatIsOnScreenTheSameWayForTheSameSeed) {
  std::vector<uint64_t> first = playTwoButtons(42, 30);
  EXPECT_GT(first[0], 0u);
  EXPECT_GT(first[1], 0u);
  EXPECT_EQ(playTwoButtons(42, 30), first);
  EXPECT_NE(playTwoButtons(43, 30), first) << "another seed plays otherwise";
}

TEST_F(MonkeyTest, AFailedLoadOrALoadingScreenThatStaysIsStuck) {
  addScenes(
      {{"Menu", [&](lp::World&) { buildButtons(); }}, {"Loading", [&](lp::World&) { buildButtons(); }}});
  ASSERT_TRUE(world.loadSceneNow("Loading"));
  lp::Monkey waiting(1);
  waiting.loadingScene = "Loading";
  playMonkey(waiting, 40);
  EXPECT_THAT(waiting.stuck(), HasSubstr("the loading screen has been up for 30 s"));

  ASSERT_TRUE(world.loadSceneNow("Menu"));
  lp::Monkey failed(1);
  world.loadScene("Level"); // not in the list
  playMonkey(failed, 1);
  EXPECT_THAT(failed.stuck(),
              HasSubstr("a scene failed to load: scene \"Level\" is not in the build's scene list"));
}

TEST_F(MonkeyTest, AScreenWithNothingToTouchForAMinuteIsStuck) {
  addScenes({{"Cutscene", [&](lp::World& w) { UiBuilder ui(w); }}});
  ASSERT_TRUE(world.loadSceneNow("Cutscene"));
  lp::Monkey monkey(3);
  int frames = playMonkey(monkey, 70);
  EXPECT_THAT(monkey.stuck(), HasSubstr("nothing on screen in Cutscene could be touched for 60 s"));
  EXPECT_GT(frames, 60 * 60);
}

} // namespace
} // namespace autotest
