#pragma once
// The Detour side of navigation, shared by this folder's sources and the browser build's. It names
// Detour's classes without including Detour; the sources that use them include Detour themselves.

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
/// What a bake walks on: the triangles of the enabled, solid, static colliders on `layerMask`.
[[nodiscard]] NavGeometry gatherGeometry(const World& world, uint32_t layerMask);

/// Bakes a tiled nav mesh; nullptr when nothing is walkable.
dtNavMesh* bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);

// ---- baked meshes on disk (NavMeshFile.cpp, without Detour; NavMeshCache.cpp, with it) ----
/// The version of Detour's tile data the files hold; a path finder reading them must speak the same.
inline constexpr int kDetourTileVersion = 7;
/// What a baked mesh was made from: the triangles and the settings, hashed.
struct NavKey {
  uint64_t a = 0, b = 0;
};
[[nodiscard]] NavKey navKey(const NavGeometry& geometry, const NavMeshSettings& settings);
/// The user's cache folder for nav meshes, or "" when there is no home to put it in.
[[nodiscard]] std::string defaultNavCacheFolder();
[[nodiscard]] std::string navCacheFile(const std::string& folder, const NavKey& key);
/// A baked mesh as its file holds it: the tiled mesh's parameters and each tile's Detour data.
struct NavMeshData {
  float orig[3] = {0, 0, 0};
  float tileWidth = 0, tileHeight = 0;
  int32_t maxTiles = 0, maxPolys = 0;
  std::vector<std::vector<unsigned char>> tiles;
};
/// Reads the file at `path` made for `key`; false when there is none or it is damaged (logged once).
bool readNavMeshFile(const std::string& path, const NavKey& key, NavMeshData& out);
/// Writes `data` for `key` at `path`, aside first and then renamed into place.
bool writeNavMeshFile(const std::string& path, const NavKey& key, const NavMeshData& data);
/// The mesh kept at `path` for `key`; nullptr when there is none or it is damaged (logged once).
[[nodiscard]] dtNavMesh* readNavMesh(const std::string& path, const NavKey& key);
bool writeNavMesh(const std::string& path, const NavKey& key, const dtNavMesh& mesh);

/// The state of a move request, numbered as Detour numbers it.
enum class MoveState { None = 0, Failed = 1, Valid = 2, Requesting = 3, Queued = 4, WaitingForPath = 5 };

/// An agent as the crowd left it after an update.
struct CrowdState {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  MoveState move = MoveState::None;
};

struct AgentRecord {
  NavAgent* agent = nullptr;
  int crowdIndex = -1;
  Vec3 lastWritten{0, 0, 0}; // the object's position as the agent last put it
  // Parameters as last given to the crowd.
  float speed = -1, acceleration = -1, radius = -1, height = -1;
  bool stopped = false;
  /// Notes the agent's parameters as just given to the crowd.
  void given(const NavAgent& a);
  /// The agent's parameters are no longer those last given.
  [[nodiscard]] bool changed(const NavAgent& a) const;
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

  /// Lets go of every agent (the navigation goes before them).
  void releaseAgents();
  void addAgent(NavAgent& a);
  void removeAgent(NavAgent& a);
  /// The nearest polygon point to `p` within the search box; false if none.
  bool nearest(Vec3 p, Vec3 halfExtents, Vec3& onMesh, unsigned int* polyRef = nullptr) const;
  bool placeAgent(AgentRecord& r, Vec3 feet);
  void unplaceAgent(AgentRecord& r);
  void pushParameters(AgentRecord& r, bool force);
  [[nodiscard]] float pathLength(int crowdIndex) const;
  void resetMoveTarget(int crowdIndex);
  /// Where the crowd has the agent now.
  [[nodiscard]] Vec3 agentPosition(int crowdIndex) const;
  /// Slides the agent along the mesh to `feet`, keeping its path (a script moved its object a step).
  void slideAgent(int crowdIndex, Vec3 feet);
  bool requestMove(int crowdIndex, unsigned int polyRef, Vec3 target);

  // The same with every path finder (NavigationFront.cpp), around the crowd's update:
  /// Before it: places the agent, follows a script's move of its object, hands on its parameters and a
  /// new destination.
  void prepareAgent(AgentRecord& r);
  /// After it: the agent's state from the crowd's, its object moved and turned.
  void followAgent(AgentRecord& r, const CrowdState& state, float dt);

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
