#pragma once
// A rigid body: moves its object under forces, gravity and contacts. The colliders on the object and on
// its children (down to another rigid body) make up its shape. After each physics step the body writes
// its pose to the object; a transform that a script set between steps is read back before the next step
// (a teleport, which keeps the velocity). A kinematic body is moved only by its transform and pushes
// dynamic bodies out of its way.
//
// Drag is damping per second: a body coasting at speed v with drag d slows as v * e^(-d t) and covers
// v / d before it stops. A car at 72 km/h under drag 10 stops within 2 m.

#include "platform/core/SceneBehaviour.h"

namespace lp {

namespace detail {
class PhysicsImpl;
struct BodyRecord;
} // namespace detail

enum class ForceMode {
  Force,          ///< newtons, applied over the step
  Acceleration,   ///< metres per second squared, whatever the mass
  Impulse,        ///< newton-seconds, at once
  VelocityChange, ///< metres per second, at once, whatever the mass
};

class RigidBody final : public SceneBehaviour {
public:
  // ---- designer fields (read at every physics step) ----
  float mass = 1.0f;         ///< kilograms, > 0
  float drag = 0.0f;         ///< linear damping per second, >= 0
  float angularDrag = 0.05f; ///< angular damping per second, >= 0
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = 0; ///< kFreeze* bits
  /// Metres per second in the object's own axes, given to the body before its first frame (a shot leaves
  /// the muzzle moving along the way it faces); ignored on a kinematic body.
  Vec3 startVelocity{0, 0, 0};

  static constexpr int kFreezePositionX = 1 << 1;
  static constexpr int kFreezePositionY = 1 << 2;
  static constexpr int kFreezePositionZ = 1 << 3;
  static constexpr int kFreezeRotationX = 1 << 4;
  static constexpr int kFreezeRotationY = 1 << 5;
  static constexpr int kFreezeRotationZ = 1 << 6;
  static constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
  static constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;

  static void describe(TypeBuilder<RigidBody>& t);
  ~RigidBody() override;

  // ---- motion ----
  /// Metres per second, world space.
  [[nodiscard]] Vec3 velocity() const;
  /// Sets the velocity now (ignored, logged once, if not a number; no effect on a kinematic body).
  void setVelocity(Vec3 v);
  /// Radians per second about each world axis.
  [[nodiscard]] Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  /// The velocity of a point fixed to the body, in world space.
  [[nodiscard]] Vec3 pointVelocity(Vec3 worldPoint) const;

  // ---- centre of mass ----
  /// In the object's local axes, in metres. Until set, the volume-weighted centre of the colliders.
  [[nodiscard]] Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  /// Goes back to the centre computed from the colliders.
  void resetCenterOfMass();
  [[nodiscard]] Vec3 worldCenterOfMass() const;

  // ---- forces (applied at the next physics step; ignored on kinematic bodies) ----
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A force in the object's local axes.
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Torque about world axes (newton-metres for Force).
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class detail::PhysicsImpl;
  [[nodiscard]] bool checkFinite(Vec3 v, const char* what) const;

  detail::PhysicsImpl* m_physics = nullptr;
  detail::BodyRecord* m_record = nullptr;
  // Forces and impulses gathered since the last step, world space, about the centre of mass.
  Vec3 m_force{0, 0, 0}, m_torque{0, 0, 0};
  Vec3 m_impulse{0, 0, 0}, m_angularImpulse{0, 0, 0};
  // Velocity changes that need the mass and inertia, resolved at the step.
  Vec3 m_velocityChange{0, 0, 0}, m_angularVelocityChange{0, 0, 0};
  Vec3 m_acceleration{0, 0, 0}, m_angularAcceleration{0, 0, 0};
  // Velocity kept until the body exists in the physics world.
  Vec3 m_velocity{0, 0, 0}, m_angularVelocity{0, 0, 0};
  Vec3 m_centerOfMass{0, 0, 0};
  bool m_customCenterOfMass = false;
};

} // namespace lp
