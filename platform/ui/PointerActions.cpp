/*
 * Runs designer-filled action lists in answer to pointer events. The describe method exposes the
 * lists as named fields, each handler invokes its own list, and handles tells whether an event
 * kind has anything to run. It looks at the lists on each call, so filling or clearing one changes
 * the next answer.
 */
#include "platform/ui/PointerActions.h"

namespace lp {

void PointerActions::describe(TypeBuilder<PointerActions>& t) {
  t.field("pointerDown", &PointerActions::pointerDown);
  t.field("pointerUp", &PointerActions::pointerUp);
  t.field("click", &PointerActions::click);
  t.field("pointerEnter", &PointerActions::pointerEnter);
  t.field("pointerExit", &PointerActions::pointerExit);
  t.field("beginDrag", &PointerActions::beginDrag);
  t.field("drag", &PointerActions::drag);
  t.field("endDrag", &PointerActions::endDrag);
  t.field("drop", &PointerActions::drop);
  t.field("dragThreshold", &PointerActions::dragThreshold);
}

LP_REGISTER(PointerActions);

bool PointerActions::handles(PointerEventKind kind) const {
  switch (kind) {
  case PointerEventKind::Down:
    return !pointerDown.empty();
  case PointerEventKind::Up:
    return !pointerUp.empty();
  case PointerEventKind::Click:
    return !click.empty();
  case PointerEventKind::Enter:
    return !pointerEnter.empty();
  case PointerEventKind::Exit:
    return !pointerExit.empty();
  // A drag is one gesture: any of its lists takes all of it.
  case PointerEventKind::BeginDrag:
  case PointerEventKind::Drag:
  case PointerEventKind::EndDrag:
    return !beginDrag.empty() || !drag.empty() || !endDrag.empty();
  case PointerEventKind::Drop:
    return !drop.empty();
  }
  // Reached only by a value that is none of the enumerators; such an event counts as unwanted.
  return false;
}

} // namespace lp
