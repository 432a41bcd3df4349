#include "platform/physics/PrimitiveMeshes.h"

#include <array>

namespace lp {

namespace {

constexpr int kSegments = 24; // around the Y axis
constexpr int kRings = 16;    // pole to pole on a sphere

uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds the triangle (a, b, c), flipped if needed so that it faces along `outward`.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad (a, b, c, d) in order around its edge, facing `outward`.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
  addTriangle(m, a, b, c, outward);
  addTriangle(m, a, c, d, outward);
}

MeshData makeBox() {
  MeshData m;
  const std::array<Vec3, 6> normals{Vec3{1, 0, 0},  Vec3{-1, 0, 0}, Vec3{0, 1, 0},
                                    Vec3{0, -1, 0}, Vec3{0, 0, 1},  Vec3{0, 0, -1}};
  for (Vec3 n : normals) {
    // Two axes spanning the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    uint32_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t d = addVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t e = addVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
    addQuad(m, a, b, d, e, n);
  }
  return m;
}

// A surface of revolution about Y from a profile of (radius, height, normal) points, bottom to top.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal; // (outwards, up)
  float v;     // texture coordinate along the profile
};

void addRevolution(MeshData& m, const std::vector<ProfilePoint>& profile) {
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
      Vec3 dir{std::sin(a), 0, std::cos(a)};
      Vec3 n = glm::normalize(dir * p.normal.x + Vec3{0, p.normal.y, 0});
      addVertex(m, dir * p.radius + Vec3{0, p.y, 0}, n, {static_cast<float>(s) / kSegments, p.v});
    }
  }
  const uint32_t row = kSegments + 1;
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s) {
      uint32_t a = first + static_cast<uint32_t>(r) * row + s, b = a + 1, c = a + row + 1, d = a + row;
      Vec3 mid = (m.positions[a] + m.positions[b] + m.positions[c] + m.positions[d]) * 0.25f;
      Vec3 outward = m.normals[a] + m.normals[c];
      if (glm::length(outward) < 1e-6f) outward = mid;
      // Rings of zero radius (poles, apex) make one of the two triangles degenerate; skip it.
      if (profile[r].radius <= 0)
        addTriangle(m, a, c, d, outward);
      else if (profile[r + 1].radius <= 0)
        addTriangle(m, a, b, c, outward);
      else
        addQuad(m, a, b, c, d, outward);
    }
  }
}

void addCap(MeshData& m, float y, float radius, bool up) {
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
    addVertex(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s)
    addTriangle(m, centre, first + s, first + s + 1, n);
}

// Profile of a hemisphere of `radius` centred at height `centreY`, from the pole up or down to the equator.
void addHemisphereProfile(std::vector<ProfilePoint>& out, float radius, float centreY, bool top, float v0,
                          float v1) {
  const int rings = kRings / 2;
  for (int i = 0; i <= rings; ++i) {
    float t = static_cast<float>(i) / rings;
    // From the bottom pole to the equator, or from the equator to the top pole.
    float angle = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    out.push_back({radius * std::cos(angle),
                   centreY + radius * std::sin(angle),
                   {std::cos(angle), std::sin(angle)},
                   v0 + (v1 - v0) * t});
  }
}

MeshData makeSphere() {
  MeshData m;
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= kRings; ++i) {
    float angle = -kPi * 0.5f + kPi * static_cast<float>(i) / kRings;
    p.push_back({0.5f * std::cos(angle),
                 0.5f * std::sin(angle),
                 {std::cos(angle), std::sin(angle)},
                 static_cast<float>(i) / kRings});
  }
  p.front().radius = 0;
  p.back().radius = 0;
  addRevolution(m, p);
  return m;
}

MeshData makeCapsule() {
  MeshData m;
  std::vector<ProfilePoint> p;
  addHemisphereProfile(p, 0.5f, -0.5f, false, 0.0f, 0.25f);
  std::vector<ProfilePoint> top;
  addHemisphereProfile(top, 0.5f, 0.5f, true, 0.75f, 1.0f);
  p.insert(p.end(), top.begin(), top.end());
  p.front().radius = 0;
  p.back().radius = 0;
  addRevolution(m, p);
  return m;
}

MeshData makeCylinder() {
  MeshData m;
  addRevolution(m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}});
  addCap(m, 1.0f, 0.5f, true);
  addCap(m, -1.0f, 0.5f, false);
  return m;
}

MeshData makeCone() {
  MeshData m;
  // The side's normal leans up by the half-angle of the cone.
  Vec2 n = glm::normalize(Vec2{1.0f, 0.5f});
  addRevolution(m, {{0.5f, -0.5f, n, 0.0f}, {0.0f, 0.5f, n, 1.0f}});
  addCap(m, -0.5f, 0.5f, false);
  return m;
}

MeshData makePlane() {
  MeshData m;
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      addVertex(m, {-5.0f + static_cast<float>(x), 0, -5.0f + static_cast<float>(z)}, {0, 1, 0},
                {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
  for (uint32_t z = 0; z < kCells; ++z)
    for (uint32_t x = 0; x < kCells; ++x) {
      uint32_t a = z * (kCells + 1) + x;
      addQuad(m, a, a + 1, a + kCells + 2, a + kCells + 1, {0, 1, 0});
    }
  return m;
}

MeshData makeQuad() {
  MeshData m;
  Vec3 n{0, 0, -1};
  uint32_t a = addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t b = addVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t c = addVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t d = addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  addQuad(m, a, b, c, d, n);
  return m;
}

} // namespace

const MeshData& primitiveMesh(PrimitiveShape shape) {
  static const std::array<MeshData, 7> meshes{makeBox(),  makeSphere(), makeCapsule(), makeCylinder(),
                                              makeCone(), makePlane(),  makeQuad()};
  size_t i = static_cast<size_t>(shape);
  return meshes[i < meshes.size() ? i : 0];
}

} // namespace lp
