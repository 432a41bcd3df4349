// Registration, and keeping Bullet's objects in step with the scene: shapes, poses, teleports, fields.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/physics/PhysicsInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace lp::detail {

namespace {

constexpr float kPoseTolerance = 1e-4f;

// Both signs of a quaternion mean the same rotation, so the dot product is taken without its sign.
// The limit lets through a turn of roughly a twentieth of a degree.
bool samePose(Vec3 p0, Quat r0, Vec3 p1, Quat r1) {
  return glm::length(p0 - p1) < kPoseTolerance && std::abs(glm::dot(r0, r1)) > 1.0f - 1e-7f;
}

// Everything of the shape but where it is.
bool sameDimensions(const ColliderShape& a, const ColliderShape& b) {
  // Works on copies with the placement levelled, so the plain comparison sees the remaining
  // fields. A difference there means a new Bullet shape; a difference in placement alone does not.
  ColliderShape x = a, y = b;
  x.center = y.center = Vec3(0);
  x.rotation = y.rotation = kIdentity;
  return x == y;
}

// Gives the weights with which rebuildParts averages the centre of mass. A capsule's height
// includes its caps: height 2 and radius 0.5 give a cylinder of length 1, about 0.785, plus a
// sphere of about 0.524.
float volumeOf(const ColliderShape& s) {
  switch (s.kind) {
  case ColliderShape::Kind::Box:
    return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
  case ColliderShape::Kind::Sphere:
    return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
  case ColliderShape::Kind::Capsule:
    return kPi * s.radius * s.radius * std::max(0.0f, s.height - 2 * s.radius) +
           4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
  case ColliderShape::Kind::Mesh:
    // Only a relative weight: the product of the scales, whatever the mesh's real form.
    return s.meshScale.x * s.meshScale.y * s.meshScale.z;
  }
  return 1.0f;
}

std::string pathOf(const SceneBehaviour& b) { return b.object().path(); }

} // namespace

// ---- registration ------------------------------------------------------------------------------------

void PhysicsImpl::addCollider(Collider& c) {
  if (c.m_record) return;
  // The serial is handed out once and survives removal, so a collider that is added again keeps
  // its place in sorted query results.
  if (c.m_serial == 0) c.m_serial = nextSerial();
  auto r = std::make_unique<ColliderRecord>();
  r->collider = &c;
  r->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
  r->proxy.collider = r.get();
  c.m_physics = this;
  c.m_record = r.get();
  r->index = colliders.size();
  c.object().watchMoves(true);
  // Nothing is built in Bullet yet; the record is only queued. The queue holds a raw pointer,
  // which stays good because moving the unique_ptr into the list does not move the record itself.
  queue(*r);
  colliders.push_back(std::move(r));
}

// Takes a collider out of Bullet and out of the lists. Pass objectGone when its scene object may
// no longer be touched; the watch on its moves is then left alone.
void PhysicsImpl::removeCollider(Collider& c, bool objectGone) {
  if (!c.m_record) return;
  ColliderRecord* r = c.m_record;
  teardownCollider(*r);
  if (!objectGone) c.object().watchMoves(false);
  // Both lists hold raw pointers, so they must let go before the record is freed below.
  if (r->queued) std::erase(dirty, r);
  if (r->moving) std::erase(moving, r);
  c.m_record = nullptr;
  // Left as a hole and swept at the next sync: a scene leaving with thousands of colliders would
  // otherwise move the whole list for each one.
  colliders[r->index].reset();
  // Until sweepColliders runs, any loop over the list must skip null entries, as removeBody does.
  colliderHoles = true;
}

// Closes the holes and renumbers, because removeCollider finds its slot through index. With slot 1
// of four empty, the records at 2 and 3 become 1 and 2.
void PhysicsImpl::sweepColliders() {
  std::erase_if(colliders, [](const std::unique_ptr<ColliderRecord>& p) { return !p; });
  for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->index = i;
  colliderHoles = false;
}

// ---- change tracking ---------------------------------------------------------------------------------

void PhysicsImpl::objectMoved(SceneObject& object) {
  // An object may carry several colliders. Those without a record, or belonging to another physics
  // world, are passed over.
  for (const auto& b : object.behaviours())
    if (auto* c = dynamic_cast<Collider*>(b.get()); c && c->m_physics == this && c->m_record)
      queue(*c->m_record);
}

void PhysicsImpl::queue(ColliderRecord& r) {
  // The flag keeps a record in the list at most once, however often its object moves.
  if (r.queued) return;
  r.queued = true;
  dirty.push_back(&r);
}

// Takes a snapshot of the settings a script can change. The text explaining an unusable shape is
// dropped; only the flag is kept.
ColliderFields PhysicsImpl::fieldsOf(const Collider& c) {
  ColliderFields f;
  std::string problem;
  f.usable = c.localShape(f.local, problem);
  f.center = c.center;
  f.isTrigger = c.isTrigger;
  f.layer = c.layer;
  f.friction = c.friction;
  f.bounciness = c.bounciness;
  return f;
}

// Caches the search for the body a collider belongs to. The answer holds until the hierarchy
// version or the bodies version changes, and "no body" is remembered as well, so a free collider
// does not search again each time. Controllers never ride a body.
RigidBody* PhysicsImpl::bodyOf(ColliderRecord& r) {
  if (r.isController) return nullptr;
  const uint64_t hierarchy = world.hierarchyVersion();
  // A body destroyed since the look-up reads as null; so does one never found: look again then.
  RigidBody* rb = r.rigidBody.get();
  if (!r.bodyKnown || r.bodyFoundAt != hierarchy || r.bodiesSeen != bodiesVersion ||
      (!rb && r.rigidBody.handle() != Handle{})) {
    rb = r.collider->object().getInParent<RigidBody>();
    r.rigidBody = rb;
    r.bodyFoundAt = hierarchy;
    r.bodiesSeen = bodiesVersion;
    r.bodyKnown = true;
  }
  return rb;
}

void PhysicsImpl::colliderDestroyed(Collider& c) {
  removeCollider(c, false);
  // Ended pairs are moved out first and delivered after the loop, so nothing a hook does to the
  // pairs can invalidate the iterator.
  std::vector<Pair> ended;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.a.get() == &c || it->second.b.get() == &c) {
      ended.push_back(std::move(it->second));
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (Pair& p : ended) {
    // An exit has no touching points left to report.
    p.infoA.contacts.clear();
    p.infoB.contacts.clear();
    deliver(p, p.trigger ? kHookTriggerExit : kHookCollisionExit);
  }
}

void PhysicsImpl::colliderGone(Collider& c) {
  removeCollider(c, true);
  // Without hooks (the world is being torn down): forget its pairs quietly.
  const Handle h = c.handle();
  std::erase_if(
      pairs, [h](const auto& entry) { return entry.second.a.handle() == h || entry.second.b.handle() == h; });
  c.m_physics = nullptr;
}

void PhysicsImpl::addBody(RigidBody& b) {
  if (b.m_record) return;
  auto r = std::make_unique<BodyRecord>();
  r->body = &b;
  // The proxy is complete before Bullet knows of the body; syncBody creates the rigid body later.
  // A body counts as moving even when kinematic, which lets it set off static triggers.
  r->proxy.role = Role::BodyPart;
  r->proxy.body = r.get();
  r->proxy.moving = true;
  b.m_physics = this;
  b.m_record = r.get();
  bodies.push_back(std::move(r));
  bodiesChanged();
}

void PhysicsImpl::removeBody(RigidBody& b) {
  if (!b.m_record) return;
  BodyRecord* r = b.m_record;
  // Keep the motion for when the body comes back.
  if (r->rigid) {
    // createBody hands these values to the new rigid body if it is dynamic.
    b.m_velocity = fromBt(r->rigid->getLinearVelocity());
    b.m_angularVelocity = fromBt(r->rigid->getAngularVelocity());
  }
  // The compound points at the parts' shapes, so the body goes first and the shapes after it. The
  // record itself must outlive the loop below, because teardownCollider still edits its list of
  // parts.
  teardownBody(*r);
  // Its colliders are rebuilt on their own at the next sync.
  for (auto& c : colliders)
    if (c && c->body == r) teardownCollider(*c);
  for (auto& w : wheels)
    if (w->body == r) w->body = nullptr;
  std::erase_if(bodies, [r](const std::unique_ptr<BodyRecord>& p) { return p.get() == r; });
  b.m_record = nullptr;
  bodiesChanged();
}

// ---- colliders ---------------------------------------------------------------------------------------

void PhysicsImpl::syncCollider(ColliderRecord& r) {
  // Works out the role the collider should have now, then does the least that is needed: a rebuild
  // if role, body, layer or dimensions changed, otherwise just a new pose and surface values.
  Collider& c = *r.collider;
  r.fields = fieldsOf(c);
  ColliderShape s;
  bool usable = c.worldShape(s);
  if (r.isController) s.rotation = kIdentity; // a walking capsule stays upright
  int layer = c.layer;
  if (layer < 0 || layer >= kLayerCount) {
    logOnce("collider-layer:" + pathOf(c),
            pathOf(c) + ": layer " + std::to_string(layer) + " is not between 0 and 31; using layer 0");
    layer = 0;
  }
  (void)c.object().localToWorld(); // settles the pose, so its next move is heard
  RigidBody* rb = bodyOf(r);
  BodyRecord* body = rb ? rb->m_record : nullptr;

  // The order of the tests sets the precedence. A trigger is tested before a body part, so a
  // trigger under a body stays a collision object of its own and never joins the compound.
  Role want = Role::Off;
  if (!usable || (rb && !body))
    want = Role::Off; // a collider of a disabled body rides nothing
  else if (r.isController)
    want = Role::Controller;
  else if (c.isTrigger)
    want = Role::Trigger;
  else if (body)
    want = Role::BodyPart;
  else
    want = Role::Static;

  bool rebuild = want != r.role || body != r.body || layer != r.layer;
  if (!rebuild && want != Role::Off) rebuild = !sameDimensions(s, r.shape);
  if (rebuild) {
    teardownCollider(r);
    // Must be set before the build, which copies the layer into the shape and the proxy.
    r.layer = layer;
    if (want != Role::Off) buildCollider(r, want, body, s);
    // Only colliders that ride a body or walk are looked at in every sync; the rest when they move.
    const bool moves = want == Role::BodyPart || want == Role::Controller || (want == Role::Trigger && body);
    if (moves != r.moving) {
      r.moving = moves;
      movingChanged = true;
    }
    return;
  }
  if (want == Role::Off) return;

  if (want == Role::BodyPart) {
    SceneObject& bo = body->body->object();
    // Brings the part into the body's own frame. With the body at (10, 0, 0) turned 90 degrees
    // about y, a part centred at (10, 0, -1) gets the position (1, 0, 0).
    Quat inv = glm::inverse(bo.rotation());
    Vec3 pos = inv * (s.center - bo.position());
    Quat rot = inv * s.rotation;
    // A moving body changes these numbers by rounding alone, and an exact comparison would rebuild
    // the compound again and again. The stored pose is replaced only on a real change, so slow
    // drift adds up and is still noticed.
    if (!samePose(pos, rot, r.partPosition, r.partRotation)) {
      r.partPosition = pos;
      r.partRotation = rot;
      body->partsDirty = true;
    }
    r.shape = s;
    return;
  }
  if (s.center != r.shape.center || s.rotation != r.shape.rotation) {
    r.shape = s;
    btTransform t = toBt(s.center, s.rotation);
    r.object->setWorldTransform(t);
    r.object->setInterpolationWorldTransform(t);
    // Queries can come between steps, so the broadphase box must follow at once; otherwise a ray
    // would look for the collider at its old place.
    dynamics->updateSingleAabb(r.object.get());
  }
  btCollisionObject& o = *r.object;
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
}

// Expects a record already torn down, with its layer set. A body part gets only a shape and a
// place in the body's list; the other roles get a collision object of their own in the world.
void PhysicsImpl::buildCollider(ColliderRecord& r, Role role, BodyRecord* body, const ColliderShape& s) {
  Collider& c = *r.collider;
  r.role = role;
  r.body = body;
  r.shape = s;
  // Moving colliders get solid shapes: Bullet collides triangle meshes only with solids.
  r.btShape = makeShape(s, role == Role::BodyPart || (role == Role::Trigger && body));
  r.btShape->setUserPointer(&layers);
  r.btShape->setUserIndex(r.layer);

  // Starting from a blank proxy clears flags left by an earlier role, such as moving.
  r.proxy = Proxy{};
  r.proxy.role = role;
  r.proxy.collider = &r;
  r.proxy.body = body;
  r.proxy.layers = PhysicsLayers::bit(r.layer);

  if (role == Role::BodyPart) {
    SceneObject& bo = body->body->object();
    Quat inv = glm::inverse(bo.rotation());
    r.partPosition = inv * (s.center - bo.position());
    r.partRotation = inv * s.rotation;
    body->parts.push_back(&r);
    // The shape enters the compound when syncBody next calls rebuildParts.
    body->partsDirty = true;
    return;
  }

  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.btShape.get());
  btTransform t = toBt(s.center, s.rotation);
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  o.setUserPointer(&r.proxy);
  int flags = 0;
  if (role == Role::Static || (role == Role::Trigger && !body)) {
    flags = btCollisionObject::CF_STATIC_OBJECT;
    o.setActivationState(ISLAND_SLEEPING);
  } else {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setActivationState(DISABLE_DEACTIVATION);
    // pairAllowed relies on this flag: it lets a controller, or a trigger on a body, meet a
    // trigger that stands still.
    r.proxy.moving = true;
  }
  // Contacts are still found for a trigger, but Bullet does not push anything apart.
  if (role == Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Bullet's own groups are left wide open, since layers are judged through the proxies.
  dynamics->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Undoes buildCollider for any role, and does nothing harmful on a record that is already off. The
// shape is freed last, after the world and the compound have let go of its address.
void PhysicsImpl::teardownCollider(ColliderRecord& r) {
  if (r.object) {
    dynamics->removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (r.role == Role::BodyPart && r.body) {
    BodyRecord& b = *r.body;
    if (b.compound && r.btShape) b.compound->removeChildShape(r.btShape.get());
    std::erase(b.parts, &r);
    b.partsDirty = true;
  }
  r.btShape.reset();
  r.role = Role::Off;
  r.body = nullptr;
}

// With solidOnly set, a mesh becomes a convex hull, so hollows in it are filled.
std::unique_ptr<btCollisionShape> PhysicsImpl::makeShape(const ColliderShape& s, bool solidOnly) {
  switch (s.kind) {
  case ColliderShape::Kind::Box:
    return std::make_unique<btBoxShape>(toBt(s.halfExtents));
  case ColliderShape::Kind::Sphere:
    return std::make_unique<btSphereShape>(s.radius);
  case ColliderShape::Kind::Capsule: {
    // Bullet measures a capsule by its cylinder alone: height 2 and radius 0.5 give 1. When hardly
    // any cylinder is left, a sphere is used.
    float cylinder = s.height - 2 * s.radius;
    if (cylinder <= 1e-4f) return std::make_unique<btSphereShape>(s.radius);
    if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
    if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
    return std::make_unique<btCapsuleShape>(s.radius, cylinder);
  }
  case ColliderShape::Kind::Mesh: {
    if (s.convex || solidOnly) {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box, which is then computed once after the last point.
      for (Vec3 p : primitiveMesh(s.mesh).positions) hull->addPoint(toBt(p * s.meshScale), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      return hull;
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(&sharedMesh(s.mesh), toBt(s.meshScale));
  }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Builds one triangle tree for each primitive on first use; colliders share it and add their own
// scale. Growing the list moves only the owning pointers, so references already handed out stay
// valid.
btBvhTriangleMeshShape& PhysicsImpl::sharedMesh(PrimitiveShape shape) {
  size_t i = static_cast<size_t>(shape);
  if (meshShapes.size() <= i) {
    meshShapes.resize(i + 1);
    meshData.resize(i + 1);
  }
  if (!meshShapes[i]) {
    const MeshData& m = primitiveMesh(shape);
    // Bullet reads the shared, never-changing primitive arrays in place.
    auto data = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m.triangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(m.indices.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(m.positions.size()),
        const_cast<btScalar*>(&m.positions[0].x), static_cast<int>(sizeof(Vec3)));
    // The tree keeps a bare pointer to the index and vertex description, so that must be stored
    // for as long as the shape lives.
    meshShapes[i] = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
    meshData[i] = std::move(data);
  }
  return *meshShapes[i];
}

// ---- bodies ------------------------------------------------------------------------------------------

void PhysicsImpl::syncBody(BodyRecord& b) {
  // Brings a rigid body into line with its component. The order matters: the mass is settled
  // first, then the body exists, then its kind and parts are right, and only then is its pose
  // compared. A bad mass or drag leaves the last good value in force.
  RigidBody& rb = *b.body;
  SceneObject& o = rb.object();
  const std::string where = "rigid-body:";
  if (std::isfinite(rb.mass) && rb.mass > 0) {
    if (rb.mass != b.mass) {
      b.mass = rb.mass;
      // A new mass also needs a new inertia, which rebuildParts computes.
      b.partsDirty = true;
    }
  } else {
    logOnce(where + "mass:" + o.path(),
            o.path() + ": RigidBody mass must be a positive number; keeping " + std::to_string(b.mass));
  }
  if (std::isfinite(rb.drag) && rb.drag >= 0)
    b.drag = rb.drag;
  else
    logOnce(where + "drag:" + o.path(), o.path() + ": RigidBody drag must be zero or more");
  if (std::isfinite(rb.angularDrag) && rb.angularDrag >= 0)
    b.angularDrag = rb.angularDrag;
  else
    logOnce(where + "angular-drag:" + o.path(), o.path() + ": RigidBody angularDrag must be zero or more");

  if (!b.rigid) createBody(b);
  btRigidBody& r = *b.rigid;

  if (rb.isKinematic != b.kinematic) {
    // The body leaves the world while its kind changes, which drops its broadphase pairs. They are
    // found afresh under the new value of proxy.dynamic.
    dynamics->removeRigidBody(&r);
    b.kinematic = rb.isKinematic;
    if (b.kinematic) {
      r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet reads a kinematic body's pose from its motion state during a step, so the state
      // starts at the present pose.
      b.motion = std::make_unique<btDefaultMotionState>(r.getWorldTransform());
      r.setMotionState(b.motion.get());
      r.setLinearVelocity(btVector3(0, 0, 0));
      r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      r.setMotionState(nullptr);
      b.motion.reset();
    }
    b.proxy.dynamic = !b.kinematic;
    b.partsDirty = true;
    dynamics->addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  if (b.partsDirty) rebuildParts(b);

  // A transform set by a script since the last step is a teleport.
  Vec3 pos = o.position();
  Quat rot = o.rotation();
  // rebuildParts and writeBack store the pose they leave behind, so a difference here was made by
  // someone else.
  if (pos != b.lastPosition || rot != b.lastRotation) {
    b.lastPosition = pos;
    b.lastRotation = rot;
    // Bullet's frame sits on the centre of mass. An unturned object at (0, 1, 0) with its centre
    // at (0, 0.5, 0) puts the body at (0, 1.5, 0).
    btTransform t = toBt(pos + rot * b.centerOfMass, rot);
    r.setWorldTransform(t);
    // For a kinematic body the old interpolation pose is left in place, because Bullet derives the
    // velocity from the gap between it and the new pose. A dynamic body gets both, so a teleport
    // adds no such gap.
    if (b.kinematic)
      b.motion->setWorldTransform(t);
    else
      r.setInterpolationWorldTransform(t);
    dynamics->updateSingleAabb(&r);
  }

  int freeze = rb.constraints;
  // A factor of 0 locks an axis: freezing only the y position gives (1, 0, 1).
  auto axis = [freeze](int bit) { return (freeze & bit) ? 0.0f : 1.0f; };
  r.setLinearFactor(btVector3(axis(RigidBody::kFreezePositionX), axis(RigidBody::kFreezePositionY),
                              axis(RigidBody::kFreezePositionZ)));
  r.setAngularFactor(btVector3(axis(RigidBody::kFreezeRotationX), axis(RigidBody::kFreezeRotationY),
                               axis(RigidBody::kFreezeRotationZ)));
  r.setGravity(rb.useGravity && !b.kinematic ? toBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsImpl::createBody(BodyRecord& b) {
  RigidBody& rb = *b.body;
  SceneObject& o = rb.object();
  b.compound = std::make_unique<btCompoundShape>(false);
  // The inertia is a placeholder and the compound is empty; partsDirty, set below, makes syncBody
  // fill in both straight away.
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0; // drag is ours, applied per step
  info.m_angularDamping = 0;
  b.rigid = std::make_unique<btRigidBody>(info);
  btRigidBody& r = *b.rigid;
  r.setUserPointer(&b.proxy);
  r.setActivationState(DISABLE_DEACTIVATION);
  // Keeps the world from putting its own gravity on the body when it is added, so the value
  // syncBody sets is the one that counts.
  r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.lastPosition = o.position();
  b.lastRotation = o.rotation();
  b.kinematic = rb.isKinematic;
  b.proxy.dynamic = !b.kinematic;
  if (b.kinematic) {
    r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.motion = std::make_unique<btDefaultMotionState>(toBt(b.lastPosition, b.lastRotation));
    r.setMotionState(b.motion.get());
  } else {
    r.setLinearVelocity(toBt(rb.m_velocity));
    r.setAngularVelocity(toBt(rb.m_angularVelocity));
  }
  btTransform t = toBt(b.lastPosition, b.lastRotation);
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  dynamics->addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.partsDirty = true;
  b.wheelsDirty = true;
}

// Makes a new compound from the parts and refreshes all that follows from it: centre of mass,
// layer union, inertia and pose.
void PhysicsImpl::rebuildParts(BodyRecord& b) {
  b.partsDirty = false;
  RigidBody& rb = *b.body;
  btRigidBody& r = *b.rigid;
  SceneObject& o = rb.object();

  Vec3 com{0, 0, 0};
  if (rb.m_customCenterOfMass) {
    com = rb.m_centerOfMass;
  } else {
    float total = 0;
    // The mean of the part centres weighted by volume: volumes 1 at x = 0 and 3 at x = 4 give x =
    // 3. A body without parts keeps its centre at the object's origin.
    for (ColliderRecord* p : b.parts) {
      float v = volumeOf(p->shape);
      com += p->partPosition * v;
      total += v;
    }
    if (total > 0) com /= total;
  }
  if (com != b.centerOfMass) b.wheelsDirty = true;
  b.centerOfMass = com;

  dynamics->removeRigidBody(&r);
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
  uint32_t mask = 0;
  for (ColliderRecord* p : b.parts) {
    // Children are placed relative to the centre of mass, since that is the compound's origin.
    compound->addChildShape(toBt(p->partPosition - com, p->partRotation), p->btShape.get());
    mask |= PhysicsLayers::bit(p->layer);
  }
  // The body must point at the new compound before the assignment below frees the old one.
  r.setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.proxy.layers = mask;

  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (b.parts.empty()) {
      float i = 0.4f * b.mass * 0.25f; // a solid ball of radius 0.5
      inertia.setValue(i, i, i);
    } else {
      b.compound->calculateLocalInertia(b.mass, inertia);
    }
  }
  // A mass of zero tells Bullet that forces cannot move the body, as a kinematic one requires.
  r.setMassProps(b.kinematic ? 0.0f : b.mass, inertia);
  r.updateInertiaTensor();
  if (!b.parts.empty()) {
    // A rigid body has one friction and one restitution for the whole compound; the first part in
    // the list supplies them.
    r.setFriction(b.parts.front()->collider->friction);
    r.setRestitution(b.parts.front()->collider->bounciness);
  }

  // The object stays where it is; Bullet's frame sits on the centre of mass.
  btTransform t = toBt(o.position() + o.rotation() * com, o.rotation());
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  // Without this, the next step would read the old pose from the motion state.
  if (b.motion) b.motion->setWorldTransform(t);
  b.lastPosition = o.position();
  b.lastRotation = o.rotation();
  dynamics->addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Frees in the order of dependence: the vehicle before the body, and the body before the motion
// state and compound it points to. The parts' own shapes are left to teardownCollider.
void PhysicsImpl::teardownBody(BodyRecord& b) {
  teardownVehicle(b);
  if (b.rigid) {
    dynamics->removeRigidBody(b.rigid.get());
    b.rigid.reset();
  }
  b.motion.reset();
  b.compound.reset();
  b.partsDirty = true;
  b.wheelsDirty = true;
}

void PhysicsImpl::applyBodyInputs(BodyRecord& b, float dt) {
  RigidBody& rb = *b.body;
  // Inputs given to a kinematic body are thrown away, so they do not burst out when it later turns
  // dynamic.
  if (!b.rigid || b.kinematic) {
    rb.m_force = rb.m_torque = rb.m_impulse = rb.m_angularImpulse = Vec3(0);
    rb.m_velocityChange = rb.m_angularVelocityChange = rb.m_acceleration = rb.m_angularAcceleration = Vec3(0);
    return;
  }
  btRigidBody& r = *b.rigid;
  // Bullet stores only the inverse; inverting it gives the inertia that turns an angular
  // acceleration into a torque.
  btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
  r.applyCentralForce(toBt(rb.m_force + rb.m_acceleration * b.mass));
  r.applyTorque(toBt(rb.m_torque) + inertia * toBt(rb.m_angularAcceleration));
  // A velocity change is multiplied by the mass because Bullet divides by it again: a change of 5
  // on mass 2 is an impulse of 10, which adds 5.
  r.applyCentralImpulse(toBt(rb.m_impulse + rb.m_velocityChange * b.mass));
  r.applyTorqueImpulse(toBt(rb.m_angularImpulse) + inertia * toBt(rb.m_angularVelocityChange));
  // Inputs count once, so they are cleared before the next step can apply them again.
  rb.m_force = rb.m_torque = rb.m_impulse = rb.m_angularImpulse = Vec3(0);
  rb.m_velocityChange = rb.m_angularVelocityChange = rb.m_acceleration = rb.m_angularAcceleration = Vec3(0);

  // Damping per second, exact for any step length.
  r.setLinearVelocity(r.getLinearVelocity() * std::exp(-b.drag * dt));
  r.setAngularVelocity(r.getAngularVelocity() * std::exp(-b.angularDrag * dt));
  // Records the velocity with which the body enters the step, before contacts change it.
  b.stepVelocity = fromBt(r.getLinearVelocity());
}

void PhysicsImpl::writeBack(BodyRecord& b) {
  if (!b.rigid) return;
  // The scene drives a kinematic body, so its pose is never written back.
  if (b.kinematic) {
    b.stepVelocity = fromBt(b.rigid->getLinearVelocity());
    return;
  }
  SceneObject& o = b.body->object();
  const btTransform& t = b.rigid->getWorldTransform();
  Quat rot = fromBt(t.getRotation());
  // The reverse of the shift in syncBody: a body at (0, 1.5, 0) with its centre at (0, 0.5, 0)
  // puts the object back at (0, 1, 0).
  o.setPositionAndRotation(fromBt(t.getOrigin()) - rot * b.centerOfMass, rot);
  // The pose is read back from the object, not kept from the calculation. Any rounding on the way
  // through the object would otherwise look like a teleport to syncBody's exact comparison.
  b.lastPosition = o.position();
  b.lastRotation = o.rotation();
}

} // namespace lp::detail
