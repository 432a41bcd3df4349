// Geometry made apart from GL. Radial fills: the fill amount is the share of the fan's angle (a clock hand),
// so the triangles of every method, origin and direction sweep exactly that angle, stay inside the image,
// cover all of it when full and half of it at one half, and start from the right side. Coarse meshes keep
// their shape.
#ifndef LP_NO_WINDOW
#include "platform/render/MeshLod.h"
#include "platform/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lp;

namespace {

float area(const std::vector<std::array<Vec2, 3>>& tris) {
  float a = 0;
  for (const auto& t : tris) {
    Vec2 u = t[1] - t[0], v = t[2] - t[0];
    a += std::abs(u.x * v.y - u.y * v.x) / 2;
  }
  return a;
}

bool covers(const std::vector<std::array<Vec2, 3>>& tris, Vec2 p) {
  for (const auto& t : tris) {
    auto side = [&](Vec2 a, Vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
    bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

} // namespace

// The angle each triangle spans at its first corner, the fan's centre, in degrees.
float sweep(const std::vector<std::array<Vec2, 3>>& tris) {
  float deg = 0;
  for (const auto& t : tris) {
    Vec2 u = glm::normalize(t[1] - t[0]), v = glm::normalize(t[2] - t[0]);
    deg += std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)) * kRad2Deg;
  }
  return deg;
}

TEST(RadialFill, sweepsTheAskedShareOfItsAngleInsideTheImage) {
  struct Method {
    FillMethod method;
    float extent;
  } methods[] = {{FillMethod::Radial90, 90}, {FillMethod::Radial180, 180}, {FillMethod::Radial360, 360}};
  for (const Method& m : methods)
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false}) {
        float lastArea = -1;
        for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.73f, 1.0f}) {
          SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(m.method) << " origin " << origin
                                          << " clockwise " << clockwise << " amount " << amount);
          auto tris = radialFillTriangles(m.method, origin, clockwise, amount);
          EXPECT_NEAR(sweep(tris), amount * m.extent, 0.05f);
          float a = area(tris);
          EXPECT_GT(a, lastArea);
          lastArea = a;
          if (amount == 0.5f || amount == 1.0f) {
            EXPECT_NEAR(a, amount, 1e-4f);
          }
          for (const auto& t : tris)
            for (Vec2 p : t) {
              EXPECT_GE(p.x, -1e-4f);
              EXPECT_LE(p.x, 1 + 1e-4f);
              EXPECT_GE(p.y, -1e-4f);
              EXPECT_LE(p.y, 1 + 1e-4f);
            }
        }
      }
}

TEST(RadialFill, startsFromItsOriginAndTurnsTheWayItIsTold) {
  // Points are in the image's unit square with y down: (0, 1) is the bottom left corner.
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    Vec2 filled, empty;
  } cases[] = {
      // A clock from the bottom, clockwise on screen: the first quarter is the bottom left.
      {FillMethod::Radial360, 0, true, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {FillMethod::Radial360, 0, false, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {FillMethod::Radial360, 2, true, {0.75f, 0.25f}, {0.25f, 0.25f}},
      // A half dial on the bottom edge, clockwise: it sweeps up from the left.
      {FillMethod::Radial180, 0, true, {0.1f, 0.8f}, {0.9f, 0.8f}},
      // A corner fan from the bottom left, clockwise: up the left side first.
      {FillMethod::Radial90, 0, true, {0.1f, 0.2f}, {0.9f, 0.9f}},
      {FillMethod::Radial90, 0, false, {0.9f, 0.9f}, {0.1f, 0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
    auto tris = radialFillTriangles(c.method, c.origin, c.clockwise, 0.25f);
    EXPECT_TRUE(covers(tris, c.filled));
    EXPECT_FALSE(covers(tris, c.empty));
  }
}

TEST(UiQuad, unitPointsLandOnTurnedAndScaledWidgets) {
  Quad q{Vec2(10, 10), Vec2(30, 10), Vec2(30, 50), Vec2(10, 50)};
  EXPECT_EQ(onQuad(q, {0, 0}), Vec2(10, 10));
  EXPECT_EQ(onQuad(q, {1, 1}), Vec2(30, 50));
  EXPECT_EQ(onQuad(q, {0.5f, 0.25f}), Vec2(20, 20));
  Quad turned{Vec2(0, 0), Vec2(0, 10), Vec2(-10, 10), Vec2(-10, 0)}; // a quarter turn
  EXPECT_EQ(onQuad(turned, {1, 0}), Vec2(0, 10));
  EXPECT_EQ(onQuad(turned, {0.5f, 0.5f}), Vec2(-5, 5));
}

TEST(CoarseMesh, keepsEachShapeWithFewerFacetsAllFacingOutwards) {
  for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                               PrimitiveShape::Cylinder, PrimitiveShape::Cone}) {
    SCOPED_TRACE(static_cast<int>(shape));
    const MeshData& fine = primitiveMesh(shape);
    MeshData coarse = coarseMesh(fine, 5);
    bool round = shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule;
    if (round) {
      EXPECT_LT(coarse.triangleCount() * 10, fine.triangleCount() * 4); // the costly ones shrink most
    }
    EXPECT_LE(coarse.triangleCount(), fine.triangleCount());
    EXPECT_GE(coarse.triangleCount(), shape == PrimitiveShape::Box ? 12u : 30u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (Vec3 p : coarse.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    Vec3 fineLo(1e9f), fineHi(-1e9f);
    for (Vec3 p : fine.positions) {
      fineLo = glm::min(fineLo, p);
      fineHi = glm::max(fineHi, p);
    }
    EXPECT_LT(glm::length(lo - fineLo), 0.1f);
    EXPECT_LT(glm::length(hi - fineHi), 0.1f);
    // Every primitive is convex around its centre, so every face must look away from it.
    int inward = 0;
    for (size_t t = 0; t + 2 < coarse.indices.size(); t += 3) {
      Vec3 a = coarse.positions[coarse.indices[t]], b = coarse.positions[coarse.indices[t + 1]],
           c = coarse.positions[coarse.indices[t + 2]];
      if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

#endif // LP_NO_WINDOW
