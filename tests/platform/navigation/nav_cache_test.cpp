// The cache of baked nav meshes: a scene load reads the mesh baked before from the same geometry and
// settings, bakes anew for anything else, and never trusts a damaged file.
#include "NavScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace lp;

namespace {

namespace fs = std::filesystem;

// A floor with a wall across it, each world with its nav meshes kept in `folder`.
struct Yard {
  World world;
  NavigationSystem& nav = installNavigation(world);
  BoxCollider* wall = nullptr;

  explicit Yard(const test::ScratchFolder& folder) {
    Log::setQuiet(true);
    nav.cacheFolder = folder.path().string();
    test::staticBox(world, "Floor", {0, -0.5f, 0}, {30, 1, 30});
    wall = test::staticBox(world, "Wall", {0, 1, 0}, {16, 2, 1});
  }
  // The path's corners across the wall, from one side to the other.
  std::vector<Vec3> across() {
    std::vector<Vec3> path;
    EXPECT_TRUE(nav.findPath({0, 0, -5}, {0, 0, 5}, path));
    return path;
  }
};

std::vector<fs::path> filesIn(const test::ScratchFolder& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder.path(), ec))
    if (e.is_regular_file()) out.push_back(e.path());
  return out;
}

// Loads the yard once, so its bake is in the cache; the path it found.
std::vector<Vec3> warm(const test::ScratchFolder& folder) {
  Yard y(folder);
  EXPECT_TRUE(y.nav.loadOrBake());
  return y.across();
}

void nearlySame(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_LT(glm::length(a[i] - b[i]), 1e-4f) << i;
}

} // namespace

TEST(NavCache, theSecondLoadOfTheSameSceneReadsTheMeshTheFirstBaked) {
  test::ScratchFolder folder("nav-cache");
  ASSERT_TRUE(folder.ok());
  std::vector<Vec3> baked;
  {
    Yard first(folder);
    ASSERT_TRUE(first.nav.loadOrBake());
    EXPECT_FALSE(first.nav.meshFromCache());
    baked = first.across();
    EXPECT_GT(baked.size(), 2u) << "around the wall";
  }
  EXPECT_EQ(filesIn(folder).size(), 1u);
  Yard second(folder);
  ASSERT_TRUE(second.nav.loadOrBake());
  EXPECT_TRUE(second.nav.meshFromCache());
  nearlySame(second.across(), baked);
  // Baking on request still bakes, and finds the same.
  ASSERT_TRUE(second.nav.rebake());
  EXPECT_FALSE(second.nav.meshFromCache());
  nearlySame(second.across(), baked);
}

TEST(NavCache, changedGeometryOrSettingsAreBakedAnewNeverServedTheOldMesh) {
  test::ScratchFolder folder("nav-cache");
  ASSERT_TRUE(folder.ok());
  warm(folder);
  struct Case {
    const char* what;
    std::function<void(Yard&)> change;
    bool straightAcross; // the path from one side to the other needs no turn
  };
  const std::vector<Case> cases{
      {"the wall moved out of the way",
       [](Yard& y) {
         y.wall->object().setPosition({0, 1, 12});
       },
       true},
      {"the wall made low enough to step over",
       [](Yard& y) {
         y.wall->size = {16, 0.3f, 1};
         y.wall->center = {0, -0.85f, 0};
       },
       true},
      {"a climb high enough for the wall",
       [](Yard& y) {
         y.wall->size = {16, 0.6f, 1};
         y.wall->object().setPosition({0, 0.3f, 0});
         y.nav.settings.maxClimb = 0.7f;
       },
       true},
      {"a wider agent", [](Yard& y) { y.nav.settings.agentRadius = 0.8f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Yard y(folder);
    c.change(y);
    ASSERT_TRUE(y.nav.loadOrBake());
    EXPECT_FALSE(y.nav.meshFromCache());
    EXPECT_EQ(y.across().size() == 2u, c.straightAcross);
  }
  // Each bake was kept beside the first.
  EXPECT_EQ(filesIn(folder).size(), 1u + cases.size());
}

TEST(NavCache, aDamagedCacheFileIsIgnoredAndBakedOver) {
  test::ScratchFolder folder("nav-cache");
  ASSERT_TRUE(folder.ok());
  const std::vector<Vec3> baked = warm(folder);
  ASSERT_EQ(filesIn(folder).size(), 1u);
  const fs::path file = filesIn(folder).front();
  const auto size = fs::file_size(file);

  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  const std::vector<Case> cases{
      {"cut short", [&] { fs::resize_file(file, size / 2); }},
      {"emptied", [&] { fs::resize_file(file, 0); }},
      {"a byte flipped in the middle",
       [&] {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(size / 2));
         f.put('\x5a');
       }},
      {"garbage",
       [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '\x7f'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    Yard y(folder);
    ASSERT_TRUE(y.nav.loadOrBake());
    EXPECT_FALSE(y.nav.meshFromCache());
    nearlySame(y.across(), baked);
    // Baked over: the next load reads it again.
    Yard again(folder);
    ASSERT_TRUE(again.nav.loadOrBake());
    EXPECT_TRUE(again.nav.meshFromCache());
    EXPECT_EQ(fs::file_size(file), size);
  }
}

TEST(NavCache, anUnwritableFolderStillBakes) {
  test::ScratchFolder folder("nav-cache");
  ASSERT_TRUE(folder.ok());
  const std::string blocker = folder.file("not-a-folder");
  std::ofstream(blocker) << "x";
  Yard y(folder);
  y.nav.cacheFolder = blocker + "/navmesh";
  EXPECT_TRUE(y.nav.loadOrBake());
  EXPECT_FALSE(y.nav.meshFromCache());
  EXPECT_GT(y.across().size(), 2u);
}
