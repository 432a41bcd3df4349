#pragma once
// The physics world (on Bullet). It steps in the World's fixed steps: every fixedUpdate of a step runs,
// then the world reads the transforms that scripts changed (teleports), applies forces and drag, steps
// 0.02 s of scaled time, writes the bodies' poses back to their objects and delivers the contact calls.
// A time scale of 0 makes no fixed steps, so the physics stands still.
//
// Contact calls, per pair of colliders and per step:
//   - a trigger and a collider: onTriggerEnter in the step they start to overlap, onTriggerStay in every
//     later step while they still do (exactly one call per step), onTriggerExit in the step they part;
//   - two solid colliders: onCollisionEnter when they start to touch, onCollisionExit when they part.
// Each call goes to every enabled behaviour of both colliders' objects, and also to those of a rigid
// body's object when the collider sits on a child of it. Within one step exits come first, then enters,
// then stays, each in the order the colliders were first registered.
// Only pairs where something moves report: two static colliders never do, nor two triggers. A trigger
// sees rigid bodies, character controllers and, when the trigger itself rides a rigid body, static
// colliders too.
//
// Leaving without moving out: when a collider is deactivated (its object or a parent made inactive, the
// collider or its rigid body disabled), its pairs end at the next physics step. The exits are delivered
// then to every behaviour that is still active and enabled: a deactivated object's own behaviours get
// nothing, and the trigger's owner (or the other body) gets its exit with the deactivated collider. A
// collider that is destroyed before that step delivers its exits while it is destroyed, at the end of the
// frame, since it cannot be handed over afterwards. A collider disabled and enabled again before the next
// step, still in place, reports nothing.

#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsLayers.h"

#include <limits>
#include <memory>
#include <vector>

namespace lp {

class Collider;
class RigidBody;
namespace detail {
class PhysicsImpl;
}

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// What a query sees.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = false;
};

/// The result of a ray or sphere cast.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0}; ///< surface normal at the hit, facing the ray's origin
  float distance = 0;   ///< from the origin along the direction

  [[nodiscard]] SceneObject* object() const;
  [[nodiscard]] RigidBody* rigidBody() const;
};

class PhysicsSystem final : public WorldSystem {
public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  // ---- settings ----
  [[nodiscard]] Vec3 gravity() const;
  void setGravity(Vec3 gravity);
  [[nodiscard]] PhysicsLayers& layers();
  [[nodiscard]] const PhysicsLayers& layers() const;

  // ---- queries (each first takes in transforms that scripts changed since the last step) ----
  /// The closest hit along a ray of `maxDistance`; false if nothing is hit.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
               QueryFilter filter = {});
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kUnlimited, QueryFilter filter = {});
  /// Every collider along the ray (the nearest hit of each), nearest first.
  [[nodiscard]] std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                                   float maxDistance = kUnlimited, QueryFilter filter = {});
  /// Sweeps a sphere along the ray; the hit's distance is how far the sphere's centre travelled.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                  QueryFilter filter = {});
  /// The ray from `camera` through a screen pixel (origin top left), cast into the world.
  bool screenRaycast(const Camera& camera, Vec2 screenPixels, Vec2 screenSize, RaycastHit& hit,
                     float maxDistance = kUnlimited, QueryFilter filter = {});
  /// The colliders that overlap a sphere or an oriented box, in registration order.
  [[nodiscard]] std::vector<Collider*> overlapSphere(Vec3 centre, float radius, QueryFilter filter = {});
  [[nodiscard]] std::vector<Collider*> overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation = kIdentity,
                                                  QueryFilter filter = {});

  // ---- the frame ----
  void fixedStep(World& world) override;

  /// The Bullet side (for the physics module's own sources).
  [[nodiscard]] detail::PhysicsImpl& impl() { return *m_impl; }

private:
  std::unique_ptr<detail::PhysicsImpl> m_impl;
};

/// Adds the physics system to `world` unless it has one, and returns it.
PhysicsSystem& installPhysics(World& world);

} // namespace lp
