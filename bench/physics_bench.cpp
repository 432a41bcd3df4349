// A town block as the game has them: a car driving, a character walking, 300 static colliders, 20
// trigger volumes and 5 agents patrolling. Measures one physics step (with the character's move) and
// one navigation update; and, in the shipped town, a frame of ten cars driving.
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/VehicleController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace lp;

struct Town {
  World world;
  PhysicsSystem& physics = installPhysics(world);
  NavigationSystem& nav = installNavigation(world);
  RigidBody* car = nullptr;
  std::vector<VehicleWheel*> wheels;
  CharacterController* walker = nullptr;
  std::vector<NavAgent*> agents;
  int tick = 0;

  Town() {
    Log::setQuiet(true);
    world.time().deltaTime = world.time().fixedDeltaTime;
    box("Ground", {0, -0.5f, 0}, {220, 1, 220}, false);
    // 300 buildings, benches and posts on a grid, leaving streets free.
    for (int i = 0; i < 300; ++i) {
      float x = -90.0f + static_cast<float>(i % 20) * 9.5f;
      float z = -90.0f + static_cast<float>(i / 20) * 12.5f + 6.0f;
      float size = 1.0f + static_cast<float>(i % 5);
      box("Block " + std::to_string(i), {x, size * 0.5f, z}, {size, size, size}, false);
    }
    for (int i = 0; i < 20; ++i)
      box("Zone " + std::to_string(i), {-80.0f + static_cast<float>(i) * 8.0f, 1, 0}, {3, 2, 3}, true);

    SceneObject* c = world.createObject("Car");
    c->setPosition({0, 0.7f, -40});
    auto* shell = c->addBehaviour<BoxCollider>();
    shell->size = {1.8f, 0.6f, 4.2f};
    shell->center = {0, 0.3f, 0};
    car = c->addBehaviour<RigidBody>();
    car->mass = 1500;
    for (Vec3 at : {Vec3{-0.8f, 0, 1.4f}, Vec3{0.8f, 0, 1.4f}, Vec3{-0.8f, 0, -1.4f}, Vec3{0.8f, 0, -1.4f}}) {
      SceneObject* w = world.createObject("Wheel", c);
      w->setLocalPosition(at);
      wheels.push_back(w->addBehaviour<VehicleWheel>());
    }

    SceneObject* p = world.createObject("Player");
    p->setPosition({-80, 0, 0});
    walker = p->addBehaviour<CharacterController>();
    walker->center = {0, 1, 0};

    nav.rebake();
    for (int i = 0; i < 5; ++i) {
      SceneObject* a = world.createObject("Teacher " + std::to_string(i));
      a->setPosition({-40.0f + static_cast<float>(i) * 20.0f, 0, 3});
      agents.push_back(a->addBehaviour<NavAgent>());
    }
    for (int i = 0; i < 10; ++i) step();
  }

  BoxCollider* box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    SceneObject* o = world.createObject(name);
    o->setPosition(at);
    auto* b = o->addBehaviour<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }

  void physicsStep() {
    for (size_t i = 2; i < 4; ++i) wheels[i]->motorTorque = 1500;
    wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
    // Walks along the street of trigger zones and back.
    walker->simpleMove({(tick / 800) % 2 == 0 ? 4.0f : -4.0f, 0, 0});
    physics.fixedStep(world);
  }

  void navUpdate() {
    for (size_t i = 0; i < agents.size(); ++i) {
      NavAgent* a = agents[i];
      if (!a->pathPending() && a->remainingDistance() < 0.5f)
        a->setDestination(
            {-40.0f + static_cast<float>(i) * 20.0f, 0, (tick / 300) % 2 == 0 ? -80.0f : 80.0f});
    }
    nav.afterUpdate(world);
  }

  void step() {
    ++tick;
    physicsStep();
    navUpdate();
  }
};

double medianOf(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

/// Runs the benchmark's iterations of `scene.step()` and returns the median step in milliseconds.
template <class Scene>
double medianStepMs(benchmark::State& state, Scene& scene) {
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    scene.step();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return medianOf(ms);
}

void physicsStepInTown(benchmark::State& state) {
  Town town;
  for (auto _ : state) {
    ++town.tick;
    town.physicsStep();
  }
}
BENCHMARK(physicsStepInTown)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void navUpdateInTown(benchmark::State& state) {
  Town town;
  for (auto _ : state) {
    ++town.tick;
    town.navUpdate();
  }
}
BENCHMARK(navUpdateInTown)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One fixed step of physics and one navigation update, as a frame at 50 Hz runs them; the counter is the
// median over the run, in milliseconds.
void physicsAndNavigationStep(benchmark::State& state) {
  Town town;
  state.counters["physics_step_ms"] = medianStepMs(state, town);
}
BENCHMARK(physicsAndNavigationStep)->Unit(benchmark::kMicrosecond);

// The shipped town with ten road cars driven by the game, each shuttling up and down its own street:
// one world frame of one fixed step, with the cars' controllers and the physics step. The counter is the
// median over the run, in milliseconds.
struct TownTraffic {
  World world;
  std::vector<VehicleController*> cars;
  int tick = 0;

  TownTraffic() {
    Log::setQuiet(true);
    installSceneFiles(world);
    installUi(world);
    installPhysics(world);
    world.time().deltaTime = world.time().fixedDeltaTime;
    world.instantiate("town");
    struct Spot {
      Vec3 at;
      float yaw;
    };
    // In the right-hand lane of the streets, facing along them.
    const std::vector<Spot> spots{
        {{-37.5f, 0.4f, -80}, 0}, {{-37.5f, 0.4f, 0}, 0}, {{-37.5f, 0.4f, 80}, 0},   {{42.5f, 0.4f, -80}, 0},
        {{42.5f, 0.4f, 0}, 0},    {{42.5f, 0.4f, 80}, 0}, {{-80, 0.4f, -42.5f}, 90}, {{80, 0.4f, -42.5f}, 90},
        {{-80, 0.4f, 37.5f}, 90}, {{80, 0.4f, 37.5f}, 90}};
    for (const Spot& s : spots) {
      SceneObject* car = world.instantiate("vehicles/road_car");
      if (!car) continue;
      car->setPositionAndRotation(s.at, fromEuler({0, s.yaw, 0}));
      auto* c = car->get<VehicleController>();
      c->externalInput = true;
      c->StartEngine();
      cars.push_back(c);
    }
    for (int i = 0; i < 50; ++i) step();
  }

  void step() {
    ++tick;
    // Three seconds forwards, three back, with a little steering to keep the tyres working.
    const float throttle = (tick / 150) % 2 == 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < cars.size(); ++i)
      cars[i]->setInput(throttle, (i % 2 == 0 ? 0.15f : -0.15f) * throttle, false);
    world.frame(world.time().fixedDeltaTime);
  }
};

void physicsStepWithTenCars(benchmark::State& state) {
  TownTraffic town;
  state.counters["physics_cars_step_ms"] = medianStepMs(state, town);
  state.counters["cars"] = static_cast<double>(town.cars.size());
}
BENCHMARK(physicsStepWithTenCars)->Unit(benchmark::kMicrosecond);

} // namespace
