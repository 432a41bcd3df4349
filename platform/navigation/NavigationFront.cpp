// The navigation system's own side, the same with any path finder behind NavImpl: the designer settings,
// checking them before a bake, and the frame and scene-load calls.
#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"

#include <cmath>
#include <memory>

namespace lp {

LP_REGISTER(NavMeshSurface);

namespace detail {

NavMeshSettings settingsFor(const World& world, const NavMeshSettings& fallback) {
  if (NavMeshSurface* s = world.findBehaviour<NavMeshSurface>())
    if (s->isActiveAndEnabled()) return s->settings();
  return fallback;
}

void NavImpl::addAgent(NavAgent& a) {
  if (a.m_record) return;
  auto r = std::make_unique<AgentRecord>();
  r->agent = &a;
  a.m_nav = this;
  a.m_record = r.get();
  agents.push_back(std::move(r));
}

void NavImpl::removeAgent(NavAgent& a) {
  if (!a.m_record) return;
  AgentRecord* r = a.m_record;
  unplaceAgent(*r);
  std::erase_if(agents, [r](const std::unique_ptr<AgentRecord>& p) { return p.get() == r; });
  a.m_record = nullptr;
}

} // namespace detail

// ---- NavMeshSurface ----------------------------------------------------------------------------------

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
  t.field("agentRadius", &NavMeshSurface::agentRadius)
      .field("agentHeight", &NavMeshSurface::agentHeight)
      .field("maxClimb", &NavMeshSurface::maxClimb)
      .field("maxSlope", &NavMeshSurface::maxSlope)
      .field("cellSize", &NavMeshSurface::cellSize)
      .field("layerMask", &NavMeshSurface::layerMask);
}

NavMeshSettings NavMeshSurface::settings() const {
  NavMeshSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.maxClimb = maxClimb;
  s.maxSlope = maxSlope;
  s.cellSize = cellSize;
  s.layerMask = static_cast<uint32_t>(layerMask);
  return s;
}

// ---- NavigationSystem --------------------------------------------------------------------------------

NavigationSystem::NavigationSystem(World& world) : m_impl(std::make_unique<detail::NavImpl>(world)) {
  order = 10;
}

NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::rebake() { return bake(false); }

bool NavigationSystem::loadOrBake() { return bake(true); }

bool NavigationSystem::meshFromCache() const { return m_impl->mesh && m_impl->fromCache; }

bool NavigationSystem::bake(bool useCache) {
  auto bad = [](float v, bool zeroOk) { return !std::isfinite(v) || v < 0 || (!zeroOk && v == 0); };
  NavMeshSettings s = detail::settingsFor(m_impl->world, settings);
  if (bad(s.agentRadius, false) || bad(s.agentHeight, false) || bad(s.maxClimb, true) ||
      bad(s.maxSlope, true) || bad(s.cellSize, true) || bad(s.cellHeight, true)) {
    logOnce("nav-settings",
            "navigation: the nav mesh settings need a positive agent radius and height and no "
            "negative climb, slope or cell size; nothing was baked");
    m_impl->dropMesh();
    return false;
  }
  return m_impl->rebake(useCache);
}

bool NavigationSystem::hasNavMesh() const { return m_impl->mesh != nullptr; }

bool NavigationSystem::samplePosition(Vec3 point, Vec3& onMesh, float maxDistance) const {
  if (!(maxDistance > 0)) return false;
  if (!m_impl->nearest(point, Vec3(maxDistance), onMesh)) return false;
  return glm::length(onMesh - point) <= maxDistance;
}

void NavigationSystem::afterUpdate(World& world) { m_impl->update(world.time().deltaTime); }

void NavigationSystem::sceneLoaded(World&) { loadOrBake(); }

void NavigationSystem::sceneUnloaded(World&) { m_impl->dropMesh(); }

NavigationSystem& installNavigation(World& world) {
  if (NavigationSystem* s = world.system<NavigationSystem>()) return *s;
  return world.addSystem<NavigationSystem>(world);
}

} // namespace lp
