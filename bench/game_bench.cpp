// The real game, headless: a frame of the town with the player walking, loading the Gameplay scene, and
// every shipped playthrough played at the program's frame time.
//   town_frame_ms        median cost of one frame of the Gameplay scene while the player walks
//   level_load_ms        median cost of loading the Gameplay scene (the nav-mesh cache warm)
//   playthrough_speedup  game time of all shipped playthroughs over their wall time, loads included
// With LP_BENCH_PLAYTHROUGHS=1 in the environment it also prints each playthrough's game seconds, wall
// seconds, load seconds and speed-up on stderr, slowest per game second first.
#include "GameRun.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lp::bench::gameWorld;
using lp::bench::kFrameTime;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

bool playInto(lp::World& world, lp::ScriptRunner& runner) {
  runner.preload(world);
  if (!world.loadSceneNow("Gameplay")) return false;
  while (runner.beforeFrame(world)) world.frame(kFrameTime);
  return runner.exitCode() == 0;
}

void townFrame(benchmark::State& state) {
  auto world = gameWorld("town");
  lp::ScriptRunner runner = lp::ScriptRunner::fromText(lp::bench::kIntoTheTown, "town", kFrameTime);
  if (!playInto(*world, runner)) {
    state.SkipWithError(("could not enter the town: " + runner.failure()).c_str());
    return;
  }
  std::vector<double> frames;
  int tick = 0;
  for (auto _ : state) {
    lp::bench::walk(*world, tick++);
    auto t0 = Clock::now();
    world->frame(kFrameTime);
    frames.push_back(ms(Clock::now() - t0));
  }
  state.counters["town_frame_ms"] = medianOf(frames);
  // The game's heap with no graphics driver in the process, for comparison with own_heap_mb.
  struct mallinfo2 m = mallinfo2();
  state.counters["headless_heap_mb"] = static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
BENCHMARK(townFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void levelLoad(benchmark::State& state) {
  auto world = gameWorld("load");
  std::string error;
  // The first load warms the nav-mesh cache (and the files' own caches), as any earlier run of the game does.
  if (!world->loadSceneNow("Gameplay", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world->frame(kFrameTime);
  std::vector<double> loads;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bool ok = world->loadSceneNow("Gameplay", &error);
    loads.push_back(ms(Clock::now() - t0));
    if (!ok) {
      state.SkipWithError(error.c_str());
      break;
    }
    world->frame(kFrameTime);
  }
  state.counters["level_load_ms"] = medianOf(loads);
}
BENCHMARK(levelLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void playthroughs(benchmark::State& state) {
  std::vector<fs::path> scripts;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(lp::contentRoot()) / "playthroughs", ec))
    if (e.path().extension() == ".txt") scripts.push_back(e.path());
  std::sort(scripts.begin(), scripts.end());
  if (scripts.empty()) {
    state.SkipWithError("no playthroughs in the content folder");
    return;
  }
  struct Played {
    std::string name;
    double game, wall, load;
  };
  std::vector<Played> played;
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    for (const fs::path& script : scripts) {
      auto t0 = Clock::now();
      Clock::duration loading{};
      lp::ScriptRunner runner = lp::ScriptRunner::fromFile(script.string(), kFrameTime);
      auto world = gameWorld(script.stem().string(), lp::bench::adsFillOf(script.string()));
      runner.preload(*world);
      std::string scene = app::sceneNamedBy(script.string());
      if (scene.empty()) scene = world->buildList().front().name;
      auto l0 = Clock::now();
      bool ok = world->loadSceneNow(scene);
      loading += Clock::now() - l0;
      while (ok && runner.beforeFrame(*world)) {
        if (world->quitRequested()) break;
        world->frame(kFrameTime);
      }
      world.reset();
      const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
      const double game = static_cast<double>(runner.framesRun()) * kFrameTime;
      wallSeconds += wall;
      gameSeconds += game;
      played.push_back({script.stem().string(), game, wall, std::chrono::duration<double>(loading).count()});
      if (!ok || runner.exitCode() != 0) {
        state.SkipWithError((script.filename().string() + " failed: " + runner.failure()).c_str());
        return;
      }
    }
  }
  if (const char* detail = std::getenv("LP_BENCH_PLAYTHROUGHS"); detail && *detail == '1') {
    std::sort(played.begin(), played.end(),
              [](const Played& a, const Played& b) { return a.wall * b.game > b.wall * a.game; });
    std::fprintf(stderr, "%-24s %9s %9s %9s %9s\n", "playthrough", "game s", "wall s", "1st load",
                 "speed-up");
    for (const Played& p : played)
      std::fprintf(stderr, "%-24s %9.2f %9.3f %9.3f %9.1f\n", p.name.c_str(), p.game, p.wall, p.load,
                   p.wall > 0 ? p.game / p.wall : 0.0);
  }
  if (wallSeconds > 0) state.counters["playthrough_speedup"] = gameSeconds / wallSeconds;
  state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(playthroughs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
