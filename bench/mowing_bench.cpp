// A mowing frame: a walled garden with a lawn of 3000 grass blades (each its own object with a renderer,
// none a physics body) and the mower's cutting volume sweeping the lawn row by row. The counter is the
// median world frame of one fixed step, in milliseconds; the lawn is restocked, outside the timing, when
// the mower has been over all of it.
#include "game/vehicles/LawnMowing.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace lp;

constexpr int kRows = 60, kColumns = 50; // 3000 blades, 0.2 m apart: a 12 m by 10 m lawn
constexpr float kSpacing = 0.2f;

struct Garden {
  World world;
  std::vector<SceneObject*> blades;
  SceneObject* mower = nullptr;
  float x = 0, z = 0, direction = 1;

  Garden() {
    Log::setQuiet(true);
    installUi(world);
    installPhysics(world);
    world.time().deltaTime = world.time().fixedDeltaTime;
    box("Ground", {6, -0.5f, 5}, {14, 1, 12}, false);
    box("WallNorth", {6, 0.5f, 11}, {14, 1, 0.2f}, false);
    box("WallSouth", {6, 0.5f, -1}, {14, 1, 0.2f}, false);
    box("WallEast", {13, 0.5f, 5}, {0.2f, 1, 12}, false);
    box("WallWest", {-1, 0.5f, 5}, {0.2f, 1, 12}, false);
    SceneObject* lawn = world.createObject("Lawn");
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        SceneObject* blade = world.createObject("Grass", lawn);
        blade->setTag("grass");
        blade->setPosition({static_cast<float>(r) * kSpacing, 0.1f, static_cast<float>(c) * kSpacing});
        blade->setLocalScale({0.05f, 0.2f, 0.05f});
        blade->addBehaviour<MeshRenderer>();
        blades.push_back(blade);
      }
    SceneObject* canvas = world.createObject("Canvas");
    canvas->addBehaviour<Canvas>();
    SceneObject* barObj = world.createObject("MowBar", canvas);
    auto* bar = barObj->addBehaviour<Image>();
    bar->setFillAmount(0);

    mower = world.createObject("LawnMover");
    mower->setActive(false);
    auto* volume = mower->addBehaviour<BoxCollider>();
    volume->size = {1, 0.6f, 0.8f};
    volume->isTrigger = true;
    auto* body = mower->addBehaviour<RigidBody>();
    body->isKinematic = true;
    auto* cutter = mower->addBehaviour<game::grasscutting>();
    cutter->Mask = bar;
    cutter->pos = mower;
    mower->setActive(true);
    for (int i = 0; i < 10; ++i) step();
  }

  void box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    SceneObject* o = world.createObject(name);
    o->setPosition(at);
    auto* c = o->addBehaviour<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
  }

  /// Up and down the lawn at 5 m/s, a metre to the side at each end.
  void step() {
    z += direction * 0.1f;
    if (z > 10 || z < 0) {
      direction = -direction;
      x += 1;
    }
    mower->setPosition({x, 0.3f, z});
    world.frame(world.time().fixedDeltaTime);
  }

  [[nodiscard]] bool overTheLawn() const { return x <= static_cast<float>(kRows) * kSpacing; }

  void restock() {
    for (SceneObject* b : blades) b->setActive(true);
    x = 0;
    z = 0;
    direction = 1;
  }
};

void mowingFrame(benchmark::State& state) {
  Garden garden;
  std::vector<double> ms;
  for (auto _ : state) {
    if (!garden.overTheLawn()) {
      state.PauseTiming();
      garden.restock();
      state.ResumeTiming();
    }
    auto t0 = std::chrono::steady_clock::now();
    garden.step();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
  state.counters["mowing_frame_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["blades"] = static_cast<double>(garden.blades.size());
}
BENCHMARK(mowingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
