// Baked nav meshes kept on disk, one file per scene content (NavMeshFile.cpp): the key is a hash of the
// triangles baked and of every setting of the bake, so a changed scene or changed settings never meet an
// old mesh. A file that is short, from another format or fails its checksum is ignored (and baked over).
#include "DetourAlloc.h"
#include "DetourNavMesh.h"

#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"

#include <cstring>

namespace lp::detail {

static_assert(DT_NAVMESH_VERSION == kDetourTileVersion, "the nav mesh files hold another Detour's tiles");

dtNavMesh* readNavMesh(const std::string& path, const NavKey& key) {
  NavMeshData data;
  if (!readNavMeshFile(path, key, data)) return nullptr;
  auto damaged = [&path](const char* why) -> dtNavMesh* {
    logOnce("nav-cache-damaged:" + path,
            "navigation: ignored the cached nav mesh " + path + " (" + why + ")");
    return nullptr;
  };
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  std::memcpy(params.orig, data.orig, sizeof params.orig);
  params.tileWidth = data.tileWidth;
  params.tileHeight = data.tileHeight;
  params.maxTiles = data.maxTiles;
  params.maxPolys = data.maxPolys;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    return damaged("bad mesh parameters");
  }
  for (const auto& bytes : data.tiles) {
    auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    std::memcpy(tile, bytes.data(), bytes.size());
    if (dtStatusFailed(mesh->addTile(tile, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile);
      dtFreeNavMesh(mesh);
      return damaged("bad tile");
    }
  }
  return mesh;
}

bool writeNavMesh(const std::string& path, const NavKey& key, const dtNavMesh& mesh) {
  NavMeshData data;
  const dtNavMeshParams* params = mesh.getParams();
  std::memcpy(data.orig, params->orig, sizeof data.orig);
  data.tileWidth = params->tileWidth;
  data.tileHeight = params->tileHeight;
  data.maxTiles = static_cast<int32_t>(params->maxTiles);
  data.maxPolys = static_cast<int32_t>(params->maxPolys);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    data.tiles.emplace_back(t->data, t->data + t->dataSize);
  }
  return writeNavMeshFile(path, key, data);
}

} // namespace lp::detail
