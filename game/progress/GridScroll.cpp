// Scrolling the level grid.
#include "game/progress/GridScroll.h"

#include "game/level/DesignerError.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace game {

void GridScroll::describe(lp::TypeBuilder<GridScroll>& t) {
  t.field("content", &GridScroll::content)
      .field("scrollbar", &GridScroll::scrollbar)
      .field("distance", &GridScroll::distance);
}

void GridScroll::start() {
  if (present(*this, content, "content")) m_origin = content->anchoredPosition();
  present(*this, scrollbar, "scrollbar");
}

// Placed every frame from the scrollbar's value, so whoever moves the scrollbar (a drag, the saved
// position restored before the first frame) moves the grid too.
void GridScroll::lateUpdate() {
  if (!content || !scrollbar) return;
  lp::Vec2 p = m_origin;
  p.x -= scrollbar->value() * distance;
  if (content->anchoredPosition() != p) content->setAnchoredPosition(p);
}

void GridScroll::onDrag(const lp::PointerEvent& e) {
  if (!scrollbar || distance <= 0) return;
  const lp::Canvas* canvas = object().getInParent<lp::Canvas>();
  const float pixelsPerUnit = canvas ? canvas->scale() : 1.0f;
  scrollbar->setValue(scrollbar->value() - e.delta.x / (distance * pixelsPerUnit));
}

LP_REGISTER(GridScroll);

} // namespace game
