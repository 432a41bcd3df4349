#pragma once
// Builds a world with every engine system the game needs, its saved game and its log.

#include "app/Options.h"
#include "platform/core/World.h"

#include <memory>
#include <string>

namespace app {

/// The data folder the options select (made if missing).
std::string dataFolder(const Options& options);
/// The scene a script names in a line "# scene: NAME", or "" (it starts at the boot scene, like the game).
std::string sceneNamedBy(const std::string& scriptPath);
/// A fresh folder of its own in the temporary folder, named PREFIX-XXXXXX; empty (after saying why on
/// stderr) when none can be made. For runs that must not touch the player's saved game.
std::string makeThrowawayFolder(const std::string& prefix);
/// A world with the saved game of `dataFolder`, the log file, the scene files and every engine system.
std::unique_ptr<lp::World> makeWorld(const Options& options);

} // namespace app
