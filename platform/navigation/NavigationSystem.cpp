// The Detour side of the navigation system: baking from the scene, the crowd, and moving agents and
// their objects.
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lp {

namespace detail {

namespace {

// The crowd's capacity. Once it is full addAgent returns -1, placeAgent fails and the agent waits
// for a free slot.
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kMaxPathCorners = 128;
// How far from an agent's feet its place on the mesh may be.
const Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};

// update() casts Detour's target state straight to MoveState, so the numbers must agree. States
// not listed here end in followAgent's default case.
static_assert(static_cast<int>(MoveState::Failed) == DT_CROWDAGENT_TARGET_FAILED &&
              static_cast<int>(MoveState::Valid) == DT_CROWDAGENT_TARGET_VALID &&
              static_cast<int>(MoveState::Requesting) == DT_CROWDAGENT_TARGET_REQUESTING &&
              static_cast<int>(MoveState::Queued) == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE &&
              static_cast<int>(MoveState::WaitingForPath) == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);

} // namespace

NavImpl::~NavImpl() {
  releaseAgents();
  dropMesh();
}

NavImpl::NavImpl(World& w) : world(w), filter(std::make_unique<dtQueryFilter>()) {
  // Passes polygons with any flag set and excludes none; a polygon whose flags are 0 stays closed.
  filter->setIncludeFlags(0xffff);
  filter->setExcludeFlags(0);
}

// Safe to call with nothing loaded, as Detour's free functions accept null. The crowd and the
// query point into the mesh, so they go before it. Agents stay registered, and the index of -1
// makes prepareAgent place them again on the next mesh.
void NavImpl::dropMesh() {
  for (auto& r : agents) r->crowdIndex = -1;
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  crowd = nullptr;
  query = nullptr;
  mesh = nullptr;
}

// Replaces the mesh from the cache or by baking, and returns whether there is one to walk on. The
// old mesh is gone even if this fails.
bool NavImpl::rebake(bool useCache) {
  dropMesh();
  NavigationSystem& system = *world.system<NavigationSystem>();
  baked = settingsFor(world, system.settings);
  const NavGeometry geometry = gatherGeometry(world, baked.layerMask);
  fromCache = false;
  std::string file;
  NavKey key;
  // The file name stays empty when the cache is off, has no folder or there is nothing to bake,
  // and that also turns off the write further down.
  if (useCache && !geometry.triangles.empty()) {
    const std::string folder = system.cacheFolder.empty() ? defaultNavCacheFolder() : system.cacheFolder;
    if (!folder.empty()) {
      key = navKey(geometry, baked);
      file = navCacheFile(folder, key);
      if (dtNavMesh* kept = readNavMesh(file, key)) {
        fromCache = true;
        return adopt(kept);
      }
    }
  }
  dtNavMesh* made = bakeNavMesh(geometry, baked);
  // A failed write costs only a new bake at the next load, so the mesh is used all the same.
  if (made && !file.empty() && !writeNavMesh(file, key, *made))
    logOnce("nav-cache-write:" + file, "navigation: could not keep the baked nav mesh in " + file);
  return adopt(made);
}

// Takes ownership of newMesh and builds the query and the crowd on it. If either fails, dropMesh
// frees all three, so a mesh never stands without them.
bool NavImpl::adopt(dtNavMesh* newMesh) {
  mesh = newMesh;
  if (!mesh) return false;
  query = dtAllocNavMeshQuery();
  crowd = dtAllocCrowd();
  if (!query || dtStatusFailed(query->init(mesh, 2048)) || !crowd ||
      !crowd->init(kMaxAgents, kMaxAgentRadius, mesh)) {
    dropMesh();
    return false;
  }
  // Agents find their places again at the next update and ask for their paths anew.
  for (auto& r : agents)
    if (r->agent->m_hasDestination) r->agent->m_needsRequest = true;
  return true;
}

// Looks in a box of halfExtents around p. Detour reports success with a ref of 0 when the box
// holds no polygon, hence both tests. On false, onMesh and polyRef are left alone.
bool NavImpl::nearest(Vec3 p, Vec3 halfExtents, Vec3& onMesh, unsigned int* polyRef) const {
  if (!query || !finite(p)) return false;
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, filter.get(), &ref, pt)) || !ref)
    return false;
  onMesh = {pt[0], pt[1], pt[2]};
  if (polyRef) *polyRef = ref;
  return true;
}

bool NavImpl::placeAgent(AgentRecord& r, Vec3 feet) {
  Vec3 onMesh;
  if (!crowd || !nearest(feet, kPlaceExtents, onMesh)) return false;
  NavAgent& a = *r.agent;
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  // A stopped agent stays in the crowd at speed 0, so it keeps its path and others still avoid it.
  p.maxSpeed = a.isStopped() ? 0.0f : a.speed;
  // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
  // ahead for shortcuts.
  p.collisionQueryRange = a.radius * 12.0f;
  p.pathOptimizationRange = a.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.separationWeight = 2.0f;
  int index = crowd->addAgent(&onMesh.x, &p);
  if (index < 0) return false;
  r.crowdIndex = index;
  // Notes the values just passed, so the pushParameters that follows in prepareAgent has nothing
  // to send.
  r.given(a);
  return true;
}

void NavImpl::unplaceAgent(AgentRecord& r) {
  if (crowd && r.crowdIndex >= 0) crowd->removeAgent(r.crowdIndex);
  r.crowdIndex = -1;
}

// Needs an agent that is in the crowd. It starts from the crowd's own copy, so the flags and the
// separation weight set in placeAgent survive.
void NavImpl::pushParameters(AgentRecord& r, bool force) {
  NavAgent& a = *r.agent;
  if (!force && !r.changed(a)) return;
  dtCrowdAgentParams p = crowd->getAgent(r.crowdIndex)->params;
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.isStopped() ? 0.0f : a.speed;
  crowd->updateAgentParameters(r.crowdIndex, &p);
  r.given(a);
}

void NavImpl::resetMoveTarget(int crowdIndex) {
  if (crowd) crowd->resetMoveTarget(crowdIndex);
}

// The walking distance left: the path's corners are joined from the agent's position on. Corners
// at (3,0,0) and (3,0,4) seen from the origin give 3 + 4 = 7, where the straight line would be 5.
float NavImpl::pathLength(int index) const {
  const dtCrowdAgent* ag = crowd->getAgent(index);
  const dtPathCorridor& c = ag->corridor;
  float corners[kMaxPathCorners * 3];
  int count = 0;
  query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), corners, nullptr, nullptr,
                          &count, kMaxPathCorners);
  float length = 0;
  Vec3 prev{ag->npos[0], ag->npos[1], ag->npos[2]};
  for (int i = 0; i < count; ++i) {
    Vec3 p{corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
    length += glm::length(p - prev);
    prev = p;
  }
  return length;
}

Vec3 NavImpl::agentPosition(int crowdIndex) const {
  const float* p = crowd->getAgent(crowdIndex)->npos;
  return {p[0], p[1], p[2]};
}

// The corridor stops the move at the mesh's edges and keeps its path. Its result must go back into
// npos, or the crowd's next step would start from the old place.
void NavImpl::slideAgent(int crowdIndex, Vec3 feet) {
  dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex);
  ag->corridor.movePosition(&feet.x, query, filter.get());
  std::copy(ag->corridor.getPos(), ag->corridor.getPos() + 3, ag->npos);
}

bool NavImpl::requestMove(int crowdIndex, unsigned int polyRef, Vec3 target) {
  return crowd->requestMoveTarget(crowdIndex, polyRef, &target.x);
}

// Prepares all agents before the one crowd step and reads them back after it, so each is steered
// against the others' current places.
void NavImpl::update(float dt) {
  if (!crowd) return;
  for (auto& rec : agents) prepareAgent(*rec);
  // At a dt of 0 nobody moves, but new agents are still placed and states still copied.
  if (dt > 0) crowd->update(dt, nullptr);
  for (auto& rec : agents) {
    if (rec->crowdIndex < 0) continue;
    const dtCrowdAgent* ag = crowd->getAgent(rec->crowdIndex);
    CrowdState state;
    state.position = {ag->npos[0], ag->npos[1], ag->npos[2]};
    state.velocity = {ag->vel[0], ag->vel[1], ag->vel[2]};
    state.move = static_cast<MoveState>(ag->targetState);
    followAgent(*rec, state, dt);
  }
}

} // namespace detail

// Returns true only if the path ends within 0.1 of the target's place on the mesh. When it stops
// short, corners still holds the part that can be walked.
bool NavigationSystem::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  detail::NavImpl& n = *m_impl;
  unsigned int startRef = 0, endRef = 0;
  Vec3 start, end;
  const Vec3 extents{2, 4, 2};
  if (!n.nearest(from, extents, start, &startRef) || !n.nearest(to, extents, end, &endRef)) return false;
  // Bounds both the polygon list and the corners, which live on the stack; a route through more
  // polygons comes back cut short and counts as no way.
  constexpr int kMaxPolys = 512;
  dtPolyRef polys[kMaxPolys];
  int count = 0;
  if (dtStatusFailed(
          n.query->findPath(startRef, endRef, &start.x, &end.x, n.filter.get(), polys, &count, kMaxPolys)) ||
      count == 0)
    return false;
  float points[kMaxPolys * 3];
  int pointCount = 0;
  n.query->findStraightPath(&start.x, &end.x, polys, count, points, nullptr, nullptr, &pointCount, kMaxPolys);
  for (int i = 0; i < pointCount; ++i)
    corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  // A partial path ends short of the target: there is no way there.
  return !corners.empty() && glm::length(corners.back() - end) < 0.1f;
}

} // namespace lp
