/*
 * Builds the world that the normal game, the monkey and replays all run in, and finds the folders
 * and scene name they start from. makeWorld settles the data folder first because both the log and
 * the saved game live in it, then attaches the saved game and seed before it installs the engine
 * systems. No scene is loaded here; that is left to the caller.
 */
#include "app/Setup.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/LoadErrorNotice.h"
#include "platform/ui/Ui.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserStorage.h"
#endif

#include <filesystem>
#include <fstream>

namespace app {

// A failure to create the folder is not reported here; the path is returned either way.
std::string dataFolder(const Options& options) {
  std::string dir = options.dataDir.empty() ? lp::PrefsStore::defaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::string sceneNamedBy(const std::string& scriptPath) {
  std::ifstream in(scriptPath);
  const std::string prefix = "# scene: ";
  // The first matching line wins, and the prefix must start the line exactly. A script that cannot
  // be opened yields no lines, so the result is empty.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

// Made with mkdtemp: a fixed name in the shared temporary folder could be made beforehand by another user,
// who could then plant links in it.
std::string makeThrowawayFolder(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X characters in place, so pattern holds the real path afterwards.
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "lifepath: cannot make a folder for %s in %s: %s\n", prefix.c_str(), base.c_str(),
                 std::strerror(errno));
    return {};
  }
  return pattern;
}

std::unique_ptr<lp::World> makeWorld(const Options& options) {
  std::string dir = dataFolder(options);
  lp::Log::setQuiet(options.quiet);
  lp::Log::setVerbose(options.verbose);
  lp::Log::setFile(dir + "/lifepath.log");

  auto world = std::make_unique<lp::World>();
  const std::string prefsFile = dir + "/" + std::string(lp::PrefsStore::kFileName);
#ifdef __EMSCRIPTEN__
  world->setPrefs(std::make_unique<lp::PrefsStore>(lp::browserPrefsBacking(prefsFile)));
#else
  world->setPrefs(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(prefsFile)));
#endif
  // Seed 0 counts as given, since the test is on the optional and not on its number.
  if (options.seed) world->random().setSeed(*options.seed);

  std::string error;
  // A failure is logged but not fatal: the caller still gets a world, and main() stops later if
  // its scene list is empty.
  if (!lp::installSceneFiles(*world, &error)) lp::logError(error);
  lp::installUi(*world);
  world->setLoadFailureHandler(lp::LoadErrorNotice::show);
  if (lp::Input* input = lp::Input::of(*world))
    input->developerKeys = options.debugKeys || !options.script.empty();
  lp::installPhysics(*world);
  lp::installNavigation(*world);
  lp::installAnimation(*world);
  lp::installAudio(*world);
  return world;
}

} // namespace app
