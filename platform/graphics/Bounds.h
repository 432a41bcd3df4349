#pragma once
// An axis-aligned box, in world space unless said otherwise.

#include "platform/core/Math.h"

namespace lp {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0}; ///< half the size on each axis

  [[nodiscard]] static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  [[nodiscard]] Vec3 min() const { return center - extents; }
  [[nodiscard]] Vec3 max() const { return center + extents; }
  [[nodiscard]] Vec3 size() const { return extents * 2.0f; }
  [[nodiscard]] bool contains(Vec3 p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  /// Grows the box to take in `other`.
  void encapsulate(const Bounds& other) {
    *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  /// The box around this one after `m` (a box in a parent's space from a box in local space).
  [[nodiscard]] Bounds transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vec3(m[axis])) * extents[axis];
    return {c, e};
  }
};

} // namespace lp
