#pragma once
// Scrolls a grid that is wider than the screen: a scrollbar's value from 0 to 1 moves `content` to the
// left by up to `distance` canvas units, and dragging the grid with a finger moves the scrollbar. The
// level-selection screen uses it for its 30 buttons; the viewport's mask hides what is scrolled away.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

namespace lp {
class RectTransform;
class Scrollbar;
} // namespace lp

namespace game {

class GridScroll : public lp::SceneBehaviour, public lp::DragHandler {
public:
  // ---- designer data ----
  lp::Ref<lp::RectTransform> content;
  lp::Ref<lp::Scrollbar> scrollbar;
  float distance = 0; ///< how far the content moves between the values 0 and 1, in canvas units

  static void describe(lp::TypeBuilder<GridScroll>& t);

  void start() override;
  void lateUpdate() override;
  void onDrag(const lp::PointerEvent& e) override;

private:
  lp::Vec2 m_origin{0, 0}; // the content's place at the value 0
};

} // namespace game
