#pragma once
// Navigation on Recast/Detour. The nav mesh is baked from the static colliders of the scene (solid,
// enabled colliders without a rigid body) when a scene has loaded, and again on rebake(). A scene load
// reads the mesh from the cache folder when the same triangles were baked with the same settings before,
// and keeps each new bake there. The settings
// come from the scene's NavMeshSurface if it has one, else from the system's own `settings`. Agents move
// on the mesh in the frame's navigation phase (after the updates and routines), as one crowd that keeps
// them apart.

#include "platform/core/World.h"
#include "platform/physics/PhysicsLayers.h"

#include <memory>
#include <string>
#include <vector>

namespace lp {

namespace detail {
class NavImpl;
}

struct NavMeshSettings {
  float agentRadius = 0.5f;        ///< how far the mesh keeps from walls
  float agentHeight = 2.0f;        ///< the headroom an agent needs
  float maxClimb = 0.4f;           ///< the highest ledge an agent steps up
  float maxSlope = 45.0f;          ///< degrees
  float cellSize = 0;              ///< the bake's grid in metres; 0 picks a third of the agent's radius
  float cellHeight = 0;            ///< 0 picks a tenth of a metre, or less for a small climb
  uint32_t layerMask = kAllLayers; ///< the layers whose colliders are walked on
};

/// Designer settings for a scene's nav mesh; one per scene.
class NavMeshSurface final : public SceneBehaviour {
public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  float cellSize = 0;
  int layerMask = -1; ///< bits of the layers to include; -1 is every layer

  static void describe(TypeBuilder<NavMeshSurface>& t);
  [[nodiscard]] NavMeshSettings settings() const;
};

class NavigationSystem final : public WorldSystem {
public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  /// Used when the scene has no NavMeshSurface.
  NavMeshSettings settings;
  /// Where baked meshes are kept between runs. Empty: "navmesh" in $LIFEPATH_CACHE_DIR, else in
  /// $XDG_CACHE_HOME/lifepath, else in ~/.cache/lifepath.
  std::string cacheFolder;

  /// Bakes the nav mesh from the scene's static colliders now; false if nothing is walkable.
  bool rebake();
  /// What a scene load does: the mesh from the cache when it was baked from the same geometry and
  /// settings, else a new bake, which is then kept in the cache.
  bool loadOrBake();
  /// True while the mesh in use was read from the cache rather than baked.
  [[nodiscard]] bool meshFromCache() const;
  [[nodiscard]] bool hasNavMesh() const;
  /// The nearest point of the nav mesh within `maxDistance` of `point`.
  bool samplePosition(Vec3 point, Vec3& onMesh, float maxDistance = 2.0f) const;
  /// The corners of the shortest path between two points on the mesh; false if there is none.
  bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

  void afterUpdate(World& world) override;
  void sceneLoaded(World& world) override;
  void sceneUnloaded(World& world) override;

  [[nodiscard]] detail::NavImpl& impl() { return *m_impl; }

private:
  bool bake(bool useCache);
  std::unique_ptr<detail::NavImpl> m_impl;
};

/// Adds the navigation system to `world` unless it has one, and returns it.
NavigationSystem& installNavigation(World& world);

} // namespace lp
