/*
 * Connects a scene object's rigid body to the Bullet body that simulates it. Enabling adds the
 * component to the physics system, and disabling or destroying it takes it out again. Velocities
 * are kept in a local copy and also passed to Bullet once m_record holds a body. Forces and
 * torques never touch Bullet here: they add up in members, sorted by mode, until a physics step
 * uses them. Vectors that set or add motion must be finite, since one NaN would spoil a whole sum.
 */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/RigidBody.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace lp {

LP_REGISTER(RigidBody);

using detail::fromBt;
using detail::toBt;

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("constraints", &RigidBody::constraints)
      .field("startVelocity", &RigidBody::startVelocity);
}

RigidBody::~RigidBody() {
  if (m_physics) m_physics->removeBody(*this);
}

// Colliders remember their body; a body that comes or goes, even disabled, makes them look again.
void RigidBody::awake() { installPhysics(world()).impl().bodiesChanged(); }

// Turns the object's own axes into world axes: under a rotation that takes +Z to +X, (0, 0, 5)
// becomes (5, 0, 0). Zero is skipped so that a velocity set before start is kept.
void RigidBody::start() {
  if (startVelocity != Vec3(0)) setVelocity(object().rotation() * startVelocity);
}

void RigidBody::onEnable() { installPhysics(world()).impl().addBody(*this); }

// Looks the system up instead of installing it, so a null result simply means there is nothing to
// tell.
void RigidBody::onDestroy() {
  if (PhysicsSystem* p = world().system<PhysicsSystem>()) p->impl().bodiesChanged();
}

void RigidBody::onDisable() {
  if (m_physics) m_physics->removeBody(*this);
}

bool RigidBody::checkFinite(Vec3 v, const char* what) const {
  if (finite(v)) return true;
  const std::string path = object().path();
  // The key joins the quantity and the object's path, so a bad force does not silence a later
  // report of a bad torque.
  logOnce(std::string("rigid-body-nan:") + what + ":" + path,
          path + ": RigidBody ignored a " + what + " that is not a number");
  return false;
}

Vec3 RigidBody::velocity() const {
  // Bullet's value comes first because simulation changes it; m_velocity only answers while there
  // is no Bullet body.
  if (m_record && m_record->rigid) return fromBt(m_record->rigid->getLinearVelocity());
  return m_velocity;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!checkFinite(v, "velocity") || isKinematic) return;
  m_velocity = v;
  if (m_record && m_record->rigid) m_record->rigid->setLinearVelocity(toBt(v));
}

Vec3 RigidBody::angularVelocity() const {
  if (m_record && m_record->rigid) return fromBt(m_record->rigid->getAngularVelocity());
  return m_angularVelocity;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!checkFinite(w, "angular velocity") || isKinematic) return;
  m_angularVelocity = w;
  if (m_record && m_record->rigid) m_record->rigid->setAngularVelocity(toBt(w));
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vec3 RigidBody::centerOfMass() const {
  if (m_customCenterOfMass || !m_record) return m_centerOfMass;
  return m_record->centerOfMass;
}

void RigidBody::setCenterOfMass(Vec3 local) {
  if (!checkFinite(local, "centre of mass")) return;
  // Setting the same centre again does not mark the parts dirty. A first call with (0, 0, 0) still
  // passes, as the custom flag is not yet set.
  if (m_customCenterOfMass && local == m_centerOfMass) return;
  m_customCenterOfMass = true;
  m_centerOfMass = local;
  if (m_record) m_record->partsDirty = true;
}

void RigidBody::resetCenterOfMass() {
  if (!m_customCenterOfMass) return;
  m_customCenterOfMass = false;
  if (m_record) m_record->partsDirty = true;
}

Vec3 RigidBody::worldCenterOfMass() const {
  const SceneObject& o = object();
  // The offset is rotated but not scaled, so it stays in metres on a scaled object.
  return o.position() + o.rotation() * centerOfMass();
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (!checkFinite(force, "force")) return;
  switch (mode) {
  case ForceMode::Force:
    m_force += force;
    break;
  case ForceMode::Acceleration:
    m_acceleration += force;
    break;
  case ForceMode::Impulse:
    m_impulse += force;
    break;
  case ForceMode::VelocityChange:
    m_velocityChange += force;
    break;
  }
}

void RigidBody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(object().rotation() * force, mode); }

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  // Both are checked before anything is added, so a bad point cannot leave a force without its
  // torque.
  if (!checkFinite(force, "force") || !checkFinite(worldPoint, "force position")) return;
  // Off the centre, a mass-free mode still has to turn the body by its inertia: use the equivalent force.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // With mass 3, an acceleration of (0, 0, 2) becomes a force of (0, 0, 6); at an arm of (1, 0,
    // 0) it adds the torque (0, -6, 0).
    force *= mass;
    mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
  }
  Vec3 arm = worldPoint - worldCenterOfMass();
  addForce(force, mode);
  addTorque(glm::cross(arm, force), mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (!checkFinite(torque, "torque")) return;
  switch (mode) {
  case ForceMode::Force:
    m_torque += torque;
    break;
  case ForceMode::Acceleration:
    m_angularAcceleration += torque;
    break;
  case ForceMode::Impulse:
    m_angularImpulse += torque;
    break;
  case ForceMode::VelocityChange:
    m_angularVelocityChange += torque;
    break;
  }
}

} // namespace lp
