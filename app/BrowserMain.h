#pragma once
// The game in a browser page. The page's animation frames drive it: main() hands the world over and
// returns, and each frame the browser calls back runs one GameWindow frame. Nothing blocks.
//
// What the page (and the browser test) reads back, on the module object:
//   lifepathScene, lifepathFrames  the scene on screen and the frames drawn so far
//   lifepathResult                 {code, failure} once the automation script has ended

#include "app/Options.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/World.h"

#include <memory>
#include <optional>

namespace app {

/// Starts the frame loop in the window openWindow opened on the page's canvas (opening it if need be),
/// keeping the world and the script for the page's lifetime; the exit code if it cannot start.
int runInBrowser(const Options& options, std::unique_ptr<lp::World> world,
                 std::optional<lp::ScriptRunner> script);

} // namespace app
