#pragma once
// A small scene builder for physics tests: a world with physics installed, and one-line objects.

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"

#include <string>

namespace lp::test {

struct PhysicsScene {
  World world;
  PhysicsSystem& physics = installPhysics(world);

  PhysicsScene() {
    Log::setQuiet(true);
    Log::reset();
  }

  /// Frames of `dt` (0.02 s: one physics step each).
  void run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.frame(dt);
  }
  /// Runs frames until `done` holds or `maxSeconds` pass; returns whether it held.
  template <class Fn>
  bool runUntil(Fn&& done, float maxSeconds, float dt = 0.02f) {
    for (float t = 0; t < maxSeconds; t += dt) {
      if (done()) return true;
      world.frame(dt);
    }
    return done();
  }

  SceneObject* object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    o->setPosition(position);
    return o;
  }
  BoxCollider* box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject* o = object(name, position);
    auto* c = o->addBehaviour<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  /// A 100 x 1 x 100 slab whose top is at y = 0.
  BoxCollider* floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
  RigidBody* dynamicBox(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 1) {
    BoxCollider* c = box(name, position, size);
    auto* b = c->object().addBehaviour<RigidBody>();
    b->mass = mass;
    return b;
  }
};

} // namespace lp::test
