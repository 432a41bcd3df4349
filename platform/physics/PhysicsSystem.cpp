// The physics world: Bullet's objects, the fixed step and installation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/PhysicsInternal.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace lp {

namespace detail {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

namespace {

// Pairs the broadphase may form: the layer matrix, and only pairs where something moves.
struct OverlapFilter final : btOverlapFilterCallback {
  explicit OverlapFilter(const PhysicsImpl& impl) : m_impl(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* a = o0 ? static_cast<const Proxy*>(o0->getUserPointer()) : nullptr;
    auto* b = o1 ? static_cast<const Proxy*>(o1->getUserPointer()) : nullptr;
    if (!a || !b) return true;
    return m_impl.pairAllowed(*a, *b);
  }
  const PhysicsImpl& m_impl;
};

// The children of a body's compound carry their own layers: a shape's user pointer names the layer table
// of its world and its user index the layer. Shapes of queries carry neither and always pass.
bool childShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  auto* table = static_cast<const PhysicsLayers*>(a->getUserPointer());
  if (!table || b->getUserPointer() != table) return true;
  return table->collides(a->getUserIndex(), b->getUserIndex());
}

} // namespace

ColliderRecord::~ColliderRecord() = default;
VehicleRecord::~VehicleRecord() = default;
BodyRecord::~BodyRecord() = default;

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
  // The library's default pools hold 4096 contact manifolds and pair algorithms (4 MB), made up front; a
  // town has a few hundred pairs of moving and still things at the most, and past the pools' end the
  // library allocates each one on its own.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                       configuration.get());
  filter = std::make_unique<OverlapFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  dynamics->setGravity(toBt(gravity));
  // Static colliders only move when a script moves them, and then they are updated one by one.
  dynamics->setForceUpdateAllAabbs(false);
  gCompoundChildShapePairCallback = childShapesCollide;
  gCompoundCompoundChildShapePairCallback = childShapesCollide;
  world.addMoveListener(*this);
}

PhysicsImpl::~PhysicsImpl() {
  world.removeMoveListener(*this);
  // Behaviours that outlive the system (the world tears systems down last) must not call back.
  for (auto& r : colliders) {
    if (!r) continue;
    teardownCollider(*r);
    r->collider->m_physics = nullptr;
    r->collider->m_record = nullptr;
  }
  for (auto& b : bodies) {
    teardownBody(*b);
    b->body->m_physics = nullptr;
    b->body->m_record = nullptr;
  }
  for (auto& w : wheels) w->wheel->m_physics = nullptr;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

void PhysicsImpl::step(float dt) {
  lastStep = dt;
  sync();
  syncWheels();
  for (auto& b : bodies) applyBodyInputs(*b, dt);
  updateVehicles(dt);
  dynamics->stepSimulation(dt, 0, dt);
  for (auto& b : bodies) writeBack(*b);
  readWheels();
  gatherAndDeliverContacts();
}

void PhysicsImpl::sync() {
  if (colliderHoles) sweepColliders();
  if (layers.version() != layersVersion) {
    // Pairs were filtered by the old matrix: rebuild every collision object under the new one.
    layersVersion = layers.version();
    for (auto& r : colliders) teardownCollider(*r);
    for (auto& b : bodies) teardownBody(*b);
    syncAll = true;
  }
  if (world.hierarchyVersion() != seenHierarchy) {
    seenHierarchy = world.hierarchyVersion();
    syncAll = true;
  }
  const uint64_t frame = world.time().frameCount;
  if (!syncAll && dirty.empty() && world.transformVersion() == syncedTransforms && frame == syncedFrame)
    return;

  if (syncAll) {
    syncAll = false;
    for (ColliderRecord* r : dirty) r->queued = false;
    dirty.clear();
    for (auto& r : colliders) syncCollider(*r);
  } else {
#ifndef NDEBUG
    // A designer field written without its setter or fieldsChanged() would go unseen in release builds.
    if (frame != syncedFrame)
      for (auto& r : colliders)
        LP_ASSERT(r->moving || r->queued || fieldsOf(*r->collider) == r->fields,
                  "a collider's field was changed without its setter or fieldsChanged()");
#endif
    // Syncing can move nothing, but a collider's own sync may queue others; take the list first.
    std::vector<ColliderRecord*> now;
    now.swap(dirty);
    for (ColliderRecord* r : now) r->queued = false;
    for (ColliderRecord* r : now)
      if (!r->moving) syncCollider(*r);
    for (ColliderRecord* r : moving) syncCollider(*r);
  }
  if (movingChanged) {
    movingChanged = false;
    moving.clear();
    for (auto& r : colliders)
      if (r->moving) moving.push_back(r.get());
  }
  for (auto& b : bodies) syncBody(*b);
  syncedTransforms = world.transformVersion();
  syncedFrame = frame;
}

} // namespace detail

// ---- PhysicsSystem -----------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world) : m_impl(std::make_unique<detail::PhysicsImpl>(world)) {}

PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::gravity() const { return m_impl->gravity; }

void PhysicsSystem::setGravity(Vec3 g) {
  if (!finite(g)) {
    logOnce("physics-gravity", "physics: ignored a gravity that is not a number");
    return;
  }
  m_impl->gravity = g;
  m_impl->dynamics->setGravity(detail::toBt(g));
}

PhysicsLayers& PhysicsSystem::layers() { return m_impl->layers; }
const PhysicsLayers& PhysicsSystem::layers() const { return m_impl->layers; }

void PhysicsSystem::fixedStep(World& world) { m_impl->step(world.time().fixedDeltaTime); }

PhysicsSystem& installPhysics(World& world) {
  if (PhysicsSystem* s = world.system<PhysicsSystem>()) return *s;
  return world.addSystem<PhysicsSystem>(world);
}

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
RigidBody* RaycastHit::rigidBody() const { return collider ? collider->attachedRigidBody() : nullptr; }

} // namespace lp
