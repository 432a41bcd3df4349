// Navigation where no path finder is built in (the browser build: Detour's sources are not at hand
// there). Scenes load and their agents register as on the desktop, but there is no nav mesh: agents stay
// where the scene puts them, and asking one for a destination is logged once and refused, as on the
// desktop when a scene has nothing walkable.
#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"

class dtQueryFilter {};

namespace lp {
namespace detail {

NavImpl::NavImpl(World& w) : world(w) {}

NavImpl::~NavImpl() {
  for (auto& r : agents) {
    r->agent->m_nav = nullptr;
    r->agent->m_record = nullptr;
  }
}

void NavImpl::dropMesh() {
  for (auto& r : agents) r->crowdIndex = -1;
}

bool NavImpl::rebake(bool) {
  logOnce("nav-none", "navigation: this build has no path finder; agents stay where they stand");
  return false;
}

bool NavImpl::adopt(dtNavMesh*) { return false; }

bool NavImpl::nearest(Vec3, Vec3, Vec3&, unsigned int*) const { return false; }

bool NavImpl::placeAgent(AgentRecord&, Vec3) { return false; }

void NavImpl::unplaceAgent(AgentRecord& r) { r.crowdIndex = -1; }

void NavImpl::pushParameters(AgentRecord&, bool) {}

void NavImpl::resetMoveTarget(int) {}

float NavImpl::pathLength(int) const { return 0; }

void NavImpl::update(float) {}

} // namespace detail

bool NavigationSystem::findPath(Vec3, Vec3, std::vector<Vec3>& corners) const {
  corners.clear();
  return false;
}

} // namespace lp
