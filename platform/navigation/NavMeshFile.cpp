// Baked nav meshes on disk, without Detour itself: the key that names a file, and the file's layout. The
// desktop keeps its bakes in a cache folder with these files; the browser build reads the ones baked at
// build time, so both find a mesh by the same key and neither ever meets a mesh of other content.
//
// Layout: "LPNAVMSH", format, key (two words), the tiled mesh's parameters, the tile count, each tile as
// its size and Detour's bytes, and a checksum over everything before it.
#include "platform/navigation/NavInternal.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace lp::detail {

namespace {

// Grows whenever the bake or the file layout changes, so older files are never read.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'L', 'P', 'N', 'A', 'V', 'M', 'S', 'H'};

// Two independent 64-bit lanes over 8-byte words; together they make collisions out of the question for
// a cache key (this is not a defence against a crafted file: the checksum only catches damage).
struct Hasher {
  uint64_t a = 0xcbf29ce484222325ull;
  uint64_t b = 0x9e3779b97f4a7c15ull;
  void word(uint64_t w) {
    a = (a ^ w) * 0x100000001b3ull;
    b += w * 0xc2b2ae3d27d4eb4full;
    b = ((b << 31) | (b >> 33)) * 0x9e3779b185ebca87ull;
  }
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    word(tail ^ (static_cast<uint64_t>(size) << 56));
  }
  void number(float v) { bytes(&v, sizeof v); }
};

uint64_t checksumOf(const unsigned char* data, size_t size) {
  Hasher h;
  h.bytes(data, size);
  return h.a ^ (h.b * 31);
}

template <class T>
void put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads from a byte range; every read past its end fails, and so does everything after.
struct Reader {
  const unsigned char* p;
  size_t left;
  bool ok = true;
  template <class T>
  T get() {
    T v{};
    if (!ok || left < sizeof v) {
      ok = false;
      return v;
    }
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    left -= sizeof v;
    return v;
  }
};

} // namespace

NavKey navKey(const NavGeometry& geo, const NavMeshSettings& s) {
  Hasher h;
  h.word(kFormat);
  h.word(kDetourTileVersion);
  for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight})
    h.number(v);
  h.word(s.layerMask);
  // Sizes as 64-bit words on every machine: the browser's 32-bit size_t must give the desktop's key.
  h.word(static_cast<uint64_t>(geo.vertices.size()));
  h.word(static_cast<uint64_t>(geo.triangles.size()));
  h.bytes(geo.vertices.data(), geo.vertices.size() * sizeof(float));
  h.bytes(geo.triangles.data(), geo.triangles.size() * sizeof(int));
  return {h.a, h.b};
}

std::string defaultNavCacheFolder() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v && *v ? v : "");
  };
  std::string root = env("LIFEPATH_CACHE_DIR");
  if (root.empty()) {
    if (std::string xdg = env("XDG_CACHE_HOME"); !xdg.empty())
      root = xdg + "/lifepath";
    else if (std::string home = env("HOME"); !home.empty())
      root = home + "/.cache/lifepath";
  }
  return root.empty() ? std::string() : root + "/navmesh";
}

std::string navCacheFile(const std::string& folder, const NavKey& key) {
  char name[48];
  std::snprintf(name, sizeof name, "%016llx%016llx.nav", static_cast<unsigned long long>(key.a),
                static_cast<unsigned long long>(key.b));
  return folder + "/" + name;
}

bool readNavMeshFile(const std::string& path, const NavKey& key, NavMeshData& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  auto damaged = [&path](const char* why) {
    logOnce("nav-cache-damaged:" + path,
            "navigation: ignored the cached nav mesh " + path + " (" + why + ")");
    return false;
  };
  if (bytes.size() < sizeof kMagic + sizeof(uint64_t)) return damaged("too short");
  const size_t body = bytes.size() - sizeof(uint64_t);
  uint64_t stored;
  std::memcpy(&stored, data + body, sizeof stored);
  if (stored != checksumOf(data, body)) return damaged("checksum mismatch");
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return damaged("not a nav mesh file");

  Reader r{data + sizeof kMagic, body - sizeof kMagic};
  if (r.get<uint32_t>() != kFormat) return false; // an older game's file: baked over
  NavKey stamped{r.get<uint64_t>(), r.get<uint64_t>()};
  if (!r.ok || stamped.a != key.a || stamped.b != key.b) return damaged("made for other geometry");
  NavMeshData mesh;
  for (float& v : mesh.orig) v = r.get<float>();
  mesh.tileWidth = r.get<float>();
  mesh.tileHeight = r.get<float>();
  mesh.maxTiles = r.get<int32_t>();
  mesh.maxPolys = r.get<int32_t>();
  const uint32_t tiles = r.get<uint32_t>();
  if (!r.ok || tiles == 0 || mesh.maxTiles <= 0 || tiles > static_cast<uint32_t>(mesh.maxTiles))
    return damaged("bad header");
  mesh.tiles.reserve(tiles);
  for (uint32_t i = 0; i < tiles; ++i) {
    const uint32_t size = r.get<uint32_t>();
    if (!r.ok || size == 0 || size > r.left) return damaged("bad tile");
    mesh.tiles.emplace_back(r.p, r.p + size);
    r.p += size;
    r.left -= size;
  }
  if (r.left != 0) return damaged("trailing bytes");
  out = std::move(mesh);
  return true;
}

bool writeNavMeshFile(const std::string& path, const NavKey& key, const NavMeshData& mesh) {
  std::string out(kMagic, sizeof kMagic);
  put(out, kFormat);
  put(out, key.a);
  put(out, key.b);
  for (float v : mesh.orig) put(out, v);
  put(out, mesh.tileWidth);
  put(out, mesh.tileHeight);
  put(out, mesh.maxTiles);
  put(out, mesh.maxPolys);
  put(out, static_cast<uint32_t>(mesh.tiles.size()));
  for (const auto& tile : mesh.tiles) {
    put(out, static_cast<uint32_t>(tile.size()));
    out.append(reinterpret_cast<const char*>(tile.data()), tile.size());
  }
  put(out, checksumOf(reinterpret_cast<const unsigned char*>(out.data()), out.size()));

  // Written aside and renamed into place, so a reader (another test, a second game) never sees half a file.
  std::error_code ec;
  const std::filesystem::path target(path);
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size()))) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

} // namespace lp::detail
