#include "game/level/ControlHints.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace game {

void ControlHint::describe(lp::TypeBuilder<ControlHint>& t) {
  t.field("touchText", &ControlHint::touchText).field("keyboardText", &ControlHint::keyboardText);
}

void ControlHint::show() {
  lp::Text* label = object().get<lp::Text>();
  if (!label) {
    designerError(*this, "there is no text label on this object to show the controls on");
    return;
  }
  const lp::Input* input = lp::Input::of(world());
  const std::string& text = input && input->keyboardLikely() ? keyboardText : touchText;
  if (label->text != text) label->text = text;
}

void HintAfterStart::describe(lp::TypeBuilder<HintAfterStart>& t) {
  t.field("hint", &HintAfterStart::hint)
      .field("delay", &HintAfterStart::delay)
      .field("duration", &HintAfterStart::duration);
}

void HintAfterStart::start() {
  if (present(*this, hint, "hint")) hint->setActive(false);
  startRoutine(showOnce());
}

lp::TimedRoutine HintAfterStart::showOnce() {
  // The HUD is hidden through the introduction and comes up with the OK button; waiting for it to be
  // hidden first keeps the hint off a HUD that has not been put away yet on the level's first frame.
  auto hudShown = [] {
    const HUD_PopupManager* hud = HUD_PopupManager::Instance.get();
    return hud && hud->HUD && hud->HUD->enabled();
  };
  co_await lp::wait::until([hudShown] { return !hudShown(); });
  co_await lp::wait::until(hudShown);
  co_await lp::wait::seconds(delay);
  if (hint) hint->setActive(true);
  co_await lp::wait::seconds(duration);
  if (hint) hint->setActive(false);
}

LP_REGISTER(ControlHint);
LP_REGISTER(HintAfterStart);

} // namespace game
