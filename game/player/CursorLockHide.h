#pragma once
// Hides the pointer and keeps it locked to the centre of the screen while the level plays, so on a desktop
// the mouse turns the view. Whenever the HUD puts the player's controls away (the pause popup, a close-up,
// a dialogue, a shop) the pointer is let go, as those are played by pointing; it is taken again when the
// controls come back, and let go for good when this behaviour stops.

#include "platform/core/SceneBehaviour.h"

namespace game {

class CursorLockHide : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<CursorLockHide>& t);

  void start() override;
  void update() override;
  void onDisable() override;

private:
  void hold(bool on);
};

} // namespace game
