#pragma once
// What a collision call tells a behaviour about the other side.

#include "platform/core/Math.h"

#include <vector>

namespace lp {

class Collider;
class RigidBody;
class SceneObject;

/// One point where two colliders touch.
struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0}; ///< unit, from the other collider towards this one
  float separation = 0; ///< negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// Passed to onCollisionEnter and onCollisionExit. The pointers are valid during the call.
struct CollisionInfo {
  Collider* collider = nullptr;       ///< the other collider
  RigidBody* rigidBody = nullptr;     ///< the other collider's rigid body, or nullptr for a static one
  SceneObject* object = nullptr;      ///< the other collider's object
  Collider* thisCollider = nullptr;   ///< the collider of the receiving side that touched
  Vec3 relativeVelocity{0, 0, 0};     ///< this side's velocity minus the other's, as they met
  Vec3 impulse{0, 0, 0};              ///< total impulse the contact applied to this side in the step
  std::vector<ContactPoint> contacts; ///< empty on exit
};

} // namespace lp
