#include "app/WindowMain.h"

#include <cstdio>

#if LP_HAS_WINDOW
#include "platform/sdl/GameWindow.h"

#include <algorithm>
#include <memory>

#ifdef __EMSCRIPTEN__
#include "app/BrowserMain.h"
#include "platform/automation/ScriptQueries.h"
#include "platform/automation/ScriptWidgets.h"
#include "platform/core/SceneObject.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/web/SafeArea.h"

#include <emscripten.h>
#endif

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
  config.drawEvery = o.drawEvery;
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

#ifdef __EMSCRIPTEN__
namespace {

// Lives from main() to the page's end: the browser calls browserFrame() long after main has returned.
struct BrowserGame {
  Options options;
  std::unique_ptr<lp::World> world;
  std::optional<lp::ScriptRunner> script;
  bool ended = false;
};

BrowserGame* browserGame = nullptr;

void endInBrowser(BrowserGame& g) {
  g.ended = true;
  emscripten_cancel_main_loop();
  g.world->prefs().flush();
  int code = g.script ? g.script->exitCode() : 0;
  std::string failure = g.script ? g.script->failure() : std::string();
  if (g.script) std::printf("lifepath: the script %s\n", code == 0 ? "passed" : failure.c_str());
  // Parenthesised: a comma between braces would split the macro's arguments.
  EM_ASM({ Module.lifepathResult = ({code : $0, failure : UTF8ToString($1)}); }, code, failure.c_str());
}

void browserFrame(void*) {
  BrowserGame& g = *browserGame;
  if (g.ended) return;
  lp::GameWindow& w = *openedWindow();
  FrameHook hook;
  if (g.script) hook = [&g](lp::World& world) { return g.script->beforeFrame(world); };
  // The notch and rounded corners of the phone, as the page gives them (they change as it turns).
  if (lp::Input* input = lp::Input::of(*g.world)) input->setSafeAreaInsets(lp::browserSafeAreaInsets());
  // The frames between two pictures run in the same animation frame; the last of them is drawn.
  bool more = true;
  for (int k = 0; k < std::max(g.options.drawEvery, 1) && more; ++k) more = w.frame(hook);
  // The time each scene was first drawn, for the page's load-time figure.
  EM_ASM(
      {
        const scene = UTF8ToString($0);
        Module.lifepathScene = scene;
        Module.lifepathFrames = $1;
        Module.lifepathFirstDrawn = Module.lifepathFirstDrawn || {};
        if (!(scene in Module.lifepathFirstDrawn)) Module.lifepathFirstDrawn[scene] = performance.now();
      },
      g.world->activeSceneName().c_str(), static_cast<double>(w.framesRun()));
  if (!more) endInBrowser(g);
}

} // namespace

} // namespace app

// For the page's test: where a finger would tap `target` (an id or a path, as scripts name them), in the
// page's CSS pixels. Writes x, y to `out` and returns 1, or 0 when the target is not there to be tapped.
extern "C" EMSCRIPTEN_KEEPALIVE int lifepath_touch_point(const char* target, float* out) {
  using namespace app;
  if (!browserGame || !openedWindow() || !target || !out) return 0;
  lp::Window& w = openedWindow()->window();
  const lp::SceneObject* o = lp::findTarget(*browserGame->world, target);
  if (!o) return 0;
  lp::TouchPoint p = lp::touchPointOf(*browserGame->world, *o, lp::Vec2(w.screenSize()));
  if (!p.ok) return 0;
  glm::ivec2 drawable = w.drawableSize(), points = w.pointSize();
  glm::ivec4 box = w.letterbox();
  float top = static_cast<float>(drawable.y - (box.y + box.w));
  out[0] =
      (static_cast<float>(box.x) + p.pixel.x) * static_cast<float>(points.x) / static_cast<float>(drawable.x);
  out[1] = (top + p.pixel.y) * static_cast<float>(points.y) / static_cast<float>(drawable.y);
  return 1;
}

// For the page's test: the raw value of a touch-input axis ("Vertical", "Mouse X"), 0 without a game.
extern "C" EMSCRIPTEN_KEEPALIVE float lifepath_axis(const char* name) {
  const lp::TouchInput* input =
      app::browserGame && name ? lp::TouchInput::of(*app::browserGame->world) : nullptr;
  return input ? input->getAxisRaw(name) : 0.0f;
}

namespace app {

int runInBrowser(const Options& o, std::unique_ptr<lp::World> world, std::optional<lp::ScriptRunner> script) {
  browserGame = new BrowserGame{o, std::move(world), std::move(script)};
  if (!openWindow(o, *browserGame->world)) {
    EM_ASM({ Module.lifepathResult = ({code : 1, failure : "cannot open the window"}); });
    return 1;
  }
  // 0 frames per second: the browser's animation frame sets the pace.
  emscripten_set_main_loop_arg(browserFrame, nullptr, 0, 1);
  return 0;
}
#endif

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
