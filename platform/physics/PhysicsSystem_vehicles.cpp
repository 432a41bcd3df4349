// Vehicles: the wheels of each rigid body drive it through one Bullet ray-cast vehicle.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/PhysicsInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cmath>

namespace lp::detail {

namespace {

// Rolling resistance as a share of a wheel's load.
constexpr float kRollingResistance = 0.015f;

// Suspension rays see everything solid that the body's layers collide with, except the body itself.
struct WheelRaycaster final : btVehicleRaycaster {
  WheelRaycaster(const PhysicsImpl& impl, const BodyRecord& body) : m_impl(impl), m_body(body) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const WheelRaycaster& owner)
          : ClosestRayResultCallback(a, b), m_owner(owner) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      }
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
        if (!p || p->role == Role::Off || p->role == Role::Trigger || p->body == &m_owner.m_body)
          return false;
        return m_owner.m_impl.layers.masksCollide(m_owner.m_body.proxy.layers, p->layers);
      }
      const WheelRaycaster& m_owner;
    } cb(from, to, *this);
    m_impl.dynamics->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  const PhysicsImpl& m_impl;
  const BodyRecord& m_body;
};

// Where a wheel mounts in the body's Bullet frame (which sits on the centre of mass).
Vec3 mountPoint(const VehicleWheel& w, const BodyRecord& b) {
  const SceneObject& bo = b.body->object();
  return glm::inverse(bo.rotation()) * (w.object().position() - bo.position()) - b.centerOfMass;
}

bool usableWheel(const VehicleWheel& w) {
  bool ok = std::isfinite(w.radius) && w.radius > 0 && std::isfinite(w.suspensionDistance) &&
            w.suspensionDistance >= 0 && std::isfinite(w.suspensionSpring) && w.suspensionSpring >= 0 &&
            std::isfinite(w.suspensionDamper) && w.suspensionDamper >= 0 && std::isfinite(w.friction) &&
            w.friction >= 0;
  if (!ok)
    logOnce("wheel-shape:" + w.object().path(),
            w.object().path() +
                ": VehicleWheel needs a positive radius and no negative suspension or friction");
  return ok;
}

float usableInput(const VehicleWheel& w, float value, const char* what) {
  if (std::isfinite(value)) return value;
  logOnce(std::string("wheel-input:") + what + ":" + w.object().path(),
          w.object().path() + ": VehicleWheel ignored a " + what + " that is not a number");
  return 0;
}

} // namespace

void PhysicsImpl::addWheel(VehicleWheel& w) {
  if (w.m_physics) return;
  auto r = std::make_unique<WheelRecord>();
  r->wheel = &w;
  w.m_physics = this;
  wheels.push_back(std::move(r));
}

void PhysicsImpl::removeWheel(VehicleWheel& w) {
  for (auto& r : wheels)
    if (r->wheel == &w && r->body) {
      // The vehicle lists this wheel: rebuild it without.
      teardownVehicle(*r->body);
      r->body->wheelsDirty = true;
    }
  std::erase_if(wheels, [&w](const std::unique_ptr<WheelRecord>& r) { return r->wheel == &w; });
  w.m_physics = nullptr;
  w.m_poseValid = false;
  w.m_grounded = false;
  w.m_rpm = 0;
}

void PhysicsImpl::syncWheels() {
  for (auto& r : wheels) {
    RigidBody* rb = r->wheel->attachedRigidBody();
    BodyRecord* body =
        rb && rb->m_record && rb->m_record->rigid && usableWheel(*r->wheel) ? rb->m_record : nullptr;
    if (body != r->body) {
      if (r->body) r->body->wheelsDirty = true;
      if (body) body->wheelsDirty = true;
      r->body = body;
    }
  }
  for (auto& b : bodies) {
    if (b->wheelsDirty) buildVehicle(*b);
    if (!b->vehicle) continue;
    btRaycastVehicle& v = *b->vehicle->vehicle;
    for (WheelRecord* r : b->vehicle->wheels) {
      const VehicleWheel& w = *r->wheel;
      btWheelInfo& info = v.getWheelInfo(r->index);
      info.m_chassisConnectionPointCS = toBt(mountPoint(w, *b));
      info.m_suspensionRestLength1 = w.suspensionDistance;
      info.m_maxSuspensionTravelCm = w.suspensionDistance * 100.0f;
      info.m_wheelsRadius = w.radius;
      // Bullet's suspension constants are per kilogram of the whole body.
      info.m_suspensionStiffness = w.suspensionSpring / b->mass;
      info.m_wheelsDampingCompression = w.suspensionDamper / b->mass;
      info.m_wheelsDampingRelaxation = w.suspensionDamper / b->mass;
      info.m_frictionSlip = w.friction;
      info.m_maxSuspensionForce = 1e7f;
      // Side forces act a little above the ground so that hard cornering leans the body without rolling it.
      info.m_rollInfluence = 0.1f;
      v.applyEngineForce(usableInput(w, w.motorTorque, "motor torque") / w.radius, r->index);
      // Bullet's brake is the most impulse a wheel's rolling resistance may apply in one step. Tyres
      // always resist rolling a little, so a parked car stays parked.
      float brake = std::max(0.0f, usableInput(w, w.brakeTorque, "brake torque")) / w.radius;
      brake = std::max(brake, kRollingResistance * info.m_wheelsSuspensionForce);
      v.setBrake(brake * lastStep, r->index);
      v.setSteeringValue(usableInput(w, w.steerAngle, "steer angle") * kDeg2Rad, r->index);
    }
  }
}

void PhysicsImpl::buildVehicle(BodyRecord& b) {
  teardownVehicle(b);
  b.wheelsDirty = false;
  if (!b.rigid) return;
  auto rec = std::make_unique<VehicleRecord>();
  for (auto& r : wheels)
    if (r->body == &b) rec->wheels.push_back(r.get());
  if (rec->wheels.empty()) return;
  rec->raycaster = std::make_unique<WheelRaycaster>(*this, b);
  btRaycastVehicle::btVehicleTuning tuning;
  rec->vehicle = std::make_unique<btRaycastVehicle>(tuning, b.rigid.get(), rec->raycaster.get());
  rec->vehicle->setCoordinateSystem(0, 1, 2);
  for (size_t i = 0; i < rec->wheels.size(); ++i) {
    WheelRecord& r = *rec->wheels[i];
    const VehicleWheel& w = *r.wheel;
    Vec3 mount = mountPoint(w, b);
    // Rays point down the body's -Y; the axle along -X makes +Z the rolling direction.
    rec->vehicle->addWheel(toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionDistance,
                           w.radius, tuning, mount.z > 0);
    r.index = static_cast<int>(i);
  }
  b.vehicle = std::move(rec);
}

void PhysicsImpl::teardownVehicle(BodyRecord& b) {
  if (!b.vehicle) return;
  for (WheelRecord* r : b.vehicle->wheels) r->index = -1;
  b.vehicle.reset();
}

void PhysicsImpl::updateVehicles(float dt) {
  // Before the step rather than after it (as a Bullet action would), so that the springs and gravity
  // meet within one step and a car at rest reads a velocity of zero.
  for (auto& b : bodies)
    if (b->vehicle) b->vehicle->vehicle->updateVehicle(dt);
}

void PhysicsImpl::readWheels() {
  for (auto& r : wheels) {
    VehicleWheel& w = *r->wheel;
    BodyRecord* b = r->body;
    if (!b || !b->vehicle || r->index < 0) {
      w.m_poseValid = false;
      w.m_grounded = false;
      w.m_rpm = 0;
      continue;
    }
    btRaycastVehicle& v = *b->vehicle->vehicle;
    btWheelInfo& info = v.getWheelInfo(r->index);
    // Placing the tyre on the moved body clears Bullet's contact flag: keep the step's reading.
    const bool contact = info.m_raycastInfo.m_isInContact;
    v.updateWheelTransform(r->index, false);
    info.m_raycastInfo.m_isInContact = contact;
    const btTransform& t = info.m_worldTransform;
    w.m_position = fromBt(t.getOrigin());
    w.m_rotation = glm::normalize(fromBt(t.getRotation()));
    w.m_poseValid = true;
    w.m_grounded = contact;
    if (w.m_grounded) {
      w.m_contactPoint = fromBt(info.m_raycastInfo.m_contactPointWS);
      Vec3 normal = fromBt(info.m_raycastInfo.m_contactNormalWS);
      btVector3 rel = info.m_raycastInfo.m_hardPointWS - b->rigid->getCenterOfMassPosition();
      Vec3 velocity = fromBt(b->rigid->getVelocityInLocalPoint(rel));
      // The tyre rolls about its axle (its X, which the spin leaves alone) along the ground's plane.
      Vec3 axle = w.m_rotation * kRight;
      Vec3 forward = glm::normalize(glm::cross(axle, normal));
      float rolling = glm::dot(forward, velocity) / w.radius; // radians per second
      w.m_rpm = rolling * 60.0f / (2.0f * kPi);
    } else {
      // A wheel in the air keeps spinning and slowly runs down.
      w.m_rpm *= 0.99f;
    }
  }
}

} // namespace lp::detail
