#pragma once
// What the benchmarks of the real game share: a world set up as the program sets it up, on a saved game
// of its own, the way into the town past the first level's start popup, and a thumb walking the player.
#include "app/Options.h"
#include "app/Setup.h"
#include "platform/input/TouchInput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace lp::bench {

constexpr float kFrameTime = 1.0f / 60.0f;

/// A script that enters the first level and starts it, so the player is free to walk.
inline constexpr const char* kIntoTheTown = R"(# scene: Gameplay
set-prefs key 1
set-prefs openlevel 1
until scene Gameplay 10
until active #hud/startOK 20
tap #hud/startOK
wait 0.5
)";

/// A fresh data folder for `name`, under a folder of this process that goes when the process ends.
inline std::string freshDataDir(const std::string& name) {
  struct RemovedAtExit {
    std::filesystem::path path;
    ~RemovedAtExit() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  std::error_code ec;
  static const RemovedAtExit root{std::filesystem::temp_directory_path(ec) /
                                  ("lifepath-bench-" + std::to_string(::getpid()))};
  auto dir = root.path / name;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

/// The program's world on a fresh saved game; the test advertisements fill as `adsFill` says ("never",
/// "always" or "alternate"), as the test suite plays a script with an "# ads:" line.
inline std::unique_ptr<World> gameWorld(const std::string& name, const std::string& adsFill = "never") {
  setenv("LIFEPATH_ADS_FILL", adsFill.c_str(), 1);
  app::Options o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = freshDataDir(name);
  return app::makeWorld(o);
}

/// How a playthrough script wants the test advertisements to fill: its "# ads: ..." line, else "never".
inline std::string adsFillOf(const std::string& scriptPath) {
  std::ifstream in(scriptPath);
  const std::string prefix = "# ads: ";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "never";
}

/// Forward and back, turning now and then, as a thumb on the joystick does; `tick` counts frames.
inline void walk(World& world, int tick) {
  if (TouchInput* input = world.system<TouchInput>()) {
    input->setAxis("Vertical", (tick / 90) % 2 == 0 ? 1.0f : -1.0f);
    input->setAxis("Horizontal", (tick / 45) % 3 == 0 ? 0.5f : 0.0f);
  }
}

} // namespace lp::bench
