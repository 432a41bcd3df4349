// A session played in the window, at the real and uneven frame times a window has and with its input fed
// the way the window's event loop feeds it, replays headless to the same world.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"
#include "tests/platform/replay/ReplayKit.h"

#include "platform/sdl/GameWindow.h"
#include "platform/sdl/WindowInput.h"

#include <chrono>
#include <set>
#include <thread>

using namespace lp;

namespace {

// Real frame times: no fixed step, no frame cap beyond the machine's.
GameWindowConfig smallWindow() {
  GameWindowConfig c;
  c.window.width = 320;
  c.window.height = 180;
  c.window.vsync = false;
  c.sound = false;
  return c;
}

} // namespace

// The session is played in an inner block, so the window goes first, then the world, before the
// file is read back. The replay has only the recording to work from.
TEST(ReplayWindow, aWindowedSessionAtRealFrameTimesReplaysHeadlessToTheSameWorld) {
  LP_REQUIRE_DISPLAY(display);
  test::ScratchFolder folder("lp_replay_window");
  const std::string path = folder.file("window.replay");
  {
    World w;
    installUi(w);
    std::string error;
    // Recording starts before the fixture is built and the window opens, so both happen with the
    // recorder running.
    SessionRecorder* rec = SessionRecorder::start(w, path, "", "default", error);
    ASSERT_TRUE(rec) << error;
    replaytest::buildFixture(w);
    auto g = GameWindow::open(w, smallWindow(), error);
    ASSERT_TRUE(g) << error;
    WindowInput& in = g->input();
    for (int f = 0; f < 90; ++f) {
      // Input is fed before frame(), so a change at step f counts for that frame: "d" is held for
      // frames 5 to 39.
      if (f == 5) in.key("d", true);
      if (f == 40) in.key("d", false);
      if (f == 20) in.padButton(PadButton::South, true);
      if (f == 30) in.padButton(PadButton::South, false);
      if (f == 50 || f == 70) {
        // The press has a fractional x, 150.5 at frame 50, and a move follows in the same frame,
        // so a replay has to keep both the fraction and the order of events.
        in.mouseButton(0, true, {100.5f + static_cast<float>(f), 60});
        in.mouseMoved({130, 61});
      }
      if (f == 52 || f == 72) in.mouseButton(0, false, {131, 62});
      if (f == 60) in.fingerDown(7, {200, 90});
      if (f == 61) in.fingerUp(7, {201, 90});
      ASSERT_TRUE(g->frame());
      // Cycles through sleeps of at least 1, 2, 3 and 4 ms to make the frame times uneven.
      std::this_thread::sleep_for(std::chrono::milliseconds(1 + f % 4));
    }
    // Without this, a session in which the input moved nothing could match its replay and prove
    // little.
    ASSERT_GT(w.find("Walker")->position().x, 0.1f);
    ASSERT_TRUE(rec->finish());
  }
  RecordingParseResult parsed = readRecordingFile(path);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  std::set<float> times;
  for (const RecordedFrame& f : parsed.recording.frames) times.insert(f.dt);
  EXPECT_GT(times.size(), 10u) << "the window's frames should have taken uneven times";

  ReplayVerdict v = replaytest::replayFixture(parsed.recording);
  EXPECT_TRUE(v.matches) << v.summary();
  EXPECT_EQ(v.frames, 90u);
}

TEST(ReplayWindow, aReplayWindowKeepsTheRecordedScreenAndFrameTimesAndDrawsAtThatSize) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  // Differs from the 320x180 of the window, so the check below can tell which of the two sizes the
  // world has.
  Input::of(w)->setScreenSize({640, 360}); // as the recording had it
  GameWindowConfig c = smallWindow();
  c.feedInput = false;
  c.frameTime = [] { return 0.25f; };
  std::string error;
  auto g = GameWindow::open(w, c, error);
  ASSERT_TRUE(g) << error;
  ASSERT_TRUE(g->frame());
  ASSERT_TRUE(g->frame());
  EXPECT_EQ(Input::screenSizeOf(w), Vec2(640, 360)) << "the window's own size reached the world";
  EXPECT_DOUBLE_EQ(w.time().unscaledTime, 0.5);
  PixelImage frame;
  ASSERT_TRUE(g->renderer().readFrame(frame));
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 360);
}

#endif
