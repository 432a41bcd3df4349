/*
 * Plays a recorded session back in a freshly built world and reports whether it ended the same
 * way, and picks the file a new session is recorded into. runReplay refuses a bad file before it
 * touches anything else, then sets the advertisement variable, builds the world, prepares it and
 * loads the recorded scene, in that order. From then on the replayer supplies each frame's input
 * hook and frame time, and its verdict becomes the exit code.
 */
#include "app/Replay.h"

#include "app/Setup.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/replay/SessionReplayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#ifdef LP_HAS_WINDOW
#include "app/WindowMain.h"
#endif

namespace app {
namespace {

constexpr const char* kAdsVariable = "LIFEPATH_ADS_FILL";
// A player who leaves the setting on keeps this many sessions; older ones are removed as new ones start.
constexpr size_t kKeptSessions = 10;

// Counts and removes only regular .replay files, so anything else in the folder stays. Errors land
// in ec and are ignored: tidying up must not stop a session from starting.
void keepNewest(const std::filesystem::path& folder, size_t keep) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".replay") files.push_back(e.path());
  if (files.size() <= keep) return;
  // The names hold the start time, so they sort oldest first.
  std::sort(files.begin(), files.end());
  // With 12 files and keep 9, indexes 0 to 2 go. Adding keep to i avoids an unsigned subtraction
  // that could wrap.
  for (size_t i = 0; i + keep < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

} // namespace

// Unknown or empty values count as "default", the same word runReplay takes to mean the variable
// should be unset.
std::string adsFill() {
  const char* v = std::getenv(kAdsVariable);
  if (!v) return "default";
  std::string s = v;
  return s == "always" || s == "never" || s == "alternate" ? s : "default";
}

std::string settingsRecordingPath(lp::World& world, const std::string& dataDir) {
  if (world.prefs().getInt(game::keys::kRecordSessions, 0) != 1) return {};
  std::filesystem::path folder = std::filesystem::path(dataDir) / "recordings";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // One fewer than the limit, because the file about to be created makes up the tenth.
  keepNewest(folder, kKeptSessions - 1);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "session-%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / (std::string(name) + ".replay");
  // A second session started within the same second gets "-2", the next "-3". If the check itself
  // fails, exists returns false and the loop ends.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = folder / (std::string(name) + "-" + std::to_string(n) + ".replay");
  return file.string();
}

// Takes the options by value because it changes the data folder, headless flag and frame budget
// for this run only.
int runReplay(Options o) {
  lp::RecordingParseResult parsed = lp::readRecordingFile(o.replay);
  if (!parsed.ok()) {
    std::fprintf(stderr, "lifepath: %s\n", parsed.error.c_str());
    return 2;
  }
  std::string throwaway;
  if (o.dataDir.empty()) {
    throwaway = makeThrowawayFolder("lifepath-replay");
    if (throwaway.empty()) return 1;
    o.dataDir = throwaway;
  }
  // The advertisements fill as they did while the session was recorded.
  if (parsed.recording.ads == "default")
    ::unsetenv(kAdsVariable);
  else
    ::setenv(kAdsVariable, parsed.recording.ads.c_str(), 1);

  // Stays 1 if the scene cannot be loaded, since only a verdict changes it.
  int rc = 1;
  {
    // The inner block destroys the world before the throwaway folder is removed below.
    auto world = makeWorld(o);
    lp::SessionReplayer replay(std::move(parsed.recording));
#ifdef LP_HAS_WINDOW
    if (!o.headless && !openWindow(o, *world, [&replay] { return replay.nextFrameTime(); })) return 1;
#else
    o.headless = true;
#endif
    replay.prepare(*world);
    std::string error;
    if (!world->loadSceneNow(replay.recording().scene, &error)) {
      std::fprintf(stderr, "lifepath: %s\n", error.c_str());
    } else {
      auto hook = [&replay](lp::World& w) { return replay.beforeFrame(w); };
#ifdef LP_HAS_WINDOW
      if (!o.headless) {
        // Clears any --frames budget, so the recording rather than the command line decides when
        // the run ends.
        o.frames = -1;
        runWindow(o, *world, hook);
      } else
#endif
        while (hook(*world)) world->frame(replay.frameTime());
      lp::ReplayVerdict verdict = replay.finish(*world);
      // Reached when the run ended early, for example because the window was closed.
      if (verdict.frames < replay.frameCount())
        std::printf("replay: stopped after %llu of %llu frames\n",
                    static_cast<unsigned long long>(verdict.frames),
                    static_cast<unsigned long long>(replay.frameCount()));
      std::printf("%s\n", verdict.summary().c_str());
      rc = verdict.matches ? 0 : 1;
    }
    world->prefs().flush();
  }
  if (!throwaway.empty()) {
    lp::Log::setFile(""); // the log file is in the folder
    std::error_code ec;
    std::filesystem::remove_all(throwaway, ec);
  }
  return rc;
}

} // namespace app
