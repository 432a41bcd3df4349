#pragma once
// The game in a window. main() parses the options, sets up the world and loads the first scene, then
// hands over to runWindow, which opens the window and plays frames until the window closes, the game
// quits, the frame budget (--frames) is spent or the hook says stop.

#include "app/Options.h"
#include "platform/core/World.h"

#include <functional>
#include <string>

namespace app {

/// Called before every frame (the automation script runner); returning false ends the run.
using FrameHook = std::function<bool(lp::World&)>;
/// A replay's recorded frame times: when given, the window's own input does not reach the world.
using FrameTimes = std::function<float()>;

/// Opens the window now, so the sound output is in place before the first scene's sounds start.
/// Optional: runWindow opens it when this was not called. False (with a message on stderr) on failure.
bool openWindow(const Options& options, lp::World& world, FrameTimes replayTimes = {});
/// Runs the game in the window; the process's exit code. With --screenshot, the last frame is saved there.
int runWindow(const Options& options, lp::World& world, FrameHook hook);
/// Saves the last drawn frame of the open window as a PNG; false without a window or when it cannot be
/// written. The script runner's screenshot command calls this.
bool saveScreenshot(const std::string& pngPath);

} // namespace app
