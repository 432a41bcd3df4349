#pragma once
// A world that reads the shipped content: the scene files and every engine system their objects use,
// as the program sets them up at start.

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Ui.h"

#include <string>

namespace lp::test {

/// False (with the reason in `error`) when the content's scene files cannot be read; the systems are
/// installed either way.
inline bool installShippedWorld(World& world, std::string* error = nullptr) {
  const bool read = installSceneFiles(world, error);
  installUi(world);
  installPhysics(world);
  installNavigation(world);
  installAnimation(world);
  installAudio(world);
  return read;
}

} // namespace lp::test
