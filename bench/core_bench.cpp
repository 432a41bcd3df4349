// What the engine core costs per frame: calling every behaviour's update, and stepping routines.
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kBehaviours = 10000;
constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// These live outside the anonymous namespace so the compiler cannot prove a class is the only one of its
// kind and call it directly: the bare loop has to stay a loop of real virtual calls. (The build also
// turns off GCC's guessed direct calls for this file.)
class Spinner : public lp::SceneBehaviour {
public:
  void update() override { ++turns; }
  int turns = 0;
};

struct PlainUpdatable {
  virtual ~PlainUpdatable() = default;
  virtual void update() = 0;
};
struct PlainSpinner : PlainUpdatable {
  void update() override { ++turns; }
  int turns = 0;
};

namespace {

// Times world.frame against a bare loop of as many virtual calls on plain heap objects. Both run in
// every iteration, side by side, so clock changes and cache state hit them alike.
void frameAgainstPlainLoop(benchmark::State& state, lp::World& world, const char* ratioCounter) {
  world.frame(kFrame); // every start runs here, outside the measurement

  std::vector<std::unique_ptr<PlainUpdatable>> plain;
  plain.reserve(kBehaviours);
  for (int i = 0; i < kBehaviours; ++i) plain.push_back(std::make_unique<PlainSpinner>());

  double frameSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    world.frame(kFrame);
    frameSeconds += secondsSince(t0);

    Clock::time_point t1 = Clock::now();
    for (auto& p : plain) p->update();
    benchmark::ClobberMemory();
    plainSeconds += secondsSince(t1);
  }
  const double calls = double(state.iterations()) * kBehaviours;
  state.counters["frame_ns_per_behaviour"] = frameSeconds * 1e9 / calls;
  state.counters["plain_ns_per_call"] = plainSeconds * 1e9 / calls;
  state.counters[ratioCounter] = plainSeconds > 0 ? frameSeconds / plainSeconds : 0;
}

// A scene of 10,000 objects with one trivial behaviour each: the figure the dispatch goal is set on.
void frameDispatch(benchmark::State& state) {
  lp::World world;
  for (int i = 0; i < kBehaviours; ++i) world.createObject("Spinner")->addBehaviour<Spinner>();
  frameAgainstPlainLoop(state, world, "dispatch_ratio");
}
BENCHMARK(frameDispatch)->Unit(benchmark::kMicrosecond);

// The same 10,000 behaviours on one object, so they lie next to each other in memory as the plain objects
// do. The gap to frameDispatch is what behaviours scattered between their objects cost.
void frameDispatchPacked(benchmark::State& state) {
  lp::World world;
  lp::SceneObject* crowd = world.createObject("Crowd");
  for (int i = 0; i < kBehaviours; ++i) crowd->addBehaviour<Spinner>();
  frameAgainstPlainLoop(state, world, "packed_ratio");
}
BENCHMARK(frameDispatchPacked)->Unit(benchmark::kMicrosecond);

// A scene's worth of waiting scripts: 100 behaviours with 100 routines each, every routine looping on a
// wait of 0.1 to 0.49 s, so each frame a few resume and the rest are checked and left waiting.
class Waiter : public lp::SceneBehaviour {
public:
  lp::TimedRoutine blink(float seconds) {
    for (;;) co_await lp::wait::seconds(seconds);
  }
};

void routineStep(benchmark::State& state) {
  constexpr int kRoutines = 10000;
  constexpr int kFrames = 100;
  lp::World world;
  int started = 0;
  for (int b = 0; b < 100; ++b) {
    auto* w = world.createObject("Waiter")->addBehaviour<Waiter>();
    for (int r = 0; r < kRoutines / 100; ++r, ++started)
      w->startRoutine(w->blink(0.1f + 0.01f * static_cast<float>(started % 40)));
  }
  world.frame(kFrame);
  if (world.routines().runningCount() != kRoutines) state.SkipWithError("the routines did not start");

  Clock::time_point t0 = Clock::now();
  for (auto _ : state)
    for (int f = 0; f < kFrames; ++f) world.frame(kFrame);
  const double seconds = secondsSince(t0);

  const double routineFrames = double(state.iterations()) * kFrames * kRoutines;
  state.counters["routine_ns"] = seconds * 1e9 / routineFrames; // per routine per frame
}
BENCHMARK(routineStep)->Unit(benchmark::kMillisecond);

} // namespace
