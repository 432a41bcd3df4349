#pragma once
// Pointer events as designer action lists: bind operations to a widget's (or a 3D object's) press,
// release, click, enter, exit, drag and drop. Events whose list is empty pass on to the parents, so a
// picture inside a button can carry drag actions and still let the button take the click.

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

namespace lp {

class PointerActions : public SceneBehaviour,
                       public SelectiveHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public DropHandler {
public:
  ActionList pointerDown, pointerUp, click, pointerEnter, pointerExit, beginDrag, drag, endDrag, drop;
  /// False starts drags with the first movement.
  bool dragThreshold = true;

  static void describe(TypeBuilder<PointerActions>& t);

  [[nodiscard]] bool handles(PointerEventKind kind) const override;
  void onPointerDown(const PointerEvent&) override { pointerDown.invoke(); }
  void onPointerUp(const PointerEvent&) override { pointerUp.invoke(); }
  void onPointerClick(const PointerEvent&) override { click.invoke(); }
  void onPointerEnter(const PointerEvent&) override { pointerEnter.invoke(); }
  void onPointerExit(const PointerEvent&) override { pointerExit.invoke(); }
  void onBeginDrag(const PointerEvent&) override { beginDrag.invoke(); }
  void onDrag(const PointerEvent&) override { drag.invoke(); }
  void onEndDrag(const PointerEvent&) override { endDrag.invoke(); }
  void onDrop(const PointerEvent&) override { drop.invoke(); }
  [[nodiscard]] bool usesDragThreshold() const override { return dragThreshold; }
};

} // namespace lp
