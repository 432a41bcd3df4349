#include "app/WindowMain.h"

#include <cstdio>

#if LP_HAS_WINDOW
#include "platform/sdl/GameWindow.h"

#include <memory>

namespace app {
namespace {

std::unique_ptr<lp::GameWindow>& openedWindow() {
  static std::unique_ptr<lp::GameWindow> w;
  return w;
}

} // namespace

bool openWindow(const Options& o, lp::World& world, FrameTimes replayTimes) {
  if (openedWindow()) return true;
  lp::GameWindowConfig config;
  config.window.width = o.width;
  config.window.height = o.height;
  config.window.fullscreen = o.fullscreen;
  if (!o.script.empty()) {
    // A script counts time in frames of --dt, as it does headless, so a run in a window plays the same
    // frames; focus changes must not hold it up.
    config.fixedDeltaTime = o.dt;
    config.pauseOnFocusLoss = false;
  }
  if (replayTimes) {
    config.frameTime = std::move(replayTimes);
    config.feedInput = false;
    config.pauseOnFocusLoss = false;
  }
  std::string error;
  openedWindow() = lp::GameWindow::open(world, config, error);
  if (!openedWindow()) {
    std::fprintf(stderr, "lifepath: cannot open the window: %s\n", error.c_str());
    return false;
  }
  return true;
}

int runWindow(const Options& o, lp::World& world, FrameHook hook) {
  if (!openWindow(o, world)) return 1;
  lp::GameWindow& w = *openedWindow();
  while (w.frame(hook)) {
    if (o.frames >= 0 && w.framesRun() >= static_cast<uint64_t>(o.frames)) break;
    w.waitForNextFrame();
  }
  int rc = 0;
  if (!o.screenshot.empty() && !w.saveScreenshot(o.screenshot)) rc = 1;
  openedWindow().reset();
  return rc;
}

bool saveScreenshot(const std::string& pngPath) {
  return openedWindow() && openedWindow()->saveScreenshot(pngPath);
}

} // namespace app

#else

namespace app {

bool openWindow(const Options&, lp::World&, FrameTimes) {
  std::fprintf(stderr, "lifepath: this build has no window; run with --headless\n");
  return false;
}

int runWindow(const Options& o, lp::World& world, FrameHook) { return openWindow(o, world, {}) ? 0 : 1; }

bool saveScreenshot(const std::string&) { return false; }

} // namespace app

#endif
