#pragma once
// The Detour side of navigation, shared by this folder's sources. It names Detour's classes without
// including Detour; the sources that use them include Detour themselves.

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace lp::detail {

/// World-space triangles to bake, three points each.
struct NavGeometry {
  std::vector<float> vertices; // x, y, z per point
  std::vector<int> triangles;  // three point indices per triangle
};

/// The scene's NavMeshSurface settings when it has an enabled one, else `fallback`.
[[nodiscard]] NavMeshSettings settingsFor(const World& world, const NavMeshSettings& fallback);

/// Bakes a tiled nav mesh; nullptr when nothing is walkable.
dtNavMesh* bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);

// ---- the cache of baked meshes (NavMeshCache.cpp) ----
/// What a baked mesh was made from: the triangles and the settings, hashed.
struct NavKey {
  uint64_t a = 0, b = 0;
};
[[nodiscard]] NavKey navKey(const NavGeometry& geometry, const NavMeshSettings& settings);
/// The user's cache folder for nav meshes, or "" when there is no home to put it in.
[[nodiscard]] std::string defaultNavCacheFolder();
[[nodiscard]] std::string navCacheFile(const std::string& folder, const NavKey& key);
/// The mesh kept at `path` for `key`; nullptr when there is none or it is damaged (logged once).
[[nodiscard]] dtNavMesh* readNavMesh(const std::string& path, const NavKey& key);
bool writeNavMesh(const std::string& path, const NavKey& key, const dtNavMesh& mesh);

struct AgentRecord {
  NavAgent* agent = nullptr;
  int crowdIndex = -1;
  Vec3 lastWritten{0, 0, 0}; // the object's position as the agent last put it
  // Parameters as last given to the crowd.
  float speed = -1, acceleration = -1, radius = -1, height = -1;
  bool stopped = false;
};

class NavImpl {
public:
  explicit NavImpl(World& world);
  ~NavImpl();
  NavImpl(const NavImpl&) = delete;
  NavImpl& operator=(const NavImpl&) = delete;

  /// Bakes from the scene; with `useCache`, first looks for the same bake in the cache and keeps a new
  /// one there.
  bool rebake(bool useCache = false);
  /// Makes the crowd and the query for a new mesh; false (dropped) when they cannot be made.
  bool adopt(dtNavMesh* newMesh);
  void dropMesh();
  void update(float dt);

  void addAgent(NavAgent& a);
  void removeAgent(NavAgent& a);
  /// The nearest polygon point to `p` within the search box; false if none.
  bool nearest(Vec3 p, Vec3 halfExtents, Vec3& onMesh, unsigned int* polyRef = nullptr) const;
  bool placeAgent(AgentRecord& r, Vec3 feet);
  void unplaceAgent(AgentRecord& r);
  void pushParameters(AgentRecord& r, bool force);
  [[nodiscard]] float pathLength(int crowdIndex) const;
  void resetMoveTarget(int crowdIndex);

  World& world;
  NavMeshSettings baked;  // the settings of the mesh in use
  bool fromCache = false; // the mesh in use was read from the cache
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  std::unique_ptr<dtQueryFilter> filter;
  std::vector<std::unique_ptr<AgentRecord>> agents; // registration order
};

} // namespace lp::detail
