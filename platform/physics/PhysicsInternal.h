#pragma once
// The Bullet side of the physics world, shared by this folder's sources. It names Bullet's classes
// without including Bullet; the sources that use them include Bullet themselves.

#include "platform/core/Ref.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionInfo.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btMotionState;
class btRaycastVehicle;
class btStridingMeshInterface;
class btBvhTriangleMeshShape;
class btVector3;
class btQuaternion;
class btTransform;
struct btOverlapFilterCallback;
struct btVehicleRaycaster;

namespace lp::detail {

btVector3 toBt(Vec3 v);
Vec3 fromBt(const btVector3& v);
btQuaternion toBt(Quat q);
Quat fromBt(const btQuaternion& q);
btTransform toBt(Vec3 position, Quat rotation);

struct BodyRecord;
struct ColliderRecord;

enum class Role : uint8_t { Off, Static, Trigger, Controller, BodyPart };

/// What the user pointer of each Bullet collision object of ours leads to.
struct Proxy {
  Role role = Role::Off;
  ColliderRecord* collider = nullptr; // its own collider (not for a body's compound)
  BodyRecord* body = nullptr;         // the body it is part of or rides on
  uint32_t layers = 0;                // mask of the layers of its colliders
  bool moving = false;                // a body, a controller, or a trigger riding a body
  bool dynamic = false;               // a body that is not kinematic
};

/// A collider's designer fields as last synced, for the debug check that every change was told.
struct ColliderFields {
  ColliderShape local; // its local shape, unscaled
  bool usable = false;
  Vec3 center{0, 0, 0};
  bool isTrigger = false;
  int layer = 0;
  float friction = 0, bounciness = 0;
  friend bool operator==(const ColliderFields&, const ColliderFields&) = default;
};

/// A registered collider and what it is in the Bullet world.
struct ColliderRecord {
  Collider* collider = nullptr;
  size_t index = 0; // its place in PhysicsImpl::colliders
  bool isController = false;
  bool queued = false;      // in PhysicsImpl::dirty
  bool moving = false;      // in PhysicsImpl::moving
  bool bodyKnown = false;   // rigidBody was looked up for the current hierarchy
  Ref<RigidBody> rigidBody; // the body that moves it, as last looked up
  uint64_t bodyFoundAt = 0; // the world's hierarchy version then
  uint64_t bodiesSeen = 0;  // PhysicsImpl::bodiesVersion then
  ColliderFields fields;    // the designer fields as last synced
  Role role = Role::Off;
  BodyRecord* body = nullptr;
  ColliderShape shape; // as last built, world space
  int layer = 0;
  Vec3 partPosition{0, 0, 0}; // BodyPart: pose relative to the body's object, in world units
  Quat partRotation = kIdentity;
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object; // own object (Static, Trigger, Controller)
  Proxy proxy;
  ~ColliderRecord();
};

/// A registered vehicle wheel and its slot in its body's vehicle.
struct WheelRecord {
  VehicleWheel* wheel = nullptr;
  BodyRecord* body = nullptr;
  int index = -1;
};

struct VehicleRecord {
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<WheelRecord*> wheels; // in the vehicle's wheel order
  ~VehicleRecord();
};

/// A registered rigid body.
struct BodyRecord {
  RigidBody* body = nullptr;
  std::vector<ColliderRecord*> parts; // in compound child order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btMotionState> motion; // kinematic bodies: their pose for the step
  Proxy proxy;
  bool partsDirty = true;
  bool kinematic = false;
  float mass = 1.0f;
  float drag = 0, angularDrag = 0.05f;
  Vec3 centerOfMass{0, 0, 0}; // local, in use
  Vec3 lastPosition{0, 0, 0}; // the object's pose as last written or read
  Quat lastRotation = kIdentity;
  Vec3 stepVelocity{0, 0, 0}; // velocity before the step, for impact speeds
  std::unique_ptr<VehicleRecord> vehicle;
  bool wheelsDirty = true;
  ~BodyRecord();
};

/// A pair of colliders in contact, keyed by their serials (smaller first); a is the smaller.
struct Pair {
  Ref<Collider> a, b;
  bool trigger = false;
  CollisionInfo infoA; // as seen by a (about b)
  CollisionInfo infoB;
};
using PairKey = std::pair<uint64_t, uint64_t>;

class PhysicsImpl final : public MoveListener {
public:
  explicit PhysicsImpl(World& world);
  ~PhysicsImpl() override;
  PhysicsImpl(const PhysicsImpl&) = delete;
  PhysicsImpl& operator=(const PhysicsImpl&) = delete;

  // ---- registration (PhysicsSystem_sync.cpp) ----
  void addCollider(Collider& c);
  void removeCollider(Collider& c, bool objectGone = false);
  void colliderDestroyed(Collider& c);
  void colliderGone(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void addWheel(VehicleWheel& w);
  void removeWheel(VehicleWheel& w);

  // ---- the step (PhysicsSystem.cpp) ----
  void step(float dt);
  /// Brings the Bullet world up to date with the scene's transforms and fields. Static colliders are
  /// visited only when their object moved or the hierarchy changed; within one frame, a second sync with
  /// nothing moved in between does nothing.
  void sync();

  // ---- change tracking (PhysicsSystem_sync.cpp) ----
  void objectMoved(SceneObject& object) override;
  void queue(ColliderRecord& r);
  [[nodiscard]] static ColliderFields fieldsOf(const Collider& c);
  /// A rigid body came, went or changed: every collider looks up its body again at the next sync.
  void bodiesChanged() {
    syncAll = true;
    ++bodiesVersion;
  }
  /// The body that moves the record's collider, looked up again only when the hierarchy changed.
  [[nodiscard]] RigidBody* bodyOf(ColliderRecord& r);

  // ---- sync (PhysicsSystem_sync.cpp) ----
  void syncCollider(ColliderRecord& r);
  void buildCollider(ColliderRecord& r, Role role, BodyRecord* body, const ColliderShape& s);
  void teardownCollider(ColliderRecord& r);
  void syncBody(BodyRecord& b);
  void createBody(BodyRecord& b);
  void rebuildParts(BodyRecord& b);
  void teardownBody(BodyRecord& b);
  void applyBodyInputs(BodyRecord& b, float dt);
  void writeBack(BodyRecord& b);
  [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, bool solidOnly);
  [[nodiscard]] btBvhTriangleMeshShape& sharedMesh(PrimitiveShape shape);

  // ---- vehicles (PhysicsSystem_vehicles.cpp) ----
  void syncWheels();
  void updateVehicles(float dt);
  void readWheels();
  void buildVehicle(BodyRecord& b);
  void teardownVehicle(BodyRecord& b);

  // ---- contacts (PhysicsSystem_contacts.cpp) ----
  void gatherAndDeliverContacts();
  void deliver(const Pair& p, uint32_t hook);
  [[nodiscard]] Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
  [[nodiscard]] Vec3 colliderVelocity(const Collider& c) const;

  // ---- queries (PhysicsSystem_queries.cpp) ----
  [[nodiscard]] bool accepts(const btCollisionObject* object, int childIndex,
                             const QueryFilter& filter) const;
  [[nodiscard]] bool pairAllowed(const Proxy& a, const Proxy& b) const;
  [[nodiscard]] static uint64_t serialOf(const Collider& c) { return c.m_serial; }

  // ---- character controllers (CharacterController.cpp) ----
  /// Sweeps the controller's capsule between two centres. Returns the fraction travelled before a hit
  /// (1 if none), with the hit's normal and point. Surfaces the capsule moves along or away from are
  /// not hits.
  float sweepController(const ColliderRecord& r, Vec3 from, Vec3 to, Vec3& normal, Vec3& point) const;
  /// The normal of the first solid surface on a short ray, as the controller sees the world.
  bool rayController(const ColliderRecord& r, Vec3 from, Vec3 to, Vec3& normal) const;
  /// Pushes the capsule at `centre` out of what it overlaps; returns the corrected centre.
  Vec3 depenetrateController(const ColliderRecord& r, Vec3 centre);

  World& world;
  PhysicsLayers layers;
  Vec3 gravity{0, -9.81f, 0};

  std::unique_ptr<btCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btConstraintSolver> solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<std::unique_ptr<ColliderRecord>> colliders; // registration order; null where one left
  bool colliderHoles = false; // a collider left since the last sync; swept there, in one pass
  void sweepColliders();
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<WheelRecord>> wheels;
  std::map<PairKey, Pair> pairs;
  uint32_t layersVersion = 0;

  std::vector<ColliderRecord*> dirty;  // colliders whose object moved or that are new
  std::vector<ColliderRecord*> moving; // colliders that ride a body or walk: synced every sync
  bool syncAll = true;
  bool movingChanged = false; // a collider's role changed: `moving` is rebuilt after the sync
  uint64_t seenHierarchy = 0;
  uint64_t bodiesVersion = 0;
  uint64_t syncedTransforms = ~uint64_t{0};
  uint64_t syncedFrame = ~uint64_t{0};
  float lastStep = 0.02f;

  // Shared triangle meshes of the primitive shapes, built on first use.
  std::vector<std::unique_ptr<btStridingMeshInterface>> meshData;
  std::vector<std::unique_ptr<btBvhTriangleMeshShape>> meshShapes;
};

[[nodiscard]] inline uint64_t nextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

} // namespace lp::detail
