// Contacts: which pairs of colliders touch after a step, and the enter, stay and exit calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/PhysicsInternal.h"

#include "platform/core/SceneObject.h"

namespace lp::detail {

namespace {

// Solids count as touching a little before they overlap, so a body resting on the floor does not
// flicker between touching and not; triggers need a true overlap.
constexpr float kTouchDistance = 0.01f;

// Adds one contact point as one side sees it. With a world normal of (0, 1, 0) and an applied
// impulse of 5, body 0 adds (0, 5, 0) to its total and body 1 adds (0, -5, 0).
void addPoint(CollisionInfo& info, const btManifoldPoint& pt, bool isBody0, Collider* self, Collider* other) {
  Vec3 n = fromBt(pt.m_normalWorldOnB); // points from body 1 to body 0
  if (!isBody0) n = -n;
  ContactPoint cp;
  // The two surface points lie apart by the separation, so their midpoint gives both sides the
  // same position.
  cp.point = (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f;
  cp.normal = n;
  cp.separation = pt.getDistance();
  cp.thisCollider = self;
  cp.otherCollider = other;
  info.contacts.push_back(cp);
  info.impulse += n * pt.getAppliedImpulse();
}

// Leaves contacts and impulse alone, since addPoint has already gathered them by the time this
// runs.
void fillSides(CollisionInfo& info, Collider& self, Collider& other, Vec3 selfVelocity, Vec3 otherVelocity) {
  info.collider = &other;
  info.rigidBody = other.attachedRigidBody();
  info.object = &other.object();
  info.thisCollider = &self;
  info.relativeVelocity = selfVelocity - otherVelocity;
}

} // namespace

// Finds the collider behind a Bullet object. A static, trigger or controller has its own; a body's
// compound picks by child index, which works because parts are kept in compound child order. An
// index outside the list, such as -1, falls back to the first part.
Collider* PhysicsImpl::colliderOf(const btCollisionObject* object, int childIndex) const {
  auto* p = object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
  if (!p) return nullptr;
  if (p->collider) return p->collider->collider;
  if (!p->body || p->body->parts.empty()) return nullptr;
  const auto& parts = p->body->parts;
  size_t i =
      childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size() ? static_cast<size_t>(childIndex) : 0;
  return parts[i]->collider;
}

Vec3 PhysicsImpl::colliderVelocity(const Collider& c) const {
  // The cast relies on isController being set only for a CharacterController.
  if (c.m_record && c.m_record->isController) return static_cast<const CharacterController&>(c).velocity();
  RigidBody* rb = c.attachedRigidBody();
  // The solver has already changed the body's velocity by now, so the one saved before the step is
  // used. A collider without a body counts as standing still.
  return rb && rb->m_record ? rb->m_record->stepVelocity : Vec3(0);
}

// Builds this step's pairs from Bullet's manifolds and compares them by key with those of the
// previous step: a key only in the old map is an exit, one only in the new map an enter, and one
// in both a stay, which is reported for triggers alone.
void PhysicsImpl::gatherAndDeliverContacts() {
  std::map<PairKey, Pair> now;
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto* p0 = static_cast<const Proxy*>(o0->getUserPointer());
    auto* p1 = static_cast<const Proxy*>(o1->getUserPointer());
    if (!p0 || !p1) continue;
    const bool trigger = p0->role == Role::Trigger || p1->role == Role::Trigger;
    const float limit = trigger ? 0.0f : kTouchDistance;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // At a separation of 0.005 a solid pair touches but a trigger pair does not.
      if (pt.getDistance() >= limit) continue;
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Bullet may list the two bodies in either order; sorting by serial gives a pair the same
      // key in every step.
      const bool zeroFirst = c0->m_serial < c1->m_serial;
      Collider* a = zeroFirst ? c0 : c1;
      Collider* b = zeroFirst ? c1 : c0;
      // Points that share two colliders gather in one pair, while a manifold between compounds can
      // yield several pairs.
      auto [it, fresh] = now.try_emplace(PairKey{a->m_serial, b->m_serial});
      Pair& p = it->second;
      if (fresh) {
        p.a = a;
        p.b = b;
        p.trigger = trigger;
      }
      if (!trigger) {
        addPoint(p.infoA, pt, zeroFirst, a, b);
        addPoint(p.infoB, pt, !zeroFirst, b, a);
      }
    }
  }

  std::vector<Pair> exits, enters, stays;
  for (auto& [key, p] : pairs)
    if (!now.count(key)) exits.push_back(p);
  for (auto& [key, p] : now) {
    Collider& a = *p.a.get();
    Collider& b = *p.b.get();
    Vec3 va = colliderVelocity(a), vb = colliderVelocity(b);
    fillSides(p.infoA, a, b, va, vb);
    fillSides(p.infoB, b, a, vb, va);
    auto old = pairs.find(key);
    // The speed of an impact is the one they met with; later steps keep it.
    if (old != pairs.end()) {
      p.infoA.relativeVelocity = old->second.infoA.relativeVelocity;
      p.infoB.relativeVelocity = old->second.infoB.relativeVelocity;
    }
    if (old == pairs.end())
      enters.push_back(p);
    else if (p.trigger)
      stays.push_back(p);
  }
  // The three lists hold copies, so the calls below do not iterate over this map while behaviours
  // run.
  pairs = std::move(now);

  for (Pair& p : exits) {
    // An exiting pair still carries the points of the last step in which it touched.
    p.infoA.contacts.clear();
    p.infoB.contacts.clear();
    deliver(p, p.trigger ? kHookTriggerExit : kHookCollisionExit);
  }
  for (const Pair& p : enters) deliver(p, p.trigger ? kHookTriggerEnter : kHookCollisionEnter);
  for (const Pair& p : stays) deliver(p, kHookTriggerStay);
}

void PhysicsImpl::deliver(const Pair& p, uint32_t hook) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  // With either collider gone there is nothing to hand over, so neither side is called.
  if (!a || !b) return;
  // Each side: the collider's object, and its rigid body's object when that is another one.
  auto send = [&](Collider& self, Collider& other, const CollisionInfo& info) {
    Ref<SceneObject> own(&self.object());
    RigidBody* rb = self.attachedRigidBody();
    // Left null when the body sits on the collider's own object, which would otherwise be called
    // twice.
    Ref<SceneObject> bodyObject(rb && &rb->object() != &self.object() ? &rb->object() : nullptr);
    for (const Ref<SceneObject>& target : {own, bodyObject}) {
      SceneObject* t = target.get();
      if (!t) continue;
      if (p.trigger)
        world.dispatchTrigger(hook, *t, other);
      else
        world.dispatchCollision(hook, *t, info);
    }
  };
  // Destruction waits for the end of the frame, so both colliders outlive these calls.
  send(*a, *b, p.infoA);
  send(*b, *a, p.infoB);
}

} // namespace lp::detail
