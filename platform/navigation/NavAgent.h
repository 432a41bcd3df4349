#pragma once
// An agent that walks its object over the nav mesh to a destination, around obstacles and other agents.
// The object follows the agent after every navigation update; a script that moves the object directly
// moves the agent with it (a short move slides it along the mesh, a long one warps it).
//
// remainingDistance() is the length of the path still ahead: 0 with no path, infinite while the path is
// being computed. The agent stops once it is within stoppingDistance (or 0.1 m) of the destination.

#include "platform/core/SceneBehaviour.h"

#include <limits>

namespace lp {

namespace detail {
class NavImpl;
struct AgentRecord;
} // namespace detail

class NavAgent final : public SceneBehaviour {
public:
  // ---- designer fields ----
  float speed = 3.5f;          ///< metres per second
  float acceleration = 8.0f;   ///< metres per second squared
  float angularSpeed = 120.0f; ///< degrees per second the object turns towards its motion
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0;       ///< the object's height above the mesh
  bool updateRotation = true; ///< turn the object to face where it walks

  static void describe(TypeBuilder<NavAgent>& t);
  ~NavAgent() override;

  /// Walks to the point of the nav mesh nearest `target`. False (logged once) when there is no nav mesh
  /// or the target is off it; the previous path then stays.
  bool setDestination(Vec3 target);
  [[nodiscard]] Vec3 destination() const { return m_destination; }
  /// Forgets the destination; the agent slows to a stop.
  void resetPath();
  /// Puts the agent at the point of the nav mesh nearest `position`, without a path. False if off the mesh.
  bool warp(Vec3 position);

  [[nodiscard]] float remainingDistance() const { return m_remaining; }
  [[nodiscard]] bool pathPending() const { return m_pathPending; }
  [[nodiscard]] bool hasPath() const { return m_hasPath; }
  [[nodiscard]] Vec3 velocity() const { return m_velocity; }
  /// A stopped agent keeps its path but slows to a halt; clearing it walks on.
  [[nodiscard]] bool isStopped() const { return m_stopped; }
  void setStopped(bool stopped) { m_stopped = stopped; }
  [[nodiscard]] bool isOnNavMesh() const;

  void onEnable() override;
  void onDisable() override;

private:
  friend class detail::NavImpl;
  void clearPath();

  detail::NavImpl* m_nav = nullptr;
  detail::AgentRecord* m_record = nullptr;
  Vec3 m_destination{0, 0, 0};
  Vec3 m_velocity{0, 0, 0};
  float m_remaining = 0;
  bool m_hasDestination = false;
  bool m_needsRequest = false;
  bool m_pathPending = false;
  bool m_hasPath = false;
  bool m_arrived = false;
  bool m_stopped = false;
};

} // namespace lp
