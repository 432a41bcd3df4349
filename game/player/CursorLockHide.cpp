#include "game/player/CursorLockHide.h"

#include "game/level/HUD_PopupManager.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"

namespace game {

LP_REGISTER(CursorLockHide);

void CursorLockHide::describe(lp::TypeBuilder<CursorLockHide>&) {}

void CursorLockHide::hold(bool on) {
  if (lp::TouchInput* input = lp::TouchInput::of(world())) {
    input->setPointerHidden(on);
    input->setPointerLocked(on);
  }
}

void CursorLockHide::start() { hold(true); }

void CursorLockHide::update() {
  // Without a HUD (a scene of its own) there is nothing to point at, so the pointer stays held.
  const HUD_PopupManager* hud = HUD_PopupManager::Instance.get();
  hold(!hud || hud->controlsShown());
}

void CursorLockHide::onDisable() { hold(false); }

} // namespace game
