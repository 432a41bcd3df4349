#include "game/player/CursorLockHide.h"

#include "platform/core/World.h"
#include "platform/input/TouchInput.h"

namespace game {

LP_REGISTER(CursorLockHide);

void CursorLockHide::describe(lp::TypeBuilder<CursorLockHide>&) {}

void CursorLockHide::start() {
  if (lp::TouchInput* input = lp::TouchInput::of(world())) input->setPointerHidden(true);
}

void CursorLockHide::update() {
  if (lp::TouchInput* input = lp::TouchInput::of(world())) input->setPointerLocked(true);
}

} // namespace game
