#pragma once
// What the level start needs from the player's get-in and get-out behaviour (EnterExitPlayer, in the
// vehicles code): seating the player in a vehicle. That behaviour implements this; the level finds it on
// the player object by this interface, so the level does not depend on the vehicles code.

namespace lp {
class SceneObject;
}

namespace game {

class PlayerSitIn {
public:
  virtual ~PlayerSitIn() = default;
  /// Seats the player in `vehicle` and sets LevelManager.PlayerCurrentState to onRide.
  virtual void startSitIn(lp::SceneObject& vehicle) = 0;
};

} // namespace game
