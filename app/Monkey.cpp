#include "app/Monkey.h"

#include "app/Setup.h"
#include "game/progress/PrefsKeys.h"
#include "platform/automation/Monkey.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace app {
namespace {

// A frame (a scene load included) that runs this long in wall time is a hang, even under the sanitizer.
constexpr int kHangSeconds = 120;
constexpr const char* kLevelScene = "Gameplay";
constexpr const char* kLoadingScene = "Loading";

std::atomic<uint64_t> g_frames{0};
std::string g_replay; // set before the watchdog can read it, per run

// Watches from its own thread, since a hung frame never returns to say so.
void watchdog() {
  uint64_t seen = g_frames.load();
  int still = 0;
  while (true) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    uint64_t now = g_frames.load();
    still = now == seen ? still + 1 : 0;
    seen = now;
    if (still >= kHangSeconds) {
      std::fprintf(stderr, "monkey: hang: one frame has run for %d s\nmonkey: replay with %s\n", kHangSeconds,
                   g_replay.c_str());
      std::fflush(stderr);
      std::abort();
    }
  }
}

std::string replayCommand(const Options& o, uint64_t seed, int level) {
  std::string cmd =
      "lifepath --headless --monkey " + std::to_string(o.monkeySeconds) + " --seed " + std::to_string(seed);
  if (level > 0)
    cmd += " --monkey-levels " + std::to_string(level) + "-" + std::to_string(level);
  else if (!o.scene.empty())
    cmd += " --scene " + o.scene;
  return cmd;
}

// One run: a scene (a level when `level` > 0) played by the monkey; false once it is stuck.
bool playRun(const Options& o, uint64_t baseSeed, int level) {
  g_replay = replayCommand(o, baseSeed, level);
  const uint64_t seed = baseSeed + static_cast<uint64_t>(level);
  std::printf("monkey: seed %llu, %s for %d s of game time\n", static_cast<unsigned long long>(baseSeed),
              level > 0 ? ("level " + std::to_string(level)).c_str() : "the front end", o.monkeySeconds);
  std::fflush(stdout);
  lp::Monkey monkey(seed);
  monkey.loadingScene = kLoadingScene;
  const auto frames = static_cast<int64_t>(o.monkeySeconds / o.dt);
  int64_t played = 0;
  // The menu's exit button quits; the run goes on in a fresh game until its time is used.
  while (played < frames) {
    Options run = o;
    run.seed = seed + static_cast<uint64_t>(played);
    auto world = makeWorld(run);
    if (level > 0) world->prefs().setInt(game::keys::kSelectedLevel, level);
    std::string scene = level > 0 ? kLevelScene : o.scene;
    if (scene.empty() && !world->buildList().empty()) scene = world->buildList().front().name;
    std::string error;
    if (!world->loadSceneNow(scene, &error)) {
      std::fprintf(stderr, "monkey: %s\nmonkey: replay with %s\n", error.c_str(), g_replay.c_str());
      return false;
    }
    for (; played < frames && !world->quitRequested(); ++played) {
      monkey.beforeFrame(*world, o.dt);
      world->frame(o.dt);
      ++g_frames;
      if (!monkey.stuck().empty()) {
        std::fprintf(stderr, "monkey: stuck after %.1f s in %s: %s\nmonkey: replay with %s\n",
                     static_cast<double>(played) * o.dt, world->activeSceneName().c_str(),
                     monkey.stuck().c_str(), g_replay.c_str());
        return false;
      }
    }
    world->prefs().flush();
  }
  std::printf("monkey: %llu actions, nothing stuck\n", static_cast<unsigned long long>(monkey.actions()));
  return true;
}

} // namespace

int runMonkey(const Options& o) {
  std::thread(watchdog).detach();
  const uint64_t seed = o.seed.value_or(1);
  if (o.monkeyFirstLevel == 0) return playRun(o, seed, 0) ? 0 : 1;
  for (int level = o.monkeyFirstLevel; level <= o.monkeyLastLevel; ++level)
    if (!playRun(o, seed, level)) return 1;
  return 0;
}

} // namespace app
