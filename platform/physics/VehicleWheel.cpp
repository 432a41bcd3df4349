/*
 * Ties a wheel component to the physics system that simulates it. Enabling registers the wheel,
 * disabling or destroying it removes it, and the physics side writes back the pose that callers
 * read here.
 */
#include "platform/physics/VehicleWheel.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace lp {

LP_REGISTER(VehicleWheel);

void VehicleWheel::describe(TypeBuilder<VehicleWheel>& t) {
  t.field("radius", &VehicleWheel::radius)
      .field("suspensionDistance", &VehicleWheel::suspensionDistance)
      .field("suspensionSpring", &VehicleWheel::suspensionSpring)
      .field("suspensionDamper", &VehicleWheel::suspensionDamper)
      .field("friction", &VehicleWheel::friction)
      .field("motorTorque", &VehicleWheel::motorTorque)
      .field("brakeTorque", &VehicleWheel::brakeTorque)
      .field("steerAngle", &VehicleWheel::steerAngle);
}

VehicleWheel::~VehicleWheel() {
  // removeWheel clears m_physics, so this does nothing for a wheel that was already disabled.
  if (m_physics) m_physics->removeWheel(*this);
}

void VehicleWheel::onEnable() { installPhysics(world()).impl().addWheel(*this); }

void VehicleWheel::onDisable() {
  if (m_physics) m_physics->removeWheel(*this);
}

void VehicleWheel::worldPose(Vec3& position, Quat& rotation) const {
  // The flag is cleared when the wheel is removed or has no vehicle, so an old simulated pose is
  // not returned.
  if (m_poseValid) {
    position = m_position;
    rotation = m_rotation;
    return;
  }
  position = object().position();
  rotation = object().rotation();
}

RigidBody* VehicleWheel::attachedRigidBody() const { return object().getInParent<RigidBody>(); }

} // namespace lp
