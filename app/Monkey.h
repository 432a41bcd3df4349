#pragma once
// lifepath --monkey SECONDS: random play from what is on screen, for the soak and CI runs.

#include "app/Options.h"

namespace app {

/// Plays the front end (or --scene) for o.monkeySeconds of game time, or each level of o.monkeyLevels for
/// that long; 0 if nothing crashed, hung or got stuck, else 1 after printing the seed and how to replay it.
int runMonkey(const Options& o);

} // namespace app
