// Navigation in the browser build. Detour's sources are not at hand there, so nothing is baked in the
// page: the nav meshes are baked on the desktop at build time (tools/bake_navmeshes) into files named by
// the same key as the desktop's cache, and packed with the content. A scene load gathers the same
// triangles, computes the key and reads the file of that name; a scene whose content changed since the
// bake finds no file, and its agents stand still (logged once) rather than walk on a stale mesh.
//
// Queries and the crowd run in the WebAssembly build of the same library, which the page loads beside
// the game (web/navigation.js, as Module.lifepathNav); this file drives it as the desktop drives Detour.
// Two differences the library's interface imposes: a short move of an agent by a script is handed to
// the crowd's next update (the desktop moves the corridor at once, in the same update), and the path
// length ahead counts the crowd's next four corners and then the straight line to the target (exact
// near the end, where the game compares it with arrival distances).
#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

class dtQueryFilter {};

// ---- the page's side (web/navigation.js) ----
// clang-format off
EM_JS(int, lp_nav_ready, (), {
  return Module.lifepathNav && Module.lifepathNav.speaksTiles ? 1 : 0;
});

EM_JS(int, lp_nav_open, (const float* header, int tileCount, const int* sizes, const unsigned char* bytes), {
  const h = [];
  for (let i = 0; i < 5; ++i) h.push(HEAPF32[(header >> 2) + i]);
  h.push(HEAP32[(header >> 2) + 5], HEAP32[(header >> 2) + 6]);
  const tiles = [];
  let at = bytes;
  for (let i = 0; i < tileCount; ++i) {
    const size = HEAP32[(sizes >> 2) + i];
    tiles.push(HEAPU8.slice(at, at + size));
    at += size;
  }
  return Module.lifepathNav.open(h, tiles) ? 1 : 0;
});

EM_JS(void, lp_nav_close, (), {
  if (Module.lifepathNav) Module.lifepathNav.close();
});

EM_JS(unsigned int, lp_nav_nearest, (const float* p, const float* extents, float* out), {
  const f = HEAPF32, i = p >> 2, e = extents >> 2;
  const hit = Module.lifepathNav.nearest([f[i], f[i + 1], f[i + 2]], [f[e], f[e + 1], f[e + 2]]);
  if (!hit) return 0;
  f[(out >> 2)] = hit[1]; f[(out >> 2) + 1] = hit[2]; f[(out >> 2) + 2] = hit[3];
  return hit[0];
});

EM_JS(int, lp_nav_add_agent, (const float* p, const float* params), {
  const f = HEAPF32, i = p >> 2, q = params >> 2;
  return Module.lifepathNav.addAgent([f[i], f[i + 1], f[i + 2]], [f[q], f[q + 1], f[q + 2], f[q + 3]]);
});

EM_JS(void, lp_nav_remove_agent, (int index), { Module.lifepathNav.removeAgent(index); });

EM_JS(void, lp_nav_update_agent, (int index, const float* params), {
  const f = HEAPF32, q = params >> 2;
  Module.lifepathNav.updateAgent(index, [f[q], f[q + 1], f[q + 2], f[q + 3]]);
});

EM_JS(int, lp_nav_request, (int index, unsigned int ref, const float* p), {
  const f = HEAPF32, i = p >> 2;
  return Module.lifepathNav.requestMoveTarget(index, ref, [f[i], f[i + 1], f[i + 2]]) ? 1 : 0;
});

EM_JS(void, lp_nav_reset_target, (int index), { Module.lifepathNav.resetMoveTarget(index); });

EM_JS(void, lp_nav_nudge, (int index, const float* p), {
  const f = HEAPF32, i = p >> 2;
  Module.lifepathNav.nudge(index, [f[i], f[i + 1], f[i + 2]]);
});

EM_JS(void, lp_nav_update, (float dt), { Module.lifepathNav.update(dt); });

EM_JS(void, lp_nav_agent_state, (int index, float* out), {
  const s = new Array(8);
  Module.lifepathNav.agentState(index, s);
  HEAPF32.set(s, out >> 2);
});

EM_JS(int, lp_nav_find_path, (const float* from, const float* to, float* out, int maxCorners, float* end), {
  const f = HEAPF32, a = from >> 2, b = to >> 2;
  const path = Module.lifepathNav.findPath([f[a], f[a + 1], f[a + 2]], [f[b], f[b + 1], f[b + 2]]);
  if (!path) return -1;
  const count = Math.min(path.corners.length / 3, maxCorners);
  HEAPF32.set(path.corners.slice(0, count * 3), out >> 2);
  HEAPF32.set(path.end, end >> 2);
  return count;
});
// clang-format on

namespace {
// Metres walked by every agent in the page, for the browser test's look at moving townspeople.
double g_walked = 0;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE double lifepath_nav_walked() { return g_walked; }

namespace lp {
namespace detail {

namespace {

const Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};

// The folder the page's content packs the baked meshes in.
constexpr const char* kShippedFolder = "/navmesh";

// Only one mesh lives in the page's library at a time; the world that opened it owns it.
const NavImpl* g_open = nullptr;

void parametersOf(const NavAgent& a, float out[4]) {
  out[0] = a.radius;
  out[1] = a.height;
  out[2] = a.acceleration;
  out[3] = a.isStopped() ? 0.0f : a.speed;
}

bool openShipped(NavImpl& nav, const NavMeshData& data);

} // namespace

NavImpl::~NavImpl() {
  releaseAgents();
  dropMesh();
}

NavImpl::NavImpl(World& w) : world(w) {}

// `mesh` only says whether a mesh is open; it never points at a Detour object here.
void NavImpl::dropMesh() {
  for (auto& r : agents) r->crowdIndex = -1;
  if (mesh && g_open == this) {
    lp_nav_close();
    g_open = nullptr;
  }
  mesh = nullptr;
  crowd = nullptr;
}

bool NavImpl::rebake(bool) {
  dropMesh();
  NavigationSystem& system = *world.system<NavigationSystem>();
  baked = settingsFor(world, system.settings);
  fromCache = false;
  const NavGeometry geometry = gatherGeometry(world, baked.layerMask);
  if (geometry.triangles.empty()) return false;
  if (!lp_nav_ready()) {
    logOnce("nav-web-library", "navigation: the page has no path finder; agents stay where they stand");
    return false;
  }
  const std::string folder = system.cacheFolder.empty() ? std::string(kShippedFolder) : system.cacheFolder;
  const NavKey key = navKey(geometry, baked);
  const std::string file = navCacheFile(folder, key);
  NavMeshData data;
  if (!readNavMeshFile(file, key, data)) {
    logOnce("nav-web-missing:" + file, "navigation: no nav mesh was baked for this scene's content (" + file +
                                           "); agents stay where they stand");
    return false;
  }
  if (!openShipped(*this, data)) return false;
  // Agents find their places again at the next update and ask for their paths anew.
  for (auto& r : agents)
    if (r->agent->m_hasDestination) r->agent->m_needsRequest = true;
  return true;
}

// The desktop hands a baked Detour mesh over here; the page only ever opens baked files.
bool NavImpl::adopt(dtNavMesh*) { return false; }

namespace {

// Hands the file's mesh to the page's library and marks it open.
bool openShipped(NavImpl& nav, const NavMeshData& data) {
  if (g_open && g_open != &nav) {
    logOnce("nav-web-two-worlds", "navigation: a second world asked for a nav mesh; the page holds one");
    return false;
  }
  float header[7];
  std::copy(std::begin(data.orig), std::end(data.orig), header);
  header[3] = data.tileWidth;
  header[4] = data.tileHeight;
  std::memcpy(&header[5], &data.maxTiles, sizeof(int32_t));
  std::memcpy(&header[6], &data.maxPolys, sizeof(int32_t));
  std::vector<int> sizes;
  std::vector<unsigned char> bytes;
  for (const auto& t : data.tiles) {
    sizes.push_back(static_cast<int>(t.size()));
    bytes.insert(bytes.end(), t.begin(), t.end());
  }
  if (!lp_nav_open(header, static_cast<int>(sizes.size()), sizes.data(), bytes.data())) {
    logOnce("nav-web-open", "navigation: the page's path finder refused the baked nav mesh");
    return false;
  }
  g_open = &nav;
  nav.fromCache = true;
  // Marks the mesh open: the Detour pointers are only ever compared with null outside the desktop's files.
  nav.mesh = reinterpret_cast<dtNavMesh*>(&nav);
  nav.crowd = reinterpret_cast<dtCrowd*>(&nav);
  return true;
}

} // namespace

bool NavImpl::nearest(Vec3 p, Vec3 halfExtents, Vec3& onMesh, unsigned int* polyRef) const {
  if (!mesh || !finite(p)) return false;
  float out[3];
  const unsigned int ref = lp_nav_nearest(&p.x, &halfExtents.x, out);
  if (!ref) return false;
  onMesh = {out[0], out[1], out[2]};
  if (polyRef) *polyRef = ref;
  return true;
}

bool NavImpl::placeAgent(AgentRecord& r, Vec3 feet) {
  Vec3 onMesh;
  if (!crowd || !nearest(feet, kPlaceExtents, onMesh)) return false;
  NavAgent& a = *r.agent;
  float params[4];
  parametersOf(a, params);
  const int index = lp_nav_add_agent(&onMesh.x, params);
  if (index < 0) return false;
  r.crowdIndex = index;
  r.given(a);
  return true;
}

void NavImpl::unplaceAgent(AgentRecord& r) {
  if (crowd && r.crowdIndex >= 0) lp_nav_remove_agent(r.crowdIndex);
  r.crowdIndex = -1;
}

void NavImpl::pushParameters(AgentRecord& r, bool force) {
  NavAgent& a = *r.agent;
  if (!force && !r.changed(a)) return;
  float params[4];
  parametersOf(a, params);
  lp_nav_update_agent(r.crowdIndex, params);
  r.given(a);
}

void NavImpl::resetMoveTarget(int crowdIndex) {
  if (crowd) lp_nav_reset_target(crowdIndex);
}

float NavImpl::pathLength(int index) const {
  float s[8];
  lp_nav_agent_state(index, s);
  return s[7];
}

Vec3 NavImpl::agentPosition(int crowdIndex) const {
  float s[8];
  lp_nav_agent_state(crowdIndex, s);
  return {s[0], s[1], s[2]};
}

void NavImpl::slideAgent(int crowdIndex, Vec3 feet) { lp_nav_nudge(crowdIndex, &feet.x); }

bool NavImpl::requestMove(int crowdIndex, unsigned int polyRef, Vec3 target) {
  return lp_nav_request(crowdIndex, polyRef, &target.x) != 0;
}

void NavImpl::update(float dt) {
  if (!crowd) return;
  for (auto& rec : agents) prepareAgent(*rec);
  if (dt > 0) lp_nav_update(dt);
  for (auto& rec : agents) {
    if (rec->crowdIndex < 0) continue;
    float s[8];
    lp_nav_agent_state(rec->crowdIndex, s);
    CrowdState state;
    state.position = {s[0], s[1], s[2]};
    state.velocity = {s[3], s[4], s[5]};
    state.move = static_cast<MoveState>(static_cast<int>(s[6]));
    SceneObject& o = rec->agent->object();
    const Vec3 before = o.position();
    followAgent(*rec, state, dt);
    if (finite(o.position())) g_walked += static_cast<double>(glm::length(o.position() - before));
  }
}

} // namespace detail

bool NavigationSystem::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  if (!m_impl->mesh) return false;
  constexpr int kMaxCorners = 512;
  std::vector<float> points(kMaxCorners * 3);
  Vec3 end;
  const int count = lp_nav_find_path(&from.x, &to.x, points.data(), kMaxCorners, &end.x);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<size_t>(i) * 3;
    corners.push_back({points[at], points[at + 1], points[at + 2]});
  }
  // A partial path ends short of the target: there is no way there.
  return !corners.empty() && glm::length(corners.back() - end) < 0.1f;
}

} // namespace lp
