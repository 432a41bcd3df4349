#pragma once
// A wheel of a vehicle: a suspension ray cast down from the wheel's object, with a tyre that drives,
// brakes and steers the rigid body it is mounted on (the nearest RigidBody on its object or above it).
// Put the wheel's object where the wheel's centre sits with the suspension fully compressed; the
// suspension reaches `suspensionDistance` below that.
//
// Sign conventions: positive motor torque drives the vehicle forwards (+Z of the body), a positive steer
// angle turns the wheel to the right, and rpm is positive while the wheel rolls forwards. While a wheel
// has motor torque, its brake torque is not applied.

#include "platform/core/SceneBehaviour.h"

namespace lp {

class RigidBody;
namespace detail {
class PhysicsImpl;
} // namespace detail

class VehicleWheel final : public SceneBehaviour {
public:
  // ---- designer fields ----
  float radius = 0.35f;              ///< metres
  float suspensionDistance = 0.3f;   ///< metres of travel
  float suspensionSpring = 35000.0f; ///< newtons per metre of compression
  float suspensionDamper = 4500.0f;  ///< newton-seconds per metre
  float friction = 1.5f;             ///< tyre grip: the largest force as a multiple of the wheel's load

  // ---- driving (set by the game every step it wants them) ----
  float motorTorque = 0; ///< newton-metres
  float brakeTorque = 0; ///< newton-metres, >= 0
  float steerAngle = 0;  ///< degrees

  static void describe(TypeBuilder<VehicleWheel>& t);
  ~VehicleWheel() override;

  // ---- readings (updated after every physics step) ----
  /// Revolutions per minute, negative while rolling backwards.
  [[nodiscard]] float rpm() const { return m_rpm; }
  [[nodiscard]] bool isGrounded() const { return m_grounded; }
  /// Where the visible tyre goes: the wheel's centre on its suspension, and its steered, rolling rotation.
  void worldPose(Vec3& position, Quat& rotation) const;
  /// The ground point under the wheel (valid while grounded).
  [[nodiscard]] Vec3 contactPoint() const { return m_contactPoint; }
  [[nodiscard]] RigidBody* attachedRigidBody() const;

  void onEnable() override;
  void onDisable() override;

private:
  friend class detail::PhysicsImpl;
  detail::PhysicsImpl* m_physics = nullptr;
  bool m_poseValid = false;
  bool m_grounded = false;
  float m_rpm = 0;
  Vec3 m_position{0, 0, 0};
  Quat m_rotation = kIdentity;
  Vec3 m_contactPoint{0, 0, 0};
};

} // namespace lp
