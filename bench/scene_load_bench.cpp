// Loading a large scene file: reading, checking and building 5,000 objects, against parsing the same text
// with the JSON library alone. Goal: the load costs at most 3 times the bare parse (counter "ratio").
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace lp {
namespace {

// A typical prop: a few designer values and a reference to a neighbour.
class SceneLoadBenchProp : public SceneBehaviour {
public:
  static void describe(TypeBuilder<SceneLoadBenchProp>& t) {
    t.field("health", &SceneLoadBenchProp::health)
        .field("speed", &SceneLoadBenchProp::speed)
        .field("label", &SceneLoadBenchProp::label)
        .field("offset", &SceneLoadBenchProp::offset)
        .field("tint", &SceneLoadBenchProp::tint)
        .field("next", &SceneLoadBenchProp::next);
  }
  int health = 0;
  float speed = 0;
  std::string label;
  Vec3 offset{};
  Color tint{};
  Ref<SceneObject> next;
};
LP_REGISTER(SceneLoadBenchProp);

constexpr int kRoots = 50;
constexpr int kChildrenPerRoot = 99;
constexpr int kObjects = kRoots * (1 + kChildrenPerRoot);

std::string propObject(int i, int next) {
  std::string n = std::to_string(i);
  return R"({"name": "Prop)" + n + R"(", "id": "o)" + n + R"(", "tag": "Prop",
    "transform": {"position": [)" +
         n + R"(, 0.5, -2], "rotation": [0, 45, 0], "scale": [1, 1, 1]},
    "components": [{"type": "SceneLoadBenchProp", "health": )" +
         n + R"(, "speed": 2.5, "label": "prop number )" + n +
         R"(", "offset": [1, 2, 3], "tint": "#ff8800", "next": "#o)" + std::to_string(next) + R"("}])";
}

std::string bigScene() {
  std::string text = "{\"objects\": [\n";
  int i = 0;
  for (int r = 0; r < kRoots; ++r) {
    text += (r ? ",\n" : "") + propObject(i, (i + 1) % kObjects);
    ++i;
    text += ", \"children\": [\n";
    for (int c = 0; c < kChildrenPerRoot; ++c, ++i)
      text += (c ? ",\n  " : "  ") + propObject(i, (i + 1) % kObjects) + "}";
    text += "]}";
  }
  return text + "\n]}\n";
}

void sceneLoadFiveThousandObjects(benchmark::State& state) {
  const std::string text = bigScene();
  SceneFileSource source;
  double parseSeconds = 0, loadSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = Clock::now();
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
    auto t1 = Clock::now();

    World world;
    std::vector<std::string> errors;
    auto t2 = Clock::now();
    auto prepared = source.prepareText("scenes/Bench.json", text, errors);
    std::string error;
    world.beginConstruction();
    bool built = prepared && source.build(world, prepared, error);
    world.endConstruction();
    auto t3 = Clock::now();
    if (!built || world.objectCount() != static_cast<size_t>(kObjects)) {
      state.SkipWithError(errors.empty() ? error.c_str() : errors.front().c_str());
      break;
    }
    parseSeconds += std::chrono::duration<double>(t1 - t0).count();
    loadSeconds += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
  }
  if (loadSeconds > 0 && parseSeconds > 0) {
    state.counters["objects_per_second"] =
        static_cast<double>(kObjects) * static_cast<double>(state.iterations()) / loadSeconds;
    state.counters["ratio"] = loadSeconds / parseSeconds;
  }
}
BENCHMARK(sceneLoadFiveThousandObjects)->UseManualTime()->Unit(benchmark::kMillisecond);

// Seconds to read, check and build one object holding `count` components.
double loadOneObjectWith(int count) {
  std::string text = R"({"objects": [{"name": "Crowd", "components": [)";
  // Half of them sound sources, which join the world's audio system as they wake.
  for (int i = 0; i < count; ++i)
    text += std::string(i ? ", " : "") +
            (i % 2 ? R"({"type": "AudioSource"})" : R"({"type": "SceneLoadBenchProp", "health": 1})");
  text += "]}]}";
  SceneFileSource source;
  World world;
  installAudio(world);
  std::vector<std::string> errors;
  auto t0 = std::chrono::steady_clock::now();
  auto prepared = source.prepareText("scenes/Crowd.json", text, errors);
  std::string error;
  world.beginConstruction();
  if (prepared) (void)source.build(world, prepared, error);
  world.endConstruction();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Loading grows in line with the components of one object. Goal: 20,000 components cost at most 6 times
// what 5,000 do (counter "growth"; 4 is linear, 16 quadratic).
void sceneLoadManyComponentsOnOneObject(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small += loadOneObjectWith(5000);
    double seconds = loadOneObjectWith(20000);
    large += seconds;
    state.SetIterationTime(seconds);
  }
  if (small > 0) state.counters["growth"] = large / small;
}
BENCHMARK(sceneLoadManyComponentsOnOneObject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// An unknown type name of 100,000 characters is refused, suggestion search included. Goal: at most 20 ms
// (counter "unknown_type_ms").
void sceneLoadHugeUnknownTypeName(benchmark::State& state) {
  const std::string text =
      R"({"objects": [{"name": "A", "components": [{"type": ")" + std::string(100000, 'Q') + R"("}]}]})";
  double seconds = 0;
  for (auto _ : state) {
    SceneFileSource source;
    std::vector<std::string> errors;
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(source.prepareText("scenes/Odd.json", text, errors));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["unknown_type_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(sceneLoadHugeUnknownTypeName)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lp
