// bake_navmeshes CONTENT_FOLDER OUT_FOLDER: bakes the nav mesh of every scene of the build list, and of
// the level scene once for each level, the way a scene load bakes it in the game, into OUT_FOLDER (the
// files the game's cache keeps, named by the key of the triangles and settings they were baked from).
// The browser build packs OUT_FOLDER with its content: it cannot bake, and finds a scene's mesh by the
// same key, so a scene changed since the bake finds none instead of a stale one. A mesh already in the
// folder for the same key is kept as it is (so the page is not packed again for nothing); the files no
// scene uses any more are removed. Prints one line per mesh; exits 1 when a scene does not load.
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/navigation/NavInternal.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Ui.h"

#include "game/progress/PrefsKeys.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: bake_navmeshes CONTENT_FOLDER OUT_FOLDER\n"
    "Bakes the nav mesh of every scene (and of the level scene for each level) into OUT_FOLDER.\n";
constexpr std::string_view kLevelScene = "Gameplay";
constexpr int kLevels = 30;

std::set<fs::path> bakedFiles(const fs::path& folder) {
  std::set<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".nav") out.insert(e.path());
  return out;
}

// Loads `scene` (at `level` for the level scene) as the game does; the nav mesh is kept in `out`, and its
// file is added to `used`.
bool bake(const std::string& scene, int level, const fs::path& out, std::set<fs::path>& used) {
  lp::World world;
  world.setPrefs(std::make_unique<lp::PrefsStore>(lp::PrefsStore::inMemory()));
  world.random().setSeed(1);
  std::string error;
  if (!lp::installSceneFiles(world, &error)) {
    std::fprintf(stderr, "bake_navmeshes: %s\n", error.c_str());
    return false;
  }
  lp::installUi(world);
  lp::installPhysics(world);
  lp::installNavigation(world).cacheFolder = out.string();
  lp::installAnimation(world);
  lp::installAudio(world);
  if (level > 0) world.prefs().setInt(game::keys::kSelectedLevel, level);
  if (!world.loadSceneNow(scene, &error)) {
    std::fprintf(stderr, "bake_navmeshes: %s\n", error.c_str());
    return false;
  }
  const std::string what = level > 0 ? scene + " at level " + std::to_string(level) : scene;
  const auto* nav = world.system<lp::NavigationSystem>();
  if (!nav->hasNavMesh()) {
    std::printf("%s: nothing walkable\n", what.c_str());
    return true;
  }
  // The key the load looked the mesh up by, found the same way the browser build finds it.
  const lp::NavMeshSettings settings = lp::detail::settingsFor(world, nav->settings);
  const lp::detail::NavKey key =
      lp::detail::navKey(lp::detail::gatherGeometry(world, settings.layerMask), settings);
  const fs::path file = lp::detail::navCacheFile(out.string(), key);
  if (!fs::is_regular_file(file)) {
    std::fprintf(stderr, "bake_navmeshes: %s baked a mesh it could not keep in %s\n", what.c_str(),
                 file.c_str());
    return false;
  }
  used.insert(file);
  std::printf("%s: %s%s\n", what.c_str(), file.filename().c_str(), nav->meshFromCache() ? " (kept)" : "");
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const fs::path out = argv[2];
  std::error_code ec;
  if (!fs::is_directory(argv[1], ec)) {
    std::fprintf(stderr, "bake_navmeshes: no content folder at %s\n", argv[1]);
    return 2;
  }
  fs::create_directories(out, ec);
  lp::setContentRoot(argv[1]);
  lp::Log::setQuiet(true);

  lp::World lister;
  std::string error;
  if (!lp::installSceneFiles(lister, &error)) {
    std::fprintf(stderr, "bake_navmeshes: %s\n", error.c_str());
    return 1;
  }
  bool ok = true;
  std::set<fs::path> used;
  for (const lp::SceneEntry& e : lister.buildList()) {
    if (e.name == kLevelScene)
      for (int level = 1; level <= kLevels; ++level) ok = bake(e.name, level, out, used) && ok;
    else
      ok = bake(e.name, 0, out, used) && ok;
  }
  for (const auto& f : bakedFiles(out))
    if (!used.contains(f)) fs::remove(f, ec);
  std::printf("bake_navmeshes: %zu nav meshes in %s\n", bakedFiles(out).size(), out.c_str());
  return ok ? 0 : 1;
}
