// Nav meshes baked on the desktop and shipped to the browser build: the page finds a scene's mesh by the
// key of the triangles and settings it gathers itself, never a mesh baked for other content, and its path
// finder (web/navigation.js on the navigation library's WebAssembly build, run here under Node) walks the
// shipped mesh the way the desktop walks the mesh it baked.
#include "NavScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavInternal.h"
#include "platform/navigation/NavigationSystem.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace lp;

namespace {

namespace fs = std::filesystem;

const fs::path kWeb = fs::path(LP_TEST_FIXTURES) / ".." / ".." / "web";

// A floor with a wall across it, baked into `folder` as the bake tool does.
struct Yard {
  World world;
  NavigationSystem& nav = installNavigation(world);
  BoxCollider* wall = nullptr;

  explicit Yard(const fs::path& folder, Vec3 wallAt = {0, 1, 0}) {
    Log::setQuiet(true);
    nav.cacheFolder = folder.string();
    test::staticBox(world, "Floor", {0, -0.5f, 0}, {30, 1, 30});
    wall = test::staticBox(world, "Wall", wallAt, {16, 2, 1});
  }
  // The file the browser build looks this yard's mesh up by, in `folder`.
  [[nodiscard]] std::string shippedFile(const fs::path& folder) const {
    const NavMeshSettings s = detail::settingsFor(world, nav.settings);
    return detail::navCacheFile(folder.string(),
                                detail::navKey(detail::gatherGeometry(world, s.layerMask), s));
  }
  [[nodiscard]] detail::NavKey key() const {
    const NavMeshSettings s = detail::settingsFor(world, nav.settings);
    return detail::navKey(detail::gatherGeometry(world, s.layerMask), s);
  }
};

std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int k = 3; k >= 0; --k) out += digits[(v >> (6 * k)) & 63];
  }
  if (const size_t rest = bytes.size() - i; rest > 0) {
    const unsigned v = bytes[i] << 16 | (rest > 1 ? bytes[i + 1] << 8 : 0);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += rest > 1 ? digits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

nlohmann::json point(Vec3 p) { return {p.x, p.y, p.z}; }

} // namespace

TEST(NavShip, theShippedMeshIsFoundByTheKeyOfTheSameContentAndNeverForOtherContent) {
  test::ScratchFolder ship("lifepath-navship");
  {
    Yard baked(ship.path());
    ASSERT_TRUE(baked.nav.loadOrBake());
  }
  Yard same(ship.path());
  detail::NavMeshData data;
  ASSERT_TRUE(detail::readNavMeshFile(same.shippedFile(ship.path()), same.key(), data));
  EXPECT_FALSE(data.tiles.empty());
  EXPECT_GT(data.maxTiles, 0);

  // Content changed after the bake (the wall moved, the agents' settings grew): there is no file by its
  // key, and a file put under that name for the old content is refused.
  Yard moved(ship.path(), {2, 1, 0});
  Yard wider(ship.path());
  wider.nav.settings.agentRadius = 0.8f;
  for (Yard* changed : {&moved, &wider}) {
    const std::string file = changed->shippedFile(ship.path());
    EXPECT_FALSE(fs::exists(file));
    fs::copy_file(same.shippedFile(ship.path()), file);
    Log::reset();
    const size_t mark = Log::mark();
    detail::NavMeshData stale;
    EXPECT_FALSE(detail::readNavMeshFile(file, changed->key(), stale));
    EXPECT_TRUE(Log::containsSince(mark, "made for other geometry"));
    fs::remove(file);
  }
}

TEST(NavShip, thePagesPathFinderWalksTheShippedMeshAsTheDesktopDoes) {
  if (!fs::exists(kWeb / "node_modules" / "@recast-navigation" / "wasm") || !fs::exists("/usr/bin/node"))
    GTEST_SKIP() << "web/node_modules has no navigation library (tools/install-deps.sh --web installs it)";
  test::ScratchFolder ship("lifepath-navship");
  Yard y(ship.path());
  ASSERT_TRUE(y.nav.loadOrBake());
  detail::NavMeshData data;
  ASSERT_TRUE(detail::readNavMeshFile(y.shippedFile(ship.path()), y.key(), data));

  const std::vector<std::pair<Vec3, Vec3>> paths = {
      {{0, 0, -5}, {0, 0, 5}},      // around the wall's end
      {{-12, 0, -12}, {12, 0, 12}}, // corner to corner
      {{-3, 0, 3}, {4, 0, 6}},      // in the open: straight
      {{0, 0, -5}, {0, 0, 40}},     // off the floor: no way
  };
  const std::vector<std::pair<Vec3, Vec3>> walks = {{{0, 0, -5}, {0, 0, 5}}, {{-6, 0, 6}, {6, 0, 8}}};
  nlohmann::json input;
  input["header"] = {data.orig[0],    data.orig[1],  data.orig[2], data.tileWidth,
                     data.tileHeight, data.maxTiles, data.maxPolys};
  input["tiles"] = nlohmann::json::array();
  for (const auto& t : data.tiles) input["tiles"].push_back(base64(t));
  for (const auto& [from, to] : paths) input["paths"].push_back({point(from), point(to)});
  for (const auto& [from, to] : walks) input["walks"].push_back({point(from), point(to)});
  std::ofstream(ship.file("mesh.json")) << input.dump();

  const std::string command = "/usr/bin/node --no-experimental-fetch " +
                              (kWeb / "navigation-test.mjs").string() + " " + ship.path().string() + " 2>&1";
  std::string output;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
    ASSERT_EQ(::pclose(p), 0) << output.substr(0, 2000);
  }
  const auto result = nlohmann::json::parse(output, nullptr, false);
  ASSERT_FALSE(result.is_discarded()) << output.substr(0, 2000);

  for (size_t i = 0; i < paths.size(); ++i) {
    std::vector<Vec3> desktop;
    const bool found = y.nav.findPath(paths[i].first, paths[i].second, desktop);
    const auto& page = result["paths"][i];
    if (!found && page.is_null()) continue;
    ASSERT_FALSE(page.is_null()) << "path " << i;
    // The page's path may end short of an unreachable target, as the desktop's does before it says no.
    if (!found) {
      const size_t n = page.size();
      const Vec3 end{page[n - 3].get<float>(), page[n - 2].get<float>(), page[n - 1].get<float>()};
      EXPECT_GT(glm::length(end - paths[i].second), 1.0f) << "path " << i;
      continue;
    }
    ASSERT_EQ(page.size(), desktop.size() * 3) << "path " << i;
    for (size_t k = 0; k < desktop.size(); ++k)
      EXPECT_LT(glm::length(desktop[k] - Vec3{page[k * 3].get<float>(), page[k * 3 + 1].get<float>(),
                                              page[k * 3 + 2].get<float>()}),
                1e-3f)
          << "path " << i << " corner " << k;
  }

  for (size_t i = 0; i < walks.size(); ++i) {
    SceneObject* o = y.world.createObject("Walker" + std::to_string(i));
    o->setPosition(walks[i].first);
    auto* agent = o->addBehaviour<NavAgent>();
    y.world.frame(1.0f / 60);
    ASSERT_TRUE(agent->setDestination(walks[i].second));
    for (int f = 0; f < 300; ++f) y.world.frame(1.0f / 60);
    const auto& page = result["walks"][i];
    const Vec3 there{page[0].get<float>(), page[1].get<float>(), page[2].get<float>()};
    // Both walk the same way for the same time; the desktop's agent stops within a stride of the end.
    EXPECT_LT(glm::length(there - o->position()), 0.3f) << "walk " << i;
    o->setActive(false);
  }
}
