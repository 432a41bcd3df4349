#pragma once
// Vehicles meeting volumes for real: a kinematic body (the player's car, a blade, a wall) is moved in and
// out of a trigger volume through physics steps, so entries, stays and exits arrive as in play.

#include "tests/game/activities/ActivityKit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <string>

namespace chasetest {

/// A kinematic box with `tag`, parked far away until moved.
inline lp::SceneObject* mover(lp::World& w, const std::string& name, const std::string& tag,
                              lp::Vec3 size = {1, 1, 1}) {
  lp::SceneObject* o = w.createObject(name);
  o->setTag(tag);
  o->setPosition({100, 0, 100});
  o->addBehaviour<lp::BoxCollider>()->size = size;
  auto* body = o->addBehaviour<lp::RigidBody>();
  body->isKinematic = true;
  body->useGravity = false;
  return o;
}

/// A trigger box at `at` on a new object.
inline lp::SceneObject* volume(lp::World& w, const std::string& name, lp::Vec3 at, lp::Vec3 size = {2, 2, 2},
                               bool active = true) {
  lp::SceneObject* o = w.createObject(name);
  o->setActive(active);
  o->setPosition(at);
  auto* box = o->addBehaviour<lp::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return o;
}

/// A bar image under its own canvas.
inline lp::Image* barImage(lp::World& w, const std::string& name, float fill = 0) {
  lp::SceneObject* canvas = w.createObject(name + "Canvas");
  canvas->addBehaviour<lp::Canvas>();
  auto* image = leveltest::widget<lp::Image>(w, name, canvas);
  image->setFillAmount(fill);
  return image;
}

} // namespace chasetest
