#pragma once
// Triangle meshes of the built-in primitive shapes. Mesh colliders and the nav mesh baker use them, and
// the renderer draws the same triangles, so what a player sees is what the physics touches.
//
// Sizes, in the object's local units, centred on the origin unless noted:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   height 2 along Y, radius 0.5
//   Cylinder  height 2 along Y, radius 0.5, with caps
//   Cone      height 1 along Y (apex up), base radius 0.5, with a base cap
//   Plane     10 x 10 in XZ, facing +Y, 10 x 10 cells
//   Quad      1 x 1 in XY, facing -Z (towards a camera that looks along +Z)
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points along the outward normal.

#include "platform/core/Math.h"
#include "platform/core/Type.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lp {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

/// An indexed triangle mesh with per-vertex normals and texture coordinates.
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices; // three per triangle

  [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }
};

/// The shared mesh of a primitive shape, built on first use.
[[nodiscard]] const MeshData& primitiveMesh(PrimitiveShape shape);

} // namespace lp

template <>
struct lp::EnumNames<lp::PrimitiveShape> {
  static inline const std::vector<std::string> names{"Box",  "Sphere", "Capsule", "Cylinder",
                                                     "Cone", "Plane",  "Quad"};
};
