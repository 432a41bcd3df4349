#pragma once
// One-line static obstacles for navigation tests.

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <string>

namespace lp::test {

/// A static box collider of `size` centred at `position`.
inline BoxCollider* staticBox(World& world, const std::string& name, Vec3 position, Vec3 size) {
  SceneObject* o = world.createObject(name);
  o->setPosition(position);
  auto* b = o->addBehaviour<BoxCollider>();
  b->size = size;
  return b;
}

} // namespace lp::test
