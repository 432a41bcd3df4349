// The browser build's path finder: the same navigation library the desktop links, compiled to
// WebAssembly (web/node_modules/@recast-navigation/wasm), driving the nav meshes the desktop baked at
// build time. The game reaches it through platform/web/NavigationWeb.cpp; this file holds the library's
// side in plain numbers and arrays, so it also runs under Node for web/navigation-test.mjs.
//
//   lifepathNavigation(recast) -> an object with open/close, nearest, agents, update and findPath
// Everything returns plain values; a failure is false, -1 or 0, never an exception into the game.
// eslint-disable-next-line no-unused-vars
function lifepathNavigation(R) {
  // The tile data layout the baked files hold (Detour's own version number).
  const kTileVersion = 7;
  const kFreeNothing = 0; // the tiles' bytes stay ours and are freed with the mesh
  const kMaxAgents = 128, kMaxAgentRadius = 2.0, kMaxPolys = 512;
  const kUpdateFlags = 1 | 2 | 4 | 8 | 16; // anticipate turns, avoid obstacles, separate, optimise both ways
  const detour = new R.Detour();
  const failed = (status) => detour.statusFailed(status);
  let mesh = null, query = null, crowd = null, filter = null, tiles = [];
  const refOut = new R.UnsignedIntRef(), pointOut = new R.Vec3(), overPoly = new R.BoolRef();

  function agentParams(p) {
    // p: radius, height, acceleration, speed
    const params = new R.dtCrowdAgentParams();
    params.set_radius(p[0]);
    params.set_height(p[1]);
    params.set_maxAcceleration(p[2]);
    params.set_maxSpeed(p[3]);
    params.set_collisionQueryRange(p[0] * 12.0);
    params.set_pathOptimizationRange(p[0] * 30.0);
    params.set_updateFlags(kUpdateFlags);
    params.set_obstacleAvoidanceType(0);
    params.set_queryFilterType(0);
    params.set_separationWeight(2.0);
    return params;
  }

  const api = {
    version: detour.NAVMESH_VERSION,
    speaksTiles: detour.NAVMESH_VERSION === kTileVersion,

    // header: orig x, y, z, tile width, tile height, max tiles, max polygons; tileBytes: Uint8Arrays.
    open(header, tileBytes) {
      api.close();
      if (!api.speaksTiles) return false;
      const params = new R.dtNavMeshParams();
      for (let i = 0; i < 3; ++i) params.set_orig(i, header[i]);
      params.set_tileWidth(header[3]);
      params.set_tileHeight(header[4]);
      params.set_maxTiles(header[5]);
      params.set_maxPolys(header[6]);
      mesh = new R.NavMesh();
      const ok = mesh.initTiled(params);
      R.destroy(params);
      if (!ok) return api.close(), false;
      for (const bytes of tileBytes) {
        const data = new R.UnsignedCharArray();
        data.copy(bytes, bytes.length);
        tiles.push(data);
        if (failed(mesh.addTile(data, kFreeNothing, 0, refOut))) return api.close(), false;
      }
      query = new R.NavMeshQuery();
      crowd = detour.allocCrowd();
      if (failed(query.init(mesh, 2048)) || !crowd.init(kMaxAgents, kMaxAgentRadius, mesh.getNavMesh()))
        return api.close(), false;
      filter = new R.dtQueryFilter();
      filter.setIncludeFlags(0xffff);
      filter.setExcludeFlags(0);
      return true;
    },

    close() {
      if (crowd) detour.freeCrowd(crowd);
      if (query) R.destroy(query);
      if (mesh) mesh.destroy();
      for (const t of tiles) {
        t.free();
        R.destroy(t);
      }
      if (filter) R.destroy(filter);
      mesh = query = crowd = filter = null;
      tiles = [];
    },

    get isOpen() { return crowd !== null; },

    // The nearest polygon point to p within halfExtents: [ref, x, y, z], or null.
    nearest(p, halfExtents) {
      if (!query) return null;
      if (failed(query.findNearestPoly(p, halfExtents, filter, refOut, pointOut, overPoly))) return null;
      const ref = refOut.get_value() >>> 0;
      if (!ref) return null;
      return [ref, pointOut.get_x(), pointOut.get_y(), pointOut.get_z()];
    },

    // params: radius, height, acceleration, speed. The crowd's index, or -1.
    addAgent(p, params) {
      if (!crowd) return -1;
      const made = agentParams(params);
      const index = crowd.addAgent(p, made);
      R.destroy(made);
      return index;
    },
    removeAgent(index) { if (crowd) crowd.removeAgent(index); },
    updateAgent(index, params) {
      if (!crowd) return;
      const made = agentParams(params);
      crowd.updateAgentParameters(index, made);
      R.destroy(made);
    },
    requestMoveTarget(index, ref, p) { return crowd ? crowd.requestMoveTarget(index, ref, p) : false; },
    resetMoveTarget(index) { if (crowd) crowd.resetMoveTarget(index); },
    // A short move of the agent by a script: the crowd slides it along the mesh at its next update.
    nudge(index, p) {
      if (!crowd) return;
      const a = crowd.getEditableAgent(index);
      for (let i = 0; i < 3; ++i) a.set_npos(i, p[i]);
    },
    update(dt) { if (crowd && dt > 0) crowd.update(dt, null); },

    // Writes position (3), velocity (3), the move request's state and the straight path still ahead
    // (the crowd keeps its next four corners; past those, the straight line to the target) into out.
    agentState(index, out) {
      const a = crowd.getAgent(index);
      let x = a.get_npos(0), y = a.get_npos(1), z = a.get_npos(2);
      out[0] = x; out[1] = y; out[2] = z;
      out[3] = a.get_vel(0); out[4] = a.get_vel(1); out[5] = a.get_vel(2);
      out[6] = a.get_targetState();
      let length = 0;
      const corners = a.get_ncorners();
      for (let i = 0; i < corners; ++i) {
        const cx = a.get_cornerVerts(i * 3), cy = a.get_cornerVerts(i * 3 + 1), cz = a.get_cornerVerts(i * 3 + 2);
        length += Math.hypot(cx - x, cy - y, cz - z);
        x = cx; y = cy; z = cz;
      }
      const reachesEnd = corners > 0 && (a.get_cornerFlags(corners - 1) & 1) !== 0;
      if (!reachesEnd)
        length += Math.hypot(a.get_targetPos(0) - x, a.get_targetPos(1) - y, a.get_targetPos(2) - z);
      out[7] = length;
    },

    // The corners of the shortest path between two points, flat [x, y, z, ...]; null when there is none.
    findPath(from, to) {
      const start = api.nearest(from, [2, 4, 2]), end = api.nearest(to, [2, 4, 2]);
      if (!start || !end) return null;
      const polys = new R.UnsignedIntArray();
      const points = new R.FloatArray(), flags = new R.UnsignedCharArray(), refs = new R.UnsignedIntArray();
      const count = new R.IntRef();
      try {
        polys.resize(kMaxPolys);
        if (failed(query.findPath(start[0], end[0], start.slice(1), end.slice(1), filter, polys, kMaxPolys)))
          return null;
        const polyCount = polys.get_size();
        if (polyCount === 0) return null;
        points.resize(kMaxPolys * 3);
        flags.resize(kMaxPolys);
        refs.resize(kMaxPolys);
        query.findStraightPath(start.slice(1), end.slice(1), polys, points, flags, refs, count, kMaxPolys, 0);
        const corners = [];
        for (let i = 0; i < count.get_value() * 3; ++i) corners.push(points.get(i));
        return { corners, end: end.slice(1) };
      } finally {
        for (const a of [polys, points, flags, refs]) { a.free(); R.destroy(a); }
        R.destroy(count);
      }
    },
  };
  return api;
}
if (typeof module !== 'undefined') module.exports = lifepathNavigation;
