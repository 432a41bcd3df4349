// lifepath: the game in a window, or headless at a fixed frame time.
#include "app/Options.h"
#include "app/Setup.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Runs frames until the frame budget is spent or the game quits.
int runHeadless(const app::Options& o, lp::World& world) {
  for (int f = 0; o.frames < 0 || f < o.frames; ++f) {
    if (world.quitRequested()) break;
    world.frame(o.dt);
    if (o.frames < 0 && f >= 600) break; // a headless run with no budget plays ten seconds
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

  if (!o.headless && !hasDisplay()) {
    std::printf("No display found: running headless instead.\n");
    o.headless = true;
  }

  auto world = app::makeWorld(o);
  std::string scene = o.scene;
  if (scene.empty() && !world->buildList().empty()) scene = world->buildList().front().name;
  if (scene.empty()) {
    std::fprintf(stderr, "lifepath: the build's scene list is empty\n");
    return 1;
  }
  std::string error;
  if (!world->loadSceneNow(scene, &error)) {
    std::fprintf(stderr, "lifepath: %s\n", error.c_str());
    return 1;
  }
  int rc = runHeadless(o, *world);
  world->prefs().flush();
  return rc;
}
