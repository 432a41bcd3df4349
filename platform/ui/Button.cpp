#include "platform/ui/Button.h"

namespace lp {

void Button::describe(TypeBuilder<Button>& t) {
  describeSelectable(t);
  t.field("onClick", &Button::onClick);
  t.op("Press", &Button::press);
}

LP_REGISTER(Button);

void Button::press() {
  if (isInteractable()) onClick.invoke();
}

void Button::onPointerClick(const PointerEvent&) { press(); }

} // namespace lp
