// Queries: rays, sphere sweeps and overlaps, filtered by layer masks and the trigger switch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/PhysicsInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace lp {

namespace detail {

namespace {

// Rays longer than this lose too much precision in single floats to be worth casting.
constexpr float kLongestRay = 1e5f;

// Walks from Bullet's broadphase entry to the collision object and then to the Proxy that
// buildCollider or createBody stored as its user pointer. The result is null for an object that
// carries no user pointer, so callers must test it.
const Proxy* proxyOf(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

// The coarse filter, run before Bullet does any exact shape work. A body's layers are the union of
// its parts' layers, so passing here only means that some part may match; PhysicsImpl::accepts
// settles it for the part that was hit.
bool proxyPasses(const Proxy* p, const QueryFilter& filter) {
  if (!p || p->role == Role::Off) return false;
  if (p->role == Role::Trigger && !filter.hitTriggers) return false;
  return (p->layers & filter.layerMask) != 0;
}

// Bullet's default ray test against solids loses precision on large shapes (a 2 km road).
constexpr unsigned int kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// For a compound, Bullet reports the child's index in m_triangleIndex; for a triangle mesh the
// same field is a triangle number. Without shape info the answer is -1, so the value means a child
// only when the object is a body.
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Collects ray hits in one of two ways: the single nearest hit, or one entry for each collider
// along the ray, holding that collider's nearest hit.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsImpl& impl, QueryFilter filter, bool all)
      : m_impl(impl), m_filter(filter), m_all(all) {
    m_flags |= kRayFlags;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyPasses(proxyOf(proxy), m_filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = childOf(r.m_localShapeInfo);
    // Returning the unchanged fraction leaves the ray at its present length, so a rejected part
    // does not hide what lies behind it.
    if (!m_impl.accepts(r.m_collisionObject, child, m_filter)) return m_closestHitFraction;
    Collider* c = m_impl.colliderOf(r.m_collisionObject, child);
    // Bullet hands over some normals in the object's own frame; those are turned by its basis so
    // that the stored normal is always in world space.
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (m_all) {
      // One collider can be reported more than once, as when a ray enters and leaves a mesh
      // through different triangles. With fractions 0.6 and then 0.4 the entry is overwritten and
      // 0.4 stays; in the other order the 0.6 is dropped.
      auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
      if (it == hits.end())
        hits.push_back({c, r.m_hitFraction, fromBt(n)});
      else if (r.m_hitFraction < it->fraction)
        *it = {c, r.m_hitFraction, fromBt(n)};
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction; // keep going for the others
    }
    // Shortening the ray makes Bullet skip anything farther away, so each later report is nearer
    // and may simply replace the stored hit.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, {c, r.m_hitFraction, fromBt(n)});
    return r.m_hitFraction;
  }

  struct Hit {
    Collider* collider;
    float fraction;
    Vec3 normal;
  };
  std::vector<Hit> hits;

private:
  const PhysicsImpl& m_impl;
  QueryFilter m_filter;
  bool m_all;
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsImpl& impl, QueryFilter filter) : m_impl(impl), m_filter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyPasses(proxyOf(proxy), m_filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = childOf(r.m_localShapeInfo);
    if (!m_impl.accepts(r.m_hitCollisionObject, child, m_filter)) return m_closestHitFraction;
    // On a tie the first collider reported is kept.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = m_impl.colliderOf(r.m_hitCollisionObject, child);
    normal = fromBt(normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    point = fromBt(r.m_hitPointLocal);
    return r.m_hitFraction;
  }

  // Stays null until a hit is accepted. The normal and point below hold mere defaults until then,
  // so test this first.
  Collider* collider = nullptr;
  Vec3 normal{0, 1, 0}, point{0, 0, 0};

private:
  const PhysicsImpl& m_impl;
  QueryFilter m_filter;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsImpl& impl, QueryFilter filter, const btCollisionObject* probe)
      : m_impl(impl), m_filter(filter), m_probe(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyPasses(proxyOf(proxy), m_filter);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports pairs that are close but still apart, with a positive distance. Touching
    // at exactly 0 counts as an overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive as either wrapper, so it is recognised by address, and the child index
    // is taken from the opposite side.
    bool probeFirst = w0->getCollisionObject() == m_probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    int child = probeFirst ? index1 : index0;
    if (!m_impl.accepts(other, child, m_filter)) return 0;
    // A collider yields several contact points, yet callers expect it once, hence the search
    // before adding.
    if (Collider* c = m_impl.colliderOf(other, child))
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }

  std::vector<Collider*> found;

private:
  const PhysicsImpl& m_impl;
  QueryFilter m_filter;
  const btCollisionObject* m_probe;
};

// Checks a ray and clamps its length in place. Callers must multiply hit fractions by the clamped
// maxDistance, since that is the length really cast. A direction shorter than 1e-8 is refused
// because normalizing it would be meaningless.
bool usableRay(Vec3 origin, Vec3 direction, float& maxDistance, const char* what) {
  if (!finite(origin) || !finite(direction) || glm::length(direction) < 1e-8f || std::isnan(maxDistance)) {
    logOnce(std::string("physics-query:") + what,
            std::string("physics: ignored a ") + what + " with no usable origin or direction");
    return false;
  }
  // An infinite reach becomes 1e5 here. NaN had to be refused above, because std::min would let it
  // through as the first argument.
  maxDistance = std::min(maxDistance, kLongestRay);
  // A zero or negative reach is no error: the query just finds nothing, without a log line.
  return maxDistance > 0;
}

} // namespace

// The exact filter, run on each reported hit. Take a body with parts on layers 1 and 3 and a
// filter for layer 3 alone: proxyPasses lets the body through, but a hit on the layer 1 part is
// dropped here.
bool PhysicsImpl::accepts(const btCollisionObject* object, int childIndex, const QueryFilter& filter) const {
  auto* p = object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
  if (!proxyPasses(p, filter)) return false;
  // The object belongs to a single collider, so its proxy's layer test was already exact and the
  // child index is not needed.
  if (p->collider) return true;
  // A body's children may sit on different layers.
  Collider* c = colliderOf(object, childIndex);
  return c && c->m_record && (PhysicsLayers::bit(c->m_record->layer) & filter.layerMask);
}

// Decides whether two objects may interact. A trigger needs one side that moves, while two solids
// need one side that is dynamic. So a kinematic body sets off a static trigger but makes no
// contact with a static wall.
bool PhysicsImpl::pairAllowed(const Proxy& a, const Proxy& b) const {
  const bool at = a.role == Role::Trigger, bt = b.role == Role::Trigger;
  if (at && bt) return false;
  // The null test matters: colliders without a body all have a null body pointer and would
  // otherwise count as parts of the same one.
  if (a.body && a.body == b.body) return false;
  if (!layers.masksCollide(a.layers, b.layers)) return false;
  if (at || bt) return a.moving || b.moving;
  return a.dynamic || b.dynamic;
}

} // namespace detail

// ---- PhysicsSystem -----------------------------------------------------------------------------------

using detail::fromBt;
using detail::toBt;

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                            QueryFilter filter) {
  if (!detail::usableRay(origin, direction, maxDistance, "raycast")) return false;
  // Pending scene changes must reach Bullet before the cast, or the ray would meet colliders at
  // their old poses.
  m_impl->sync();
  Vec3 dir = glm::normalize(direction);
  Vec3 to = origin + dir * maxDistance;
  detail::RayCallback cb(*m_impl, filter, false);
  m_impl->dynamics->rayTest(toBt(origin), toBt(to), cb);
  if (cb.hits.empty()) return false;
  const auto& h = cb.hits.front();
  hit.collider = h.collider;
  // The direction was normalized, so the fraction scales straight to world units: 0.2 of a reach
  // of 50 is a distance of 10. The caller's hit is written only on success.
  hit.distance = h.fraction * maxDistance;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(h.normal);
  return true;
}

bool PhysicsSystem::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryFilter filter) {
  return raycast(ray.origin, ray.direction, hit, maxDistance, filter);
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  QueryFilter filter) {
  std::vector<RaycastHit> out;
  if (!detail::usableRay(origin, direction, maxDistance, "raycast")) return out;
  m_impl->sync();
  Vec3 dir = glm::normalize(direction);
  detail::RayCallback cb(*m_impl, filter, true);
  m_impl->dynamics->rayTest(toBt(origin), toBt(origin + dir * maxDistance), cb);
  for (const auto& h : cb.hits) {
    RaycastHit r;
    r.collider = h.collider;
    r.distance = h.fraction * maxDistance;
    r.point = origin + dir * r.distance;
    r.normal = glm::normalize(h.normal);
    out.push_back(r);
  }
  // Bullet reports in no useful order, so hits are sorted nearest first; equal distances keep the
  // order of their reports.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

// The distance returned is how far the sphere's centre travels, not how far away the contact point
// is. A sphere of radius 0.5 sent straight at a wall 10 away stops at about 9.5.
bool PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                               QueryFilter filter) {
  if (!detail::usableRay(origin, direction, maxDistance, "sphere cast")) return false;
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(radius > 0) || !std::isfinite(radius)) {
    logOnce("physics-query:sphere-radius", "physics: ignored a sphere cast whose radius is not positive");
    return false;
  }
  m_impl->sync();
  Vec3 dir = glm::normalize(direction);
  btSphereShape sphere(radius);
  detail::SweepCallback cb(*m_impl, filter);
  m_impl->dynamics->convexSweepTest(&sphere, toBt(origin, kIdentity),
                                    toBt(origin + dir * maxDistance, kIdentity), cb);
  if (!cb.collider) return false;
  hit.collider = cb.collider;
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = cb.point;
  hit.normal = glm::normalize(cb.normal);
  return true;
}

bool PhysicsSystem::screenRaycast(const Camera& camera, Vec2 screenPixels, Vec2 screenSize, RaycastHit& hit,
                                  float maxDistance, QueryFilter filter) {
  return raycast(camera.screenPointToRay(screenPixels, screenSize), hit, maxDistance, filter);
}

namespace {

// Shared by both overlap queries. The probe lives on the stack and is never added to the world;
// contactTest only compares it with what is there.
std::vector<Collider*> overlap(detail::PhysicsImpl& impl, btCollisionShape& shape, Vec3 centre, Quat rotation,
                               QueryFilter filter) {
  impl.sync();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(toBt(centre, rotation));
  detail::OverlapCallback cb(impl, filter, &probe);
  impl.dynamics->contactTest(&probe, cb);
  // Sorting by serial makes the result independent of the order in which Bullet visits its pairs.
  std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) {
    return detail::PhysicsImpl::serialOf(*a) < detail::PhysicsImpl::serialOf(*b);
  });
  return cb.found;
}

} // namespace

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, QueryFilter filter) {
  if (!finite(centre) || !(radius > 0) || !std::isfinite(radius)) {
    logOnce("physics-query:overlap-sphere",
            "physics: ignored an overlap sphere with no usable centre or radius");
    return {};
  }
  btSphereShape sphere(radius);
  return overlap(*m_impl, sphere, centre, kIdentity, filter);
}

std::vector<Collider*> PhysicsSystem::overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation,
                                                 QueryFilter filter) {
  // The finite checks come first because NaN would slip past the "<= 0" comparisons.
  if (!finite(centre) || !finite(halfExtents) || halfExtents.x <= 0 || halfExtents.y <= 0 ||
      halfExtents.z <= 0) {
    logOnce("physics-query:overlap-box", "physics: ignored an overlap box with no usable centre or size");
    return {};
  }
  btBoxShape box(toBt(halfExtents));
  return overlap(*m_impl, box, centre, glm::normalize(rotation), filter);
}

} // namespace lp
