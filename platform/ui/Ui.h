#pragma once
// One call that sets a world up for UI and input: the Input system, the touch-input layer, the event
// system, the tween runner and the notice that progress cannot be saved. Calling it again changes nothing.

namespace lp {

class World;

/// Adds the input and UI systems to `world` if they are missing. Call it before the first frame, not
/// from inside one.
void installUi(World& world);

} // namespace lp
