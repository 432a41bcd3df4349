// Frames per second of a street of 300 mesh renderers with the full level HUD, the minimap and smoke, at
// 1280 x 720 with Mesa's software renderer: the whole window frame (events, world frame, drawing,
// presenting). Runs on the DISPLAY it is given, or starts its own Xvfb when there is none.
#include "platform/core/Log.h"
#include "platform/sdl/GameWindow.h"
#include "tests/platform/render/PrivateXServer.h"
#include "tests/platform/render/TownKit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void renderStreet720p(benchmark::State& state) {
  lp::Log::setQuiet(true);
  static lp::testing::PrivateXServer server;
  const char* display = std::getenv("DISPLAY");
  std::string why;
  if ((!display || !*display) && !server.start(why)) {
    state.SkipWithError(("no display: " + why).c_str());
    return;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

  lp::World world;
  lp::installUi(world);
  lp::GameWindowConfig config;
  config.window.width = 1280;
  config.window.height = 720;
  config.window.vsync = false;
  config.sound = false;
  config.pauseOnFocusLoss = false;
  config.fixedDeltaTime = 1.0f / 60.0f;
  std::unique_ptr<lp::GameWindow> window = lp::GameWindow::open(world, config, why);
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
