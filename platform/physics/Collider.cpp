/*
 * Turns the designer fields of colliders into world-space shapes and triangles, and tells the
 * physics world when a collider joins, leaves or changes. Each concrete collider checks its own
 * sizes in localShape; worldShape then applies the object's scale and pose, and appendTriangles
 * builds on that result. The setters write a field and queue the collider's record, so physics
 * picks the change up later rather than inside the call.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_REGISTER(BoxCollider);
LP_REGISTER(SphereCollider);
LP_REGISTER(CapsuleCollider);
LP_REGISTER(MeshCollider);

namespace {

// The finite test is needed for infinity, which would pass the comparison; NaN fails both.
bool positive(float v) { return std::isfinite(v) && v > 0; }

// Capsule mesh points (height 2, radius 0.5 along Y) moved onto a capsule of `radius` and `height`.
Vec3 fitCapsulePoint(Vec3 p, float radius, float height) {
  // Half the straight part between the caps. For radius 0.5 and height 3 it is 1, so the top point
  // at y = 1 lands at (1 - 0.5) * 1 + 1 = 1.5, half the height. A height under twice the radius
  // gives 0, and the caps meet as a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  float capCentre = p.y >= 0 ? 0.5f : -0.5f;
  return {p.x * 2 * radius, (p.y - capCentre) * 2 * radius + (p.y >= 0 ? half : -half), p.z * 2 * radius};
}

} // namespace

Collider::~Collider() {
  if (m_physics) m_physics->colliderGone(*this);
}

void Collider::onEnable() { installPhysics(world()).impl().addCollider(*this); }

void Collider::onDisable() {
  if (m_physics) m_physics->removeCollider(*this);
}

void Collider::onDestroy() {
  if (m_physics) m_physics->colliderDestroyed(*this);
}

void Collider::fieldsChanged() {
  // Without a record there is nothing to queue: the fields are read when the collider joins the
  // physics world.
  if (m_physics && m_record) m_physics->queue(*m_record);
}

namespace {
// The field must be written before fieldsChanged runs. Equal values are not filtered out, so
// setting the same value again still queues the record.
template <class C, class V>
void change(C& collider, V& field, V value) {
  field = value;
  collider.fieldsChanged();
}
} // namespace

void Collider::setCenter(Vec3 value) { change(*this, center, value); }
void Collider::setTrigger(bool value) { change(*this, isTrigger, value); }
void Collider::setLayer(int value) { change(*this, layer, value); }
void Collider::setFriction(float value) { change(*this, friction, value); }
void Collider::setBounciness(float value) { change(*this, bounciness, value); }
void BoxCollider::setSize(Vec3 value) { change(*this, size, value); }
void SphereCollider::setRadius(float value) { change(*this, radius, value); }
void CapsuleCollider::setRadius(float value) { change(*this, radius, value); }
void CapsuleCollider::setHeight(float value) { change(*this, height, value); }
void CapsuleCollider::setDirection(CapsuleAxis value) { change(*this, direction, value); }
void MeshCollider::setMesh(PrimitiveShape value) { change(*this, mesh, value); }
void MeshCollider::setConvex(bool value) { change(*this, convex, value); }

RigidBody* Collider::attachedRigidBody() const {
  // The physics record keeps the answer until the hierarchy or the bodies change.
  if (m_physics && m_record && !m_record->isController) return m_physics->bodyOf(*m_record);
  // Controllers and colliders without a record take this search up the hierarchy on every call.
  return object().getInParent<RigidBody>();
}

bool Collider::worldShape(ColliderShape& out) const {
  const SceneObject& o = object();
  std::string problem;
  ColliderShape s;
  // Mirrored objects have negative scale; sizes need only its magnitude.
  Vec3 scale = glm::abs(o.lossyScale());
  if (localShape(s, problem)) {
    // Checked only once the local shape is good, so a size problem is reported ahead of these. The
    // negated comparison for scale also catches NaN, which a plain "<= 0" test would let through.
    if (!finite(center))
      problem = "center is not a number";
    else if (!(scale.x > 0 && scale.y > 0 && scale.z > 0))
      problem = "sits on an object scaled to zero";
  } else if (problem.empty()) {
    problem = "has an unusable shape";
  }
  if (!problem.empty()) {
    logOnce("collider-shape:" + o.path() + ":" + type().name,
            o.path() + ": " + type().name + " " + problem + "; it is ignored");
    return false;
  }
  switch (s.kind) {
  case ColliderShape::Kind::Box:
    s.halfExtents *= scale;
    break;
  case ColliderShape::Kind::Sphere:
    // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 under scale (1, 2,
    // 3) becomes 1.5.
    s.radius *= std::max({scale.x, scale.y, scale.z});
    break;
  case ColliderShape::Kind::Capsule: {
    // The axis indexes the scale vector below, so an out-of-range direction is forced into 0..2.
    int a = std::clamp(s.axis, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != a) across = std::max(across, scale[i]);
    s.height *= scale[a];
    s.radius *= across;
    // Uneven scale can make the capsule wider than it is long. Height 2 and radius 0.5 along Y
    // under scale (3, 1, 1) give radius 1.5 and height 2, which is raised to 3, a sphere.
    s.height = std::max(s.height, 2 * s.radius);
    break;
  }
  case ColliderShape::Kind::Mesh:
    s.meshScale = scale;
    break;
  }
  s.center = o.transformPoint(center);
  s.rotation = o.rotation();
  // The only write to the caller's shape, so a failed call leaves it as it was.
  out = s;
  return true;
}

void Collider::appendTriangles(std::vector<Vec3>& out) const {
  ColliderShape s;
  if (!worldShape(s)) return;
  static const Vec3 kAxes[3] = {kRight, kUp, kForward};
  // The capsule's points run along Y, so this turns them onto the chosen axis before the object's
  // own rotation is applied.
  const Quat turn = fromToRotation(kUp, kAxes[std::clamp(s.axis, 0, 2)]);
  PrimitiveShape source = PrimitiveShape::Box;
  if (s.kind == ColliderShape::Kind::Sphere)
    source = PrimitiveShape::Sphere;
  else if (s.kind == ColliderShape::Kind::Capsule)
    source = PrimitiveShape::Capsule;
  else if (s.kind == ColliderShape::Kind::Mesh)
    source = s.mesh;
  // From the unit primitive to the shape's own size, in the object's axes.
  auto fit = [&](Vec3 p) -> Vec3 {
    switch (s.kind) {
    case ColliderShape::Kind::Box:
      // The source box reaches 0.5 from its centre, hence the factor 2: a half extent of 3 puts
      // that face at 0.5 * 3 * 2 = 3.
      return p * s.halfExtents * 2.0f;
    case ColliderShape::Kind::Sphere:
      return p * (s.radius * 2.0f);
    case ColliderShape::Kind::Capsule:
      return turn * fitCapsulePoint(p, s.radius, s.height);
    case ColliderShape::Kind::Mesh:
      return p * s.meshScale;
    }
    return p;
  };
  // Indices are expanded into plain points, so a vertex shared by several triangles is appended
  // once for each use. What the list already holds is kept.
  const MeshData& mesh = primitiveMesh(source);
  // No exact reserve here: called once per collider of a scene, it would copy the whole list every time.
  for (uint32_t i : mesh.indices) out.push_back(s.center + s.rotation * fit(mesh.positions[i]));
}

// ---- shapes ------------------------------------------------------------------------------------------

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCommon(t);
  t.field("size", &BoxCollider::size);
}

bool BoxCollider::localShape(ColliderShape& out, std::string& problem) const {
  if (!positive(size.x) || !positive(size.y) || !positive(size.z)) {
    problem = "size must be positive";
    return false;
  }
  out.kind = ColliderShape::Kind::Box;
  out.halfExtents = size * 0.5f;
  return true;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeCommon(t);
  t.field("radius", &SphereCollider::radius);
}

bool SphereCollider::localShape(ColliderShape& out, std::string& problem) const {
  if (!positive(radius)) {
    problem = "radius must be positive";
    return false;
  }
  out.kind = ColliderShape::Kind::Sphere;
  out.radius = radius;
  return true;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeCommon(t);
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::localShape(ColliderShape& out, std::string& problem) const {
  if (!positive(radius) || !positive(height)) {
    problem = "radius and height must be positive";
    return false;
  }
  out.kind = ColliderShape::Kind::Capsule;
  out.radius = radius;
  // Passed on even when shorter than twice the radius; worldShape corrects it after scaling,
  // because scale can change the ratio.
  out.height = height;
  out.axis = static_cast<int>(direction);
  return true;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  describeCommon(t);
  t.field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

bool MeshCollider::localShape(ColliderShape& out, std::string& problem) const {
  int m = static_cast<int>(mesh);
  // The enum may hold a number that matches no enumerator, so it is checked against the count of
  // names, which works while values run from 0 without gaps.
  if (m < 0 || m >= static_cast<int>(EnumNames<PrimitiveShape>::names.size())) {
    problem = "names no known mesh";
    return false;
  }
  out.kind = ColliderShape::Kind::Mesh;
  out.mesh = mesh;
  out.convex = convex;
  return true;
}

} // namespace lp
