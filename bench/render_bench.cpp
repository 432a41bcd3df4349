// The windowed game: the Gameplay scene at 1280 x 720 with the player walking, and the game's own heap
// while it runs (town_fps_720p, own_heap_mb).
//
// Frames per second of a street of 300 mesh renderers with the full level HUD, the minimap and smoke, at
// 1280 x 720 with Mesa's software renderer: the whole window frame (events, world frame, drawing,
// presenting). Runs on the DISPLAY it is given, or starts its own Xvfb when there is none.
#include "GameRun.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/sdl/GameWindow.h"
#include "tests/platform/render/PrivateXServer.h"
#include "tests/platform/render/TownKit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <malloc.h>
#include <unistd.h>

namespace {

// A display to draw on: the one given, or an X server of our own. False with the reason.
bool haveDisplay(std::string& why) {
  static lp::testing::PrivateXServer server;
  static bool started = false;
  const char* display = std::getenv("DISPLAY");
  if ((display && *display) || started) return true;
  // Each benchmark run opens and closes its window; the server must outlive them all.
  started = server.start(why, false);
  return started;
}

// A window of 1280 x 720 that draws as fast as it can, a fixed 1/60 s a frame, silent.
lp::GameWindowConfig windowConfig720p() {
  lp::GameWindowConfig config;
  config.window.width = 1280;
  config.window.height = 720;
  config.window.vsync = false;
  config.sound = false;
  config.pauseOnFocusLoss = false;
  config.fixedDeltaTime = lp::bench::kFrameTime;
  return config;
}

// Bytes the allocator hands out now (small blocks and mapped ones).
double heapBytes() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void renderTown720p(benchmark::State& state) {
  std::string why;
  if (!haveDisplay(why)) {
    state.SkipWithError(("no display: " + why).c_str());
    return;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  const lp::GameWindowConfig config = windowConfig720p();
  // The driver's own heap (its start-up and the context) is counted before the game has anything.
  lp::World probe;
  std::unique_ptr<lp::GameWindow> probeWindow = lp::GameWindow::open(probe, config, why);
  if (!probeWindow) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  probeWindow.reset();
  const double driverBase = heapBytes();

  auto world = lp::bench::gameWorld("town-window");
  std::unique_ptr<lp::GameWindow> window = lp::GameWindow::open(*world, config, why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  lp::ScriptRunner runner =
      lp::ScriptRunner::fromText(lp::bench::kIntoTheTown, "town", config.fixedDeltaTime);
  runner.preload(*world);
  if (!world->loadSceneNow("Gameplay", &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  while (window->frame([&](lp::World& w) { return runner.beforeFrame(w); })) {
  }
  if (runner.exitCode() != 0) {
    state.SkipWithError(("could not enter the town: " + runner.failure()).c_str());
    return;
  }
  double peak = 0;
  int tick = 0;
  double stillShadows = 0, movingShadows = 0;
  for (auto _ : state) {
    lp::bench::walk(*world, tick++);
    if (!window->frame()) {
      state.SkipWithError("the window closed");
      break;
    }
    stillShadows += window->renderer().stats().shadowStillDraws;
    movingShadows += window->renderer().stats().shadowMovingDraws;
    if (tick % 30 == 0) peak = std::max(peak, heapBytes());
  }
  // Shares of the frames that drew the still casters' shadow map, and the moving ones over it.
  state.counters["still_shadow_share"] = stillShadows / std::max(tick, 1);
  state.counters["moving_shadow_share"] = movingShadows / std::max(tick, 1);
  state.counters["town_fps_720p"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["own_heap_mb"] = std::max(0.0, std::max(peak, heapBytes()) - driverBase) / (1024.0 * 1024.0);
  state.counters["cores"] = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));
}
BENCHMARK(renderTown720p)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void renderStreet720p(benchmark::State& state) {
  lp::Log::setQuiet(true);
  std::string why;
  if (!haveDisplay(why)) {
    state.SkipWithError(("no display: " + why).c_str());
    return;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

  lp::World world;
  lp::installUi(world);
  std::unique_ptr<lp::GameWindow> window = lp::GameWindow::open(world, windowConfig720p(), why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  lp::town::street(world);
  lp::town::fillStreet(world, 300);
  lp::SceneObject* player =
      lp::town::mannequin(world, {1.5f, 0, -4}, 10, {0.98f, 0.5f, 0.2f, 1}, {0.2f, 0.25f, 0.45f, 1});
  lp::SceneObject* chimney = world.createObject("Smoke");
  chimney->setPosition({-13, 9, 10});
  chimney->addBehaviour<lp::ParticleEmitter>()->rate = 30;
  lp::town::Hud hud = lp::town::hud(world, player);
  for (int i = 0; i < 30; ++i) window->frame(); // textures and text are made on the first frames

  float energy = 0;
  for (auto _ : state) {
    // A counting timer and a draining bar, as in a running level: one text changes every frame.
    energy += 0.01f;
    hud.energy->setFillAmount(energy - static_cast<float>(static_cast<int>(energy)));
    hud.coins->text =
        "<color=#ffd84a>\xE2\x98\x85 " + std::to_string(static_cast<int>(energy * 10)) + "</color> coins";
    if (!window->frame()) {
      state.SkipWithError("the window closed");
      break;
    }
  }
  state.counters["render_fps_720p"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes_drawn"] = window->renderer().stats().meshes;
  state.counters["draw_calls"] = window->renderer().stats().drawCalls;
  state.counters["triangles"] = window->renderer().stats().triangles;
}
BENCHMARK(renderStreet720p)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
