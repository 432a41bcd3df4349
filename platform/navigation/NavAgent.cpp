/*
 * Holds an agent's state for scripts and hands its wishes to the navigation, which does the
 * walking. Enabling registers the agent; disabling or destroying it takes it out again. A new
 * destination is only checked and flagged here, and the crowd receives it in a later navigation
 * update. The navigation and record pointers can be null, so they are tested before use.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavInternal.h"

namespace lp {

LP_REGISTER(NavAgent);

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
  t.field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height)
      .field("baseOffset", &NavAgent::baseOffset)
      .field("updateRotation", &NavAgent::updateRotation);
}

NavAgent::~NavAgent() {
  if (m_nav) m_nav->removeAgent(*this);
}

void NavAgent::onEnable() { installNavigation(world()).impl().addAgent(*this); }

void NavAgent::onDisable() {
  if (m_nav) m_nav->removeAgent(*this);
  clearPath();
  m_velocity = Vec3(0);
}

void NavAgent::clearPath() {
  m_hasDestination = false;
  m_needsRequest = false;
  m_pathPending = false;
  m_hasPath = false;
  m_arrived = false;
  m_remaining = 0;
}

bool NavAgent::setDestination(Vec3 target) {
  const std::string path = object().path();
  if (!finite(target)) {
    logOnce("nav-agent-nan:" + path, path + ": NavAgent ignored a destination that is not a number");
    return false;
  }
  if (!m_nav || !m_nav->crowd) {
    logOnce("nav-agent-no-mesh:" + path, path + ": NavAgent has no nav mesh to walk on");
    return false;
  }
  Vec3 onMesh;
  // The box reaches 3 units sideways and 5 up and down, so a target 4 above the mesh is still
  // accepted.
  if (!m_nav->nearest(target, Vec3{3, 5, 3}, onMesh)) {
    logOnce("nav-agent-off-mesh-target:" + path,
            path + ": NavAgent destination (" + std::to_string(target.x) + ", " + std::to_string(target.y) +
                ", " + std::to_string(target.z) + ") is not on the nav mesh");
    return false;
  }
  m_destination = onMesh;
  m_hasDestination = true;
  m_needsRequest = true;
  m_pathPending = true;
  m_hasPath = false;
  m_arrived = false;
  // Infinite rather than 0, so a script that compares the remaining distance with a threshold does
  // not take a fresh request for an arrival.
  m_remaining = std::numeric_limits<float>::infinity();
  return true;
}

void NavAgent::resetPath() {
  clearPath();
  // An index below 0 means the agent is not placed in the crowd and has no move target there to
  // reset.
  if (m_nav && m_nav->crowd && m_record && m_record->crowdIndex >= 0)
    m_nav->resetMoveTarget(m_record->crowdIndex);
}

bool NavAgent::warp(Vec3 position) {
  const std::string path = object().path();
  Vec3 onMesh;
  if (!m_nav || !m_record || !m_nav->nearest(position, Vec3{3, 5, 3}, onMesh)) {
    logOnce("nav-agent-warp:" + path, path + ": NavAgent cannot warp off the nav mesh");
    return false;
  }
  clearPath();
  m_nav->unplaceAgent(*m_record);
  // The object is raised by baseOffset, while the crowd is given the point on the mesh itself.
  object().setPosition(onMesh + kUp * baseOffset);
  if (!m_nav->placeAgent(*m_record, onMesh)) return false;
  // Recorded as the agent's own write, so the next update does not take the jump for a script
  // moving the object.
  m_record->lastWritten = object().position();
  m_velocity = Vec3(0);
  return true;
}

bool NavAgent::isOnNavMesh() const { return m_record && m_record->crowdIndex >= 0; }

} // namespace lp
