// A town block as the game has them: a car driving, a character walking, 300 static colliders, 20
// trigger volumes and 5 agents patrolling. Measures one physics step (with the character's move) and
// one navigation update.
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"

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
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    town.step();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  state.counters["physics_step_ms"] = medianOf(ms);
}
BENCHMARK(physicsAndNavigationStep)->Unit(benchmark::kMicrosecond);

} // namespace
