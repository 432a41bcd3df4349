#pragma once
// Recording sessions and playing them back (`--record`, `--replay`, and the settings' record toggle).

#include "app/Options.h"

#include <string>

namespace lp {
class World;
}

namespace app {

/// Plays the recording `options.replay` back, headless or in a window, and prints whether it ended as
/// the recording did. The exit code: 0 it matches, 1 it differs or could not run, 2 the file is refused.
int runReplay(Options options);

/// The test advertisements' fill this process plays with ("default" when LIFEPATH_ADS_FILL is not set).
[[nodiscard]] std::string adsFill();

/// Where a player's session is recorded when the settings ask for it: a new file under DATA/recordings,
/// of which only the newest few are kept. Empty when the settings do not ask for it.
[[nodiscard]] std::string settingsRecordingPath(lp::World& world, const std::string& dataDir);

} // namespace app
