// lifepath: the game in a window, or headless at a fixed frame time.
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Setup.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/replay/SessionRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#ifdef LP_HAS_WINDOW
#include "app/WindowMain.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/BrowserMain.h"

#include <emscripten.h>
#endif

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The demo plays the first level's playthrough from the boot scene.
std::string demoScript() {
  for (const char* name : {"playthroughs/level01.txt", "playthroughs/frontend.txt"})
    if (lp::readContent(name)) return lp::contentPath(name);
  return {};
}

// A headless run with neither a frame budget nor a script plays this many frames.
constexpr int kDefaultHeadlessFrames = 600;

int runHeadless(const app::Options& o, lp::World& world, const std::function<bool(lp::World&)>& beforeFrame) {
  int budget = o.frames >= 0 ? o.frames : (o.script.empty() ? kDefaultHeadlessFrames : -1);
  for (int f = 0; budget < 0 || f < budget; ++f) {
    if (world.quitRequested()) break;
    if (beforeFrame && !beforeFrame(world)) break;
    world.frame(o.dt);
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  bool exitNow = false;
  auto options = app::parseOptions(argc, argv, exitNow);
  if (!options) return 2;
  if (exitNow) return 0;
  app::Options& o = *options;
  if (!o.content.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.content, ec)) {
      std::fprintf(stderr, "lifepath: --content %s is not a folder\n", o.content.c_str());
      return 2;
    }
    lp::setContentRoot(o.content);
  }

  if (o.monkeySeconds > 0) return app::runMonkey(o);
  if (!o.replay.empty()) {
    if (!o.headless && !hasDisplay()) {
      std::printf("No display found: replaying headless instead.\n");
      o.headless = true;
    }
    return app::runReplay(o);
  }

#ifdef __EMSCRIPTEN__
  const bool browser = true;
#else
  const bool browser = false;
#endif
  if (!o.headless && !browser && !hasDisplay()) {
    std::printf("No display found: playing the first level headless instead.\n");
    o.headless = true;
    if (o.script.empty() && o.scene.empty()) o.demo = true;
    o.quiet = o.quiet || o.demo; // the demo prints its own progress; the log still goes to its file
  }
  if (o.demo && o.script.empty()) o.script = demoScript();
  // The demo plays on a throwaway profile, so it never touches the player's saved game.
  std::string demoFolder;
  if (o.demo && o.dataDir.empty()) {
    demoFolder = app::makeThrowawayFolder("lifepath-demo");
    if (demoFolder.empty()) return 1;
    o.dataDir = demoFolder;
  }
#ifndef LP_HAS_WINDOW
  o.headless = true;
#endif

  std::optional<lp::ScriptRunner> script;
  if (!o.script.empty()) {
    script.emplace(lp::ScriptRunner::fromFile(o.script, o.dt));
    if (script->finished()) return script->exitCode();
  }

#ifdef __EMSCRIPTEN__
  o.width = EM_ASM_INT({ return window.innerWidth; });
  o.height = EM_ASM_INT({ return window.innerHeight; });
#endif
  auto world = app::makeWorld(o);
#ifdef LP_HAS_WINDOW
  // The window opens before the first scene so its sound output is there when the scene starts playing.
  if (!o.headless && !app::openWindow(o, *world)) return 1;
  if (script && !o.headless)
    script->screenshot = [](const std::string& path) { return app::saveScreenshot(path); };
#endif
  if (script) script->preload(*world);

  std::string scene = o.scene;
  if (scene.empty() && script) scene = app::sceneNamedBy(o.script);
  if (scene.empty() && !world->buildList().empty()) scene = world->buildList().front().name;
  if (scene.empty()) {
    std::fprintf(stderr, "lifepath: the build's scene list is empty\n");
    return 1;
  }
  std::string error;
  // A recording starts from here: the script's opening set-prefs and seed lines are in the saved game and
  // the generator it copies. A player's session is recorded when the settings ask for it.
  std::string recordPath = o.record;
  if (recordPath.empty() && !o.headless && !script && !o.demo)
    recordPath = app::settingsRecordingPath(*world, app::dataFolder(o));
  lp::SessionRecorder* recorder = nullptr;
  if (!recordPath.empty()) {
    recorder = lp::SessionRecorder::start(*world, recordPath, scene, app::adsFill(), error);
    if (!recorder) {
      std::fprintf(stderr, "lifepath: %s\n", error.c_str());
      return 1;
    }
    lp::log("recording the session into " + recordPath);
  }
  if (!world->loadSceneNow(scene, &error)) {
    std::fprintf(stderr, "lifepath: %s\n", error.c_str());
    return 1;
  }

  std::function<bool(lp::World&)> beforeFrame;
  if (script) {
    // The demo prints each step as it starts, so a player without a display sees the level being played.
    beforeFrame = [&, lastLine = 0](lp::World& w) mutable {
      bool more = script->beforeFrame(w);
      if (o.demo && script->currentLine() != lastLine) {
        lastLine = script->currentLine();
        for (const auto& step : script->script().steps)
          if (step.line == lastLine) std::printf("  %s\n", step.source.c_str());
      }
      return more;
    };
  }

#ifdef __EMSCRIPTEN__
  // The browser's animation frames play the game from here on; main returns at once.
  return app::runInBrowser(o, std::move(world), std::move(script));
#endif
  int rc = 0;
#ifdef LP_HAS_WINDOW
  if (!o.headless)
    rc = app::runWindow(o, *world, beforeFrame);
  else
#endif
    rc = runHeadless(o, *world, beforeFrame);
  if (recorder) {
    if (!recorder->finish()) rc = 1;
    // A failed script carries its own reproduction.
    if (script && script->exitCode() != 0)
      std::fprintf(stderr,
                   "lifepath: the run is recorded in %s; replay it with: lifepath --replay %s --headless\n",
                   recorder->path().c_str(), recorder->path().c_str());
  }
  world->prefs().flush();
  if (!demoFolder.empty()) {
    lp::Log::setFile(""); // the log file is in the folder
    std::error_code ec;
    std::filesystem::remove_all(demoFolder, ec);
  }
  if (o.demo && script)
    std::printf(script->exitCode() == 0 ? "The level is won.\n" : "%s\n", script->failure().c_str());
  if (script && script->exitCode() != 0) return script->exitCode();
  return rc;
}
