// The character controller's move: push out of overlaps, rise (for a step), slide sideways, come down.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/CharacterController.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_REGISTER(CharacterController);

namespace detail {

namespace {

// Whether the collider (or body) behind `p` hangs below the controller's own object, such as a hit box on
// the character's hand: it moves with the controller, and bumping into it would push the controller away
// from itself for as long as it is out.
bool ridesWith(const Proxy& p, const ColliderRecord& self) {
  if (!self.collider) return false;
  const SceneObject* part = nullptr;
  if (p.collider && p.collider->collider)
    part = &p.collider->collider->object();
  else if (p.body && p.body->body)
    part = &p.body->body->object();
  const SceneObject& owner = self.collider->object();
  return part && (part == &owner || part->isChildOf(owner));
}

// What a controller bumps into: solid colliders on layers its layer collides with, never itself or its
// own parts.
bool controllerSees(const PhysicsImpl& impl, const ColliderRecord& self, const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* p = o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
  if (!p || p == &self.proxy || p->role == Role::Off || p->role == Role::Trigger) return false;
  if (ridesWith(*p, self)) return false;
  return impl.layers.masksCollide(self.proxy.layers, p->layers);
}

// Hits count only while moving into a surface; grazing or leaving it is free.
constexpr float kFacing = -1e-4f;

} // namespace

float PhysicsImpl::sweepController(const ColliderRecord& r, Vec3 from, Vec3 to, Vec3& normal,
                                   Vec3& point) const {
  Vec3 delta = to - from;
  if (glm::length(delta) < 1e-7f || !r.btShape) return 1.0f;
  struct Callback final : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const PhysicsImpl& impl, const ColliderRecord& self, Vec3 from, Vec3 to)
        : ClosestConvexResultCallback(toBt(from), toBt(to)), m_impl(impl), m_self(self),
          m_dir(toBt(to - from)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return controllerSees(m_impl, m_self, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      btVector3 n = normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (n.dot(m_dir) >= kFacing * m_dir.length()) return m_closestHitFraction;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsImpl& m_impl;
    const ColliderRecord& m_self;
    btVector3 m_dir;
  } cb(*this, r, from, to);
  auto* shape = static_cast<const btConvexShape*>(r.btShape.get());
  dynamics->convexSweepTest(shape, toBt(from, kIdentity), toBt(to, kIdentity), cb);
  if (!cb.hasHit()) return 1.0f;
  normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
  point = fromBt(cb.m_hitPointWorld);
  return cb.m_closestHitFraction;
}

bool PhysicsImpl::rayController(const ColliderRecord& r, Vec3 from, Vec3 to, Vec3& normal) const {
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    Callback(const PhysicsImpl& impl, const ColliderRecord& self, Vec3 from, Vec3 to)
        : ClosestRayResultCallback(toBt(from), toBt(to)), m_impl(impl), m_self(self) {
      m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return controllerSees(m_impl, m_self, proxy);
    }
    const PhysicsImpl& m_impl;
    const ColliderRecord& m_self;
  } cb(*this, r, from, to);
  dynamics->rayTest(toBt(from), toBt(to), cb);
  if (!cb.hasHit()) return false;
  normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
  return true;
}

Vec3 PhysicsImpl::depenetrateController(const ColliderRecord& r, Vec3 centre) {
  if (!r.object) return centre;
  struct Callback final : btCollisionWorld::ContactResultCallback {
    Callback(const PhysicsImpl& impl, const ColliderRecord& self) : m_impl(impl), m_self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return controllerSees(m_impl, m_self, proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float d = cp.getDistance();
      if (d >= deepest) return 0;
      Vec3 n = fromBt(cp.m_normalWorldOnB); // from the second object towards the first
      if (w0->getCollisionObject() != m_self.object.get()) n = -n;
      deepest = d;
      push = n * -d;
      return 0;
    }
    const PhysicsImpl& m_impl;
    const ColliderRecord& m_self;
    float deepest = -1e-4f;
    Vec3 push{0, 0, 0};
  };
  btCollisionObject& o = *r.object;
  // Deepest overlap first; a few rounds settle corners.
  for (int i = 0; i < 4; ++i) {
    o.setWorldTransform(toBt(centre, kIdentity));
    Callback cb(*this, r);
    dynamics->contactTest(&o, cb);
    if (cb.deepest >= -1e-4f) break;
    centre += cb.push;
  }
  o.setWorldTransform(toBt(r.shape.center, kIdentity));
  return centre;
}

} // namespace detail

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
  describeCommon(t);
  t.field("height", &CharacterController::height)
      .field("radius", &CharacterController::radius)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth);
}

bool CharacterController::localShape(ColliderShape& out, std::string& problem) const {
  if (!std::isfinite(radius) || radius <= 0 || !std::isfinite(height) || height <= 0) {
    problem = "radius and height must be positive";
    return false;
  }
  if (!std::isfinite(stepOffset) || !std::isfinite(slopeLimit) || !std::isfinite(skinWidth)) {
    problem = "stepOffset, slopeLimit and skinWidth must be numbers";
    return false;
  }
  out.kind = ColliderShape::Kind::Capsule;
  out.radius = radius;
  out.height = std::max(height, 2 * radius);
  out.axis = 1;
  return true;
}

CollisionFlags CharacterController::move(Vec3 motion) {
  // The path is built only for a message: moves are many a frame.
  if (!finite(motion)) {
    const std::string path = object().path();
    logOnce("controller-nan:" + path, path + ": CharacterController ignored a move that is not a number");
    return kCollidedNone;
  }
  if (!isActiveAndEnabled() || !m_physics) {
    const std::string path = object().path();
    logOnce("controller-inactive:" + path, path + ": CharacterController cannot move while it is disabled");
    return kCollidedNone;
  }
  detail::PhysicsImpl& impl = *m_physics;
  impl.sync();
  detail::ColliderRecord* r = m_record;
  if (!r || r->role != detail::Role::Controller) return m_flags = kCollidedNone;

  const float skin = std::max(0.0f, skinWidth);
  const float step = std::max(0.0f, stepOffset);
  const float walkable = std::cos(clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  const Vec3 start = r->shape.center;
  Vec3 n{0, 1, 0}, point{0, 0, 0};
  uint32_t flags = kCollidedNone;
  const bool wasGrounded = isGrounded();

  Vec3 pos = impl.depenetrateController(*r, start);
  const Vec3 horizontal{motion.x, 0, motion.z};
  const float up = std::max(0.0f, motion.y);
  const float down = std::max(0.0f, -motion.y);
  const bool walking = glm::length(horizontal) > 1e-6f;

  // Up: the motion's own rise, plus room to walk onto a step.
  float rise = up + (wasGrounded && walking ? step : 0.0f);
  float raised = 0;
  if (rise > 0) {
    float f = impl.sweepController(*r, pos, pos + kUp * rise, n, point);
    raised = f < 1 ? std::max(0.0f, f * rise - skin) : rise;
    pos.y += raised;
    if (f < 1 && raised < up) flags |= kCollidedAbove;
  }
  const float stepped = raised - std::min(raised, up);

  // Sides: slide along what is in the way; surfaces steeper than the limit are walls.
  Vec3 remaining = horizontal;
  for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
    float length = glm::length(remaining);
    Vec3 dir = remaining / length;
    float f = impl.sweepController(*r, pos, pos + remaining, n, point);
    if (f >= 1) {
      pos += remaining;
      break;
    }
    float moved = std::max(0.0f, f * length - skin);
    pos += dir * moved;
    Vec3 rest = dir * (length - moved);
    if (n.y < walkable) {
      flags |= kCollidedSides;
      Vec3 flat{n.x, 0, n.z};
      if (glm::length(flat) < 1e-4f) break;
      n = glm::normalize(flat);
    }
    remaining = rest - n * glm::dot(rest, n);
    if (glm::dot(remaining, horizontal) <= 0) break; // never slide back towards where it came from
  }

  // Down: the motion's own fall, the step it rose for, and for a character on the ground the reach to
  // follow stairs and slopes down without leaving them.
  const float follow = wasGrounded && up == 0 ? step : 0.0f;
  const float fall = down + stepped;
  const float reach = fall + follow;
  if (reach > 0) {
    float f = impl.sweepController(*r, pos, pos - kUp * reach, n, point);
    if (f < 1) {
      float moved = std::max(0.0f, f * reach - skin);
      pos.y -= moved;
      bool ground = n.y >= walkable;
      if (!ground) {
        // Resting on an edge reads as steep; the surface just beside the contact tells the truth, as long
        // as the edge is low enough to have been stepped onto.
        Vec3 away{point.x - pos.x, 0, point.z - pos.z};
        const float startBottom = start.y - r->shape.height * 0.5f;
        if (glm::length(away) > 1e-4f && point.y - startBottom <= step + skin + 0.01f) {
          Vec3 probe = point + glm::normalize(away) * 0.02f;
          Vec3 below;
          ground =
              impl.rayController(*r, probe + kUp * 0.05f, probe - kUp * 0.1f, below) && below.y >= walkable;
        }
      }
      if (ground) {
        flags |= kCollidedBelow;
      } else if (fall > moved) {
        // Too steep to stand on: the rest of the fall slides down the slope.
        Vec3 slide = -kUp * (fall - moved);
        slide -= n * glm::dot(slide, n);
        float g = impl.sweepController(*r, pos, pos + slide, n, point);
        pos += slide * (g < 1 ? std::max(0.0f, g - skin / std::max(glm::length(slide), 1e-6f)) : 1.0f);
      }
    } else {
      pos.y -= fall; // nothing within reach below: fall by the motion alone
    }
  }

  SceneObject& o = object();
  o.setPosition(o.position() + (pos - start));
  impl.syncCollider(*r);
  const float dt = world().time().deltaTime;
  m_velocity = dt > 0 ? (pos - start) / dt : Vec3(0);
  m_flags = static_cast<CollisionFlags>(flags);
  return m_flags;
}

bool CharacterController::simpleMove(Vec3 velocity) {
  if (!finite(velocity)) {
    const std::string path = object().path();
    logOnce("controller-nan:" + path, path + ": CharacterController ignored a move that is not a number");
    return isGrounded();
  }
  const float dt = world().time().deltaTime;
  const float gravity = installPhysics(world()).gravity().y;
  if (isGrounded()) m_fallSpeed = 0;
  m_fallSpeed += gravity * dt;
  move(Vec3{velocity.x * dt, m_fallSpeed * dt, velocity.z * dt});
  if (isGrounded()) m_fallSpeed = 0;
  if ((m_flags & kCollidedAbove) && m_fallSpeed > 0) m_fallSpeed = 0;
  return isGrounded();
}

} // namespace lp
