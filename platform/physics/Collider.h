#pragma once
// Colliders: the shapes the physics world touches. A collider follows its object's transform, scale
// included; moving the object moves the collider (a teleport, for a static one). A collider on an object
// with a RigidBody, or under one, moves with that body; any other collider is static.
//
// The designer fields are read when the collider joins the physics world. Code that changes one later goes
// through its setter (setSize, setTrigger, ...), or calls fieldsChanged() after writing it, so the next
// step or query sees the change; the physics world does not compare every collider's fields each frame.
//
// A trigger collider does not push anything: it reports what enters, stays in and leaves it (see
// PhysicsSystem.h for when these calls arrive). Every collider sits on a layer; PhysicsLayers says which
// layers touch.

#include "platform/core/SceneBehaviour.h"
#include "platform/physics/PrimitiveMeshes.h"

#include <string>
#include <vector>

namespace lp {

class RigidBody;
namespace detail {
class PhysicsImpl;
struct ColliderRecord;
} // namespace detail

/// A collider's shape in world space, the object's pose and scale applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};        ///< Box
  float radius = 0.5f;                       ///< Sphere, Capsule
  float height = 2.0f;                       ///< Capsule, end to end
  int axis = 1;                              ///< Capsule: 0, 1, 2 for the object's X, Y, Z
  PrimitiveShape mesh = PrimitiveShape::Box; ///< Mesh
  Vec3 meshScale{1.0f, 1.0f, 1.0f};          ///< Mesh
  bool convex = false;                       ///< Mesh: use the convex hull
  Vec3 center{0, 0, 0};                      ///< world position of the shape's centre
  Quat rotation = kIdentity;                 ///< world rotation

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

enum class CapsuleAxis { X, Y, Z };

class Collider : public SceneBehaviour {
public:
  // ---- designer fields ----
  Vec3 center{0, 0, 0};   ///< the shape's centre in the object's local space
  bool isTrigger = false; ///< reports overlaps instead of colliding
  int layer = 0;          ///< 0..31
  float friction = 0.5f;
  float bounciness = 0.0f; ///< 0 absorbs, 1 bounces back at full speed

  ~Collider() override;

  // ---- changing the designer fields while running (each is seen by the next step or query) ----
  void setCenter(Vec3 value);
  void setTrigger(bool value);
  void setLayer(int value);
  void setFriction(float value);
  void setBounciness(float value);
  /// Tells the physics world that a designer field was written directly.
  void fieldsChanged();

  /// The rigid body that moves this collider: the nearest one on this object or above it, or nullptr.
  [[nodiscard]] RigidBody* attachedRigidBody() const;
  /// The shape in world space; false (logged once, with the object's path) when its sizes are unusable.
  [[nodiscard]] bool worldShape(ColliderShape& out) const;
  /// Appends the shape's world-space triangles, three points each (for baking nav meshes).
  void appendTriangles(std::vector<Vec3>& out) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

protected:
  /// The shape in the object's local space, unscaled (centre and rotation unset). On unusable sizes,
  /// false with a short `problem` ("size must be positive").
  virtual bool localShape(ColliderShape& out, std::string& problem) const = 0;

  template <class T>
  static void describeCommon(TypeBuilder<T>& t) {
    t.field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("layer", &Collider::layer)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
  }

private:
  friend class detail::PhysicsImpl;
  friend class CharacterController;
  detail::PhysicsImpl* m_physics = nullptr;   // set while the physics world knows this collider
  detail::ColliderRecord* m_record = nullptr; // its Bullet side while registered
  uint64_t m_serial = 0;                      // registration order, for a stable order of contact calls
};

class BoxCollider final : public Collider {
public:
  Vec3 size{1, 1, 1}; ///< full extents in local units
  void setSize(Vec3 value);
  static void describe(TypeBuilder<BoxCollider>& t);

protected:
  bool localShape(ColliderShape& out, std::string& problem) const override;
};

class SphereCollider final : public Collider {
public:
  float radius = 0.5f;
  void setRadius(float value);
  static void describe(TypeBuilder<SphereCollider>& t);

protected:
  bool localShape(ColliderShape& out, std::string& problem) const override;
};

class CapsuleCollider final : public Collider {
public:
  float radius = 0.5f;
  float height = 2.0f; ///< end to end; a height under twice the radius makes a sphere
  CapsuleAxis direction = CapsuleAxis::Y;
  void setRadius(float value);
  void setHeight(float value);
  void setDirection(CapsuleAxis value);
  static void describe(TypeBuilder<CapsuleCollider>& t);

protected:
  bool localShape(ColliderShape& out, std::string& problem) const override;
};

/// A collider made of a primitive mesh's triangles (PrimitiveMeshes.h), scaled by the object. Static mesh
/// colliders keep every triangle; on a rigid body, or with `convex`, the mesh's convex hull is used.
class MeshCollider final : public Collider {
public:
  PrimitiveShape mesh = PrimitiveShape::Box;
  bool convex = false;
  void setMesh(PrimitiveShape value);
  void setConvex(bool value);
  static void describe(TypeBuilder<MeshCollider>& t);

protected:
  bool localShape(ColliderShape& out, std::string& problem) const override;
};

} // namespace lp

template <>
struct lp::EnumNames<lp::CapsuleAxis> {
  static inline const std::vector<std::string> names{"X", "Y", "Z"};
};
