// The navigation system's own side, the same with any path finder behind NavImpl: the designer settings,
// checking them before a bake, what a bake walks on, the agents' bookkeeping around the crowd's update,
// and the frame and scene-load calls.
#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace lp {

LP_REGISTER(NavMeshSurface);

namespace detail {

// An active surface replaces the fallback as a whole, not field by field.
NavMeshSettings settingsFor(const World& world, const NavMeshSettings& fallback) {
  if (NavMeshSurface* s = world.findBehaviour<NavMeshSurface>())
    if (s->isActiveAndEnabled()) return s->settings();
  return fallback;
}

// Collects the solid, static colliders of the masked layers as loose triangles in world order.
// navKey hashes the points as they stand here, so the same colliders in another order give another
// cache file.
NavGeometry gatherGeometry(const World& world, uint32_t layerMask) {
  NavGeometry geo;
  std::vector<Vec3> points;
  for (Collider* c : world.findAllBehaviours<Collider>()) {
    // A trigger blocks nobody, and a body may move away after the bake, so neither may leave its
    // shape in the mesh.
    if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidBody()) continue;
    if (dynamic_cast<CharacterController*>(c)) continue;
    if (!(PhysicsLayers::bit(c->layer) & layerMask)) continue;
    c->appendTriangles(points);
  }
  geo.vertices.reserve(points.size() * 3);
  for (Vec3 p : points) geo.vertices.insert(geo.vertices.end(), {p.x, p.y, p.z});
  geo.triangles.resize(points.size());
  // Points come three to a triangle and corners are not shared, so index i is simply vertex i: two
  // triangles give 6 points, 18 floats and the indices 0 to 5.
  for (size_t i = 0; i < points.size(); ++i) geo.triangles[i] = static_cast<int>(i);
  return geo;
}

namespace {

// The least distance that counts as arrived, so an agent with a stoppingDistance of 0 can still
// finish.
constexpr float kArriveDistance = 0.1f;
// A move of the object farther than this is a warp, not a slide along the mesh.
constexpr float kWarpDistance = 1.0f;

} // namespace

// Runs before the crowd's step: brings the crowd in line with what scripts did to the object, the
// agent's fields and its destination. An agent that finds no place keeps a negative crowdIndex and
// is tried again at the next update.
void NavImpl::prepareAgent(AgentRecord& r) {
  NavAgent& a = *r.agent;
  SceneObject& o = a.object();
  const std::string path = o.path();
  Vec3 feet = o.position() - kUp * a.baseOffset;
  if (r.crowdIndex < 0) {
    if (!placeAgent(r, feet)) {
      logOnce("nav-agent-off-mesh:" + path, path + ": NavAgent is not on the nav mesh");
      return;
    }
    r.lastWritten = o.position();
  } else if (o.position() != r.lastWritten) {
    // Moved by a script: a step slides along the mesh and keeps the path, a jump is a warp.
    if (glm::length(feet - agentPosition(r.crowdIndex)) < kWarpDistance) {
      slideAgent(r.crowdIndex, feet);
    } else {
      // Leaving the crowd also loses the move target, so an agent still on its way has to ask for
      // its path again below.
      unplaceAgent(r);
      if (!placeAgent(r, feet)) return;
      if (a.m_hasDestination && !a.m_arrived) a.m_needsRequest = true;
    }
    r.lastWritten = o.position();
  }
  pushParameters(r, false);
  if (a.m_needsRequest) {
    // Cleared before the attempt, so a destination that cannot be reached is not searched for
    // again each frame.
    a.m_needsRequest = false;
    unsigned int ref = 0;
    Vec3 target;
    if (nearest(a.m_destination, Vec3{3, 5, 3}, target, &ref) && requestMove(r.crowdIndex, ref, target)) {
      a.m_pathPending = true;
    } else {
      logOnce("nav-agent-target:" + path, path + ": NavAgent cannot walk to its destination");
      a.clearPath();
    }
  }
}

// Runs after the crowd's step and carries its result back to the agent and its object.
void NavImpl::followAgent(AgentRecord& r, const CrowdState& state, float dt) {
  NavAgent& a = *r.agent;
  a.m_velocity = state.velocity;
  switch (state.move) {
  case MoveState::Requesting:
  case MoveState::Queued:
  case MoveState::WaitingForPath:
    a.m_pathPending = true;
    // The length is not known yet; infinity keeps a test against a small distance from reading as
    // arrived.
    a.m_remaining = std::numeric_limits<float>::infinity();
    break;
  case MoveState::Valid:
    a.m_pathPending = false;
    a.m_hasPath = true;
    a.m_remaining = pathLength(r.crowdIndex);
    if (a.m_remaining <= std::max(a.stoppingDistance, kArriveDistance)) {
      // Without a target the crowd leaves the Valid state, so the next updates take the default
      // case, where m_arrived tells an agent at its goal from one that was never sent.
      resetMoveTarget(r.crowdIndex);
      a.m_arrived = true;
    }
    break;
  case MoveState::Failed:
    logOnce("nav-agent-no-path:" + a.object().path(), a.object().path() + ": NavAgent found no path");
    a.clearPath();
    resetMoveTarget(r.crowdIndex);
    break;
  default:
    a.m_pathPending = false;
    a.m_remaining = a.m_arrived ? glm::length(a.m_destination - state.position) : 0.0f;
    break;
  }

  SceneObject& o = a.object();
  o.setPosition(state.position + kUp * a.baseOffset);
  // Read back rather than computed, because prepareAgent compares it exactly with o.position();
  // any rounding in between would look like a script's move.
  r.lastWritten = o.position();
  Vec3 flat{a.m_velocity.x, 0, a.m_velocity.z};
  // Below this speed the direction is mostly jitter, so the object keeps its facing. The turn is
  // capped per frame: an angularSpeed of 120 at dt 0.02 allows 2.4.
  if (a.updateRotation && dt > 0 && glm::length(flat) > 0.05f)
    o.setRotation(rotateTowards(o.rotation(), lookRotation(flat), a.angularSpeed * dt));
}

// Remembers what the crowd was last told, for changed() to compare with. A field added here must
// be added there too.
void AgentRecord::given(const NavAgent& a) {
  speed = a.speed;
  acceleration = a.acceleration;
  radius = a.radius;
  height = a.height;
  stopped = a.isStopped();
}

bool AgentRecord::changed(const NavAgent& a) const {
  return speed != a.speed || acceleration != a.acceleration || radius != a.radius || height != a.height ||
         stopped != a.isStopped();
}

// Clears the agents' pointers into this object, which would dangle once it is destroyed. The
// records themselves stay in the list.
void NavImpl::releaseAgents() {
  for (auto& r : agents) {
    r->agent->m_nav = nullptr;
    r->agent->m_record = nullptr;
  }
}

void NavImpl::addAgent(NavAgent& a) {
  if (a.m_record) return;
  // Held by pointer, so m_record stays valid when the list grows. The agent gets its place in the
  // crowd at the next update.
  auto r = std::make_unique<AgentRecord>();
  r->agent = &a;
  a.m_nav = this;
  a.m_record = r.get();
  agents.push_back(std::move(r));
}

void NavImpl::removeAgent(NavAgent& a) {
  if (!a.m_record) return;
  AgentRecord* r = a.m_record;
  // Must come before the erase, since the record holds the crowd index.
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
  // cellHeight is not a field of the surface and keeps the default of NavMeshSettings.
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

// Neither reads nor writes the cache: NavImpl::rebake names a file only when useCache is set.
bool NavigationSystem::rebake() { return bake(false); }

bool NavigationSystem::loadOrBake() { return bake(true); }

// dropMesh leaves fromCache as it was, so the flag counts only while there is a mesh.
bool NavigationSystem::meshFromCache() const { return m_impl->mesh && m_impl->fromCache; }

bool NavigationSystem::bake(bool useCache) {
  // NaN and infinity fail as well. Zero is allowed for the cell sizes because bakeNavMesh then
  // derives them.
  auto bad = [](float v, bool zeroOk) { return !std::isfinite(v) || v < 0 || (!zeroOk && v == 0); };
  NavMeshSettings s = detail::settingsFor(m_impl->world, settings);
  if (bad(s.agentRadius, false) || bad(s.agentHeight, false) || bad(s.maxClimb, true) ||
      bad(s.maxSlope, true) || bad(s.cellSize, true) || bad(s.cellHeight, true)) {
    logOnce("nav-settings",
            "navigation: the nav mesh settings need a positive agent radius and height and no "
            "negative climb, slope or cell size; nothing was baked");
    // The old mesh goes too, so agents do not walk on one that no longer matches the settings.
    m_impl->dropMesh();
    return false;
  }
  return m_impl->rebake(useCache);
}

bool NavigationSystem::hasNavMesh() const { return m_impl->mesh != nullptr; }

bool NavigationSystem::samplePosition(Vec3 point, Vec3& onMesh, float maxDistance) const {
  if (!(maxDistance > 0)) return false;
  if (!m_impl->nearest(point, Vec3(maxDistance), onMesh)) return false;
  // nearest searches a box, whose corners lie farther off than maxDistance: with 2, a point 1.9
  // away on both x and z is 2.69 away and refused. onMesh has been written by then, so use it only
  // on true.
  return glm::length(onMesh - point) <= maxDistance;
}

void NavigationSystem::afterUpdate(World& world) { m_impl->update(world.time().deltaTime); }

void NavigationSystem::sceneLoaded(World&) { loadOrBake(); }

void NavigationSystem::sceneUnloaded(World&) { m_impl->dropMesh(); }

// Can be called repeatedly: a world that has the system gets the same one back.
NavigationSystem& installNavigation(World& world) {
  if (NavigationSystem* s = world.system<NavigationSystem>()) return *s;
  return world.addSystem<NavigationSystem>(world);
}

} // namespace lp
