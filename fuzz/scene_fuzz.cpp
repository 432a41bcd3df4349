// The scene and template reader on any text, and the build of whatever it accepts: reading never crashes
// and either accepts or says why; an accepted scene builds into a world with the engine's systems and
// plays a frame. Templates it names come from the game's content folder, so the fuzzer reaches them too.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/data/SceneLibrary.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Ui.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Quiet {
  Quiet() { lp::Log::setQuiet(true); }
} quiet;

void finding(const char* what) {
  std::fprintf(stderr, "scene_fuzz: %s\n", what);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // As a template (one root object), read on its own.
  {
    lp::scenefile::SceneLibrary library;
    std::vector<std::string> errors;
    auto prepared = library.prepareText("templates/fuzz.json", text, true, errors);
    if (!prepared && errors.empty()) finding("a template was refused without a reason");
  }

  // As a scene, read and built.
  lp::World world;
  lp::installUi(world);
  lp::installPhysics(world);
  auto source = std::make_unique<lp::SceneFileSource>();
  lp::SceneFileSource& files = *source;
  world.setSceneSource(std::move(source));
  std::vector<std::string> errors;
  auto prepared = files.prepareText("scenes/fuzz.json", text, errors);
  if (!prepared) {
    if (errors.empty()) finding("a scene was refused without a reason");
    lp::Log::reset();
    return 0;
  }
  std::string error;
  world.beginConstruction();
  bool built = files.build(world, prepared, error);
  world.endConstruction();
  if (!built && error.empty()) finding("a build failed without a reason");
  if (built) world.frame(1.0f / 60.0f);
  lp::Log::reset();
  return 0;
}
