// The game's window as the program drives it: one world frame per call with the hook before it, no
// frames while the window is hidden or unfocused (and no leap in time after), the frame cap, and the
// screenshot of the last frame.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"
#include "tests/support/RecordingPrefs.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShippedWorld.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/data/SceneFile.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/sdl/GameWindow.h"
#include "platform/ui/Ui.h"

#include <chrono>
#include <filesystem>
#include <thread>

using namespace lp;
using namespace lp::testing;

namespace {

std::unique_ptr<GameWindow> openWindow(World& w, float fixedDt, bool pauseOnFocusLoss = true) {
  GameWindowConfig c;
  c.window.width = 320;
  c.window.height = 180;
  c.window.vsync = false;
  c.sound = false;
  c.fixedDeltaTime = fixedDt;
  c.pauseOnFocusLoss = pauseOnFocusLoss;
  std::string why;
  auto g = GameWindow::open(w, c, why);
  EXPECT_TRUE(g) << why;
  return g;
}

} // namespace

TEST(GameWindow, runsOneFrameACallAfterTheHookAndStopsWhenTheHookSaysSo) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  w.createObject("Camera")->addBehaviour<Camera>()->background = {1, 0.5f, 0, 1};
  auto g = openWindow(w, 0.02f);
  ASSERT_TRUE(g);
  std::vector<uint64_t> seen;
  auto hook = [&](World& world) {
    seen.push_back(world.time().frameCount);
    return seen.size() < 3;
  };
  EXPECT_TRUE(g->frame(hook));
  EXPECT_TRUE(g->frame(hook));
  EXPECT_FALSE(g->frame(hook)); // the third call's hook ends the run before its frame
  EXPECT_EQ(seen, (std::vector<uint64_t>{0, 1, 2}));
  EXPECT_EQ(g->framesRun(), 2u);
  EXPECT_NEAR(w.time().time, 0.04, 1e-6); // exactly the fixed steps

  lp::test::ScratchFolder folder("lp_window");
  std::string file = folder.file("shot.png");
  ASSERT_TRUE(g->saveScreenshot(file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);

  w.requestQuit();
  EXPECT_FALSE(g->frame());
}

TEST(GameWindow, aSceneThatHasJustArrivedIsFirstDrawnOnceItHasStarted) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  std::string error;
  ASSERT_TRUE(test::installShippedWorld(w, &error)) << error;
  auto g = openWindow(w, 1.0f / 60.0f, false);
  ASSERT_TRUE(g);
  ASSERT_TRUE(w.loadSceneNow(w.buildList().front().name, &error)) << error;
  // One world frame and its drawing (a call may return early while the frame cap holds it back).
  auto step = [&] {
    const uint64_t before = g->framesRun();
    while (g->framesRun() == before) ASSERT_TRUE(g->frame());
  };
  for (int i = 0; i < 600 && w.activeSceneName() != "Menu"; ++i) step();
  ASSERT_EQ(w.activeSceneName(), "Menu");
  for (int i = 0; i < 30; ++i) step();
  PixelImage menu, now;
  ASSERT_TRUE(g->renderer().readFrame(menu));

  // The level selection arrives at the end of a frame; its grid is laid out when it starts.
  w.loadScene("levelselecion");
  step();
  ASSERT_EQ(w.activeSceneName(), "levelselecion");
  ASSERT_TRUE(w.sceneSwitchedThisFrame());
  ASSERT_TRUE(g->renderer().readFrame(now));
  EXPECT_EQ(now.rgba, menu.rgba) << "the frame of the switch keeps the menu's picture";
  step();
  ASSERT_TRUE(g->renderer().readFrame(now));
  EXPECT_NE(now.rgba, menu.rgba) << "the level selection's first started frame is drawn";
}

TEST(GameWindow, aHiddenOrUnfocusedWindowStopsTheClockWithoutALeapAfter) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  auto g = openWindow(w, 0); // real time
  ASSERT_TRUE(g);
  g->frame();
  uint64_t frames = w.time().frameCount;
  g->visibilityChanged(false);
  EXPECT_TRUE(g->paused());
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_TRUE(g->frame()); // still running, only not playing
  EXPECT_EQ(w.time().frameCount, frames);
  g->visibilityChanged(true);
  EXPECT_FALSE(g->paused());
  g->frame();
  EXPECT_EQ(w.time().frameCount, frames + 1);
  EXPECT_LT(w.time().unscaledDeltaTime, 0.2f); // not the quarter second it was hidden

  g->focusChanged(false);
  EXPECT_TRUE(g->paused());
  g->frame();
  EXPECT_EQ(w.time().frameCount, frames + 1);
  g->focusChanged(true);
  EXPECT_FALSE(g->paused());

  auto scripted = openWindow(w, 1.0f / 60, false); // a script's window keeps playing without the focus
  ASSERT_TRUE(scripted);
  scripted->focusChanged(false);
  EXPECT_FALSE(scripted->paused());
}

// A window that loses the focus or goes out of sight may never come back: what waits to be saved is saved.
TEST(GameWindow, losingTheFocusOrGoingOutOfSightSavesWhatWaits) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  auto record = test::recordSaves(w);
  auto g = openWindow(w, 1.0f / 60);
  ASSERT_TRUE(g);
  w.prefs().setInt("Coins", 1);
  g->frame();
  w.prefs().setInt("Coins", 2);
  g->frame(); // too soon after the last save for the frame loop
  ASSERT_EQ(record->lastInt("Coins"), 1);
  g->focusChanged(false);
  EXPECT_EQ(record->lastInt("Coins"), 2);
  g->focusChanged(true);

  w.prefs().setInt("Coins", 3);
  g->visibilityChanged(false);
  EXPECT_EQ(record->lastInt("Coins"), 3);
}

TEST(GameWindow, theFrameCapHoldsFramesBackToTheTargetRate) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  auto g = openWindow(w, 1.0f / 60);
  ASSERT_TRUE(g);
  w.time().targetFrameRate = 20;
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
    g->frame();
    g->waitForNextFrame();
  }
  // However slow the machine, never more than the cap allows (half a second at 20 a second, plus one).
  EXPECT_LE(g->framesRun(), 12u);
  EXPECT_GE(g->framesRun(), 1u);
}

#endif // LP_NO_WINDOW
