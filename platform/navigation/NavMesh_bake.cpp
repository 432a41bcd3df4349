// Baking: Recast turns world triangles into walkable polygons, tile by tile, for Detour.
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lp::detail {

namespace {

constexpr int kTileCells = 64;
constexpr int kVertsPerPoly = 6;
// NavImpl's filter passes a polygon that has at least one flag set, so this bit is what opens it
// to queries and the crowd.
constexpr unsigned short kWalkFlag = 1;

// Recast's intermediate data, freed whatever step fails.
struct TileWork {
  rcHeightfield* heightfield = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~TileWork() {
    rcFreeHeightField(heightfield);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// The smallest number of bits that can number n things: 1 gives 0, 5 gives 3 and 8 gives 3.
int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

// One tile's mesh data for Detour, or nullptr when the tile has nothing walkable.
unsigned char* buildTile(rcContext& ctx, const NavGeometry& geo, const std::vector<unsigned char>& areas,
                         const rcConfig& base, int tx, int tz, const float* origin, int& dataSize) {
  rcConfig cfg = base;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  // The box reaches a border past the tile on each side, so erosion and regions at its edge see
  // the neighbours' ground and adjoining tiles meet. With cs 0.1 and a border of 5, tile 0 runs
  // from origin - 0.5 to origin + 6.9. The height range stays the whole scene's.
  cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] = origin[2] + static_cast<float>(tz) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] =
      origin[0] + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] =
      origin[2] + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

  // The triangles that reach into this tile.
  std::vector<int> tris;
  std::vector<unsigned char> triAreas;
  const size_t count = geo.triangles.size() / 3;
  for (size_t t = 0; t < count; ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &geo.vertices[static_cast<size_t>(geo.triangles[t * 3 + static_cast<size_t>(k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // Compares boxes on x and z, so a triangle may be kept that misses the tile; rasterizing clips
    // it. One that spans several tiles is taken by each.
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), {geo.triangles[t * 3], geo.triangles[t * 3 + 1], geo.triangles[t * 3 + 2]});
    triAreas.push_back(areas[t]);
  }
  if (tris.empty()) return nullptr;

  TileWork w;
  const int nverts = static_cast<int>(geo.vertices.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  w.heightfield = rcAllocHeightfield();
  if (!w.heightfield ||
      !rcCreateHeightfield(&ctx, *w.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), nverts, tris.data(), triAreas.data(), ntris,
                            *w.heightfield, cfg.walkableClimb))
    return nullptr;
  // This filter can make spans walkable, so it runs before the two that take walkability away.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.heightfield);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.heightfield);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.heightfield);

  w.compact = rcAllocCompactHeightfield();
  if (!w.compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.heightfield, *w.compact))
    return nullptr;
  // Shrinks the ground by the agent's radius, so the mesh holds the places its centre may stand.
  // The distance field and the regions must come after, built from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact)) return nullptr;
  if (!rcBuildDistanceField(&ctx, *w.compact)) return nullptr;
  if (!rcBuildRegions(&ctx, *w.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return nullptr;

  w.contours = rcAllocContourSet();
  if (!w.contours ||
      !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours))
    return nullptr;
  if (w.contours->nconts == 0) return nullptr;
  w.polys = rcAllocPolyMesh();
  if (!w.polys || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.polys)) return nullptr;
  w.detail = rcAllocPolyMeshDetail();
  if (!w.detail || !rcBuildPolyMeshDetail(&ctx, *w.polys, *w.compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *w.detail))
    return nullptr;
  // Polygons index their vertices with 16 bits and 0xffff marks an unused corner, so the count
  // must stay below it.
  if (w.polys->npolys == 0 || w.polys->nverts >= 0xffff) return nullptr;
  for (int i = 0; i < w.polys->npolys; ++i)
    w.polys->flags[i] = w.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = w.polys->verts;
  params.vertCount = w.polys->nverts;
  params.polys = w.polys->polys;
  params.polyAreas = w.polys->areas;
  params.polyFlags = w.polys->flags;
  params.polyCount = w.polys->npolys;
  params.nvp = w.polys->nvp;
  params.detailMeshes = w.detail->meshes;
  params.detailVerts = w.detail->verts;
  params.detailVertsCount = w.detail->nverts;
  params.detailTris = w.detail->tris;
  params.detailTriCount = w.detail->ntris;
  // Back from cells to world units, with the rounding kept: a climb of 0.45 at ch 0.1 became 4
  // cells and is stored as 0.4.
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // Recast took the border off these bounds when it built the contours, and the vertices count
  // from them; cfg.bmin would shift the tile.
  rcVcopy(params.bmin, w.polys->bmin);
  rcVcopy(params.bmax, w.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  // The bytes come from Detour's allocator and pass to the caller, who must hand them to a mesh or
  // dtFree them.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
  return data;
}

} // namespace

// The caller owns the returned mesh. Null means no triangles, too many tiles, a failed init or no
// tile with walkable ground; a single tile that yields nothing is just left out.
dtNavMesh* bakeNavMesh(const NavGeometry& geo, const NavMeshSettings& s) {
  if (geo.triangles.empty()) return nullptr;
  rcContext ctx(false);

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  // Zero asks for a derived size: a radius of 0.6 gives 0.2, while 0.1 would give 0.033 and is
  // held at 0.05.
  cfg.cs = s.cellSize > 0 ? s.cellSize : std::max(0.05f, s.agentRadius / 3.0f);
  cfg.ch = s.cellHeight > 0 ? s.cellHeight : std::clamp(s.maxClimb / 4.0f, 0.02f, 0.1f);
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so the cells never promise more room or
  // reach than the agent has: a radius of 0.5 at cs 0.2 becomes 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.tileSize = kTileCells;
  // Erosion works inward from the box's edge by the radius, so the border must be wider than that.
  // A radius of 3 cells gives a border of 6 and a grid of 76 by 76.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;

  const int nverts = static_cast<int>(geo.vertices.size() / 3);
  const int ntris = static_cast<int>(geo.triangles.size() / 3);
  float bmin[3], bmax[3];
  rcCalcBounds(geo.vertices.data(), nverts, bmin, bmax);
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);

  // Triangles steeper than the slope limit keep area 0. They are still rasterized, so they block
  // the way without being ground.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nverts, geo.triangles.data(),
                          ntris, areas.data());

  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
  // Rounds up, so a remainder gets its own tile: 130 cells make 3.
  const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
  const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
  // Detour's 32-bit polygon references leave 22 bits for the tile and the polygon within it.
  const int tileBits = bitsFor(std::max(1, tilesX * tilesZ));
  if (tileBits > 14) {
    logOnce("nav-too-large", "navigation: the scene is too large to bake at this cell size");
    return nullptr;
  }

  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  rcVcopy(params.orig, bmin);
  params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
  // The 22 bits are shared out by need: 100 tiles take 7, which allows 128 tiles of up to 32768
  // polygons each.
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  int tiles = 0;
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      int size = 0;
      unsigned char* data = buildTile(ctx, geo, areas, cfg, tx, tz, bmin, size);
      if (!data) continue;
      // With DT_TILE_FREE_DATA the mesh owns the bytes once addTile succeeds; after a failure they
      // are still ours to free.
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
        dtFree(data);
      else
        ++tiles;
    }
  if (tiles == 0) {
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  return mesh;
}

} // namespace lp::detail
