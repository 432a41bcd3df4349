/*
 * Simplifies a mesh by vertex clustering. A first pass gives each source vertex a merged vertex,
 * found by grid cell and main normal direction, and records the choice in remap. Sums then become
 * averages, and the triangles are rewritten through remap.
 */
#include "platform/render/MeshLod.h"

#include <cmath>
#include <map>
#include <tuple>

namespace lp {

MeshData coarseMesh(const MeshData& mesh, int cellsAcross) {
  if (mesh.positions.empty() || cellsAcross <= 0) return mesh;
  Vec3 lo(1e30f), hi(-1e30f);
  for (Vec3 p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec3 span = hi - lo;
  // Cells follow the shortest side that has any size, so a tall capsule is cut as finely as a ball.
  float shortest = 1e30f;
  for (int a = 0; a < 3; ++a)
    if (span[a] > 1e-6f) shortest = std::min(shortest, span[a]);
  // A 1 x 2 x 1 mesh with cellsAcross 5 gets cells of 0.2. Flat axes were skipped above, since a
  // zero span would make the cell zero.
  float cell = shortest / static_cast<float>(cellsAcross);
  if (cell <= 0) return mesh;

  struct Merged {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 0, 0};
    Vec2 uv{0, 0};
    int count = 0;
  };
  using Key = std::tuple<int, int, int, int>;
  std::map<Key, uint32_t> index;
  std::vector<Merged> merged;
  std::vector<uint32_t> remap(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = mesh.positions[i];
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
    // The normal's main direction, one of six, keeps faces that meet at an edge from merging.
    Vec3 a = glm::abs(n);
    int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
    int facing = axis * 2 + (n[axis] < 0 ? 1 : 0);
    // Adding 0.5 rounds to the nearest grid point: with cells of 0.2, an offset of 0.29 gives 1
    // and 0.31 gives 2.
    Key k{static_cast<int>(std::floor((p.x - lo.x) / cell + 0.5f)),
          static_cast<int>(std::floor((p.y - lo.y) / cell + 0.5f)),
          static_cast<int>(std::floor((p.z - lo.z) / cell + 0.5f)), facing};
    auto [it, added] = index.emplace(k, static_cast<uint32_t>(merged.size()));
    if (added) merged.push_back({});
    Merged& m = merged[it->second];
    m.position += p;
    m.normal += n;
    // The first vertex's uv stands for the group; averaging 0 and 1 across a seam would give 0.5.
    if (m.count == 0) m.uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    ++m.count;
    remap[i] = it->second;
  }
  MeshData out;
  for (const Merged& m : merged) {
    out.positions.push_back(m.position / static_cast<float>(m.count));
    float len = glm::length(m.normal);
    out.normals.push_back(len > 1e-6f ? m.normal / len : kUp);
    out.uvs.push_back(m.uv);
  }
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    uint32_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]], c = remap[mesh.indices[t + 2]];
    // A triangle with two corners in one group has no area left.
    if (a == b || b == c || a == c) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  return out;
}

} // namespace lp
