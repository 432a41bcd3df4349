#pragma once
// What the event system tells behaviours about pointers (fingers and the mouse).
//
// A behaviour receives an event by implementing the matching handler interface; the event goes to the
// nearest object, from the one under the pointer up through its parents, that has a live behaviour
// implementing it, and to every such behaviour on that object. Enter and exit go to every object of the
// hovered chain that implements them. The same events reach behaviours on 3D objects through a
// PointerRaycaster when no UI widget is under the pointer.
//
// Order for one pointer in one frame: enter, down; then begin-drag and drag while it moves; on release:
// up, click, drop (on the object under the pointer), end-drag (on the dragged object), exit.

#include "platform/core/Math.h"

#include <type_traits>

namespace lp {

class SceneObject;

/// The mouse's pointer id; touches use their own ids (0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int pointerId = kMousePointerId;
  Vec2 position{0, 0};            ///< screen pixels, origin top left, y down
  Vec2 delta{0, 0};               ///< movement since the last frame
  Vec2 pressPosition{0, 0};       ///< where the pointer went down
  SceneObject* hit = nullptr;     ///< the object under the pointer now (a widget or a 3D object)
  SceneObject* pressed = nullptr; ///< the object that took the pointer down
  SceneObject* dragged = nullptr; ///< the object being dragged (set for drop and end-drag)
  bool dragging = false;
  bool overUi = false; ///< the hit is a UI widget
};

class PointerDownHandler {
public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
  virtual ~PointerUpHandler() = default;
  /// Sent to the object that took the pointer down, wherever the pointer is released.
  virtual void onPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
public:
  virtual ~PointerClickHandler() = default;
  /// Released over the object it went down on, without a drag in between.
  virtual void onPointerClick(const PointerEvent& e) = 0;
};

class PointerEnterHandler {
public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEvent& e) = 0;
};

class PointerExitHandler {
public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
};

class DragHandler {
public:
  virtual ~DragHandler() = default;
  /// Every frame the pointer moves while dragging this object.
  virtual void onDrag(const PointerEvent& e) = 0;
  /// False lets the drag start with the first movement instead of after EventSystem::kDragThreshold.
  [[nodiscard]] virtual bool usesDragThreshold() const { return true; }
};

class EndDragHandler {
public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};

class DropHandler {
public:
  virtual ~DropHandler() = default;
  /// A dragged object was released over this one; e.dragged is it.
  virtual void onDrop(const PointerEvent& e) = 0;
};

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Drop };

/// A behaviour that implements many handler interfaces but only wants some of the events (a designer's
/// action lists with only some lists filled); the others pass on to its parents as if it had none.
class SelectiveHandler {
public:
  virtual ~SelectiveHandler() = default;
  [[nodiscard]] virtual bool handles(PointerEventKind kind) const = 0;
};

template <class H>
constexpr PointerEventKind pointerEventKindOf() {
  if constexpr (std::is_same_v<H, PointerDownHandler>)
    return PointerEventKind::Down;
  else if constexpr (std::is_same_v<H, PointerUpHandler>)
    return PointerEventKind::Up;
  else if constexpr (std::is_same_v<H, PointerClickHandler>)
    return PointerEventKind::Click;
  else if constexpr (std::is_same_v<H, PointerEnterHandler>)
    return PointerEventKind::Enter;
  else if constexpr (std::is_same_v<H, PointerExitHandler>)
    return PointerEventKind::Exit;
  else if constexpr (std::is_same_v<H, BeginDragHandler>)
    return PointerEventKind::BeginDrag;
  else if constexpr (std::is_same_v<H, DragHandler>)
    return PointerEventKind::Drag;
  else if constexpr (std::is_same_v<H, EndDragHandler>)
    return PointerEventKind::EndDrag;
  else
    return PointerEventKind::Drop;
}

/// Finds the 3D object under a screen point; the physics module implements it with camera rays.
class PointerRaycaster {
public:
  virtual ~PointerRaycaster() = default;
  /// The object hit by the ray through `screenPixels`, or nullptr.
  virtual SceneObject* hitObject(Vec2 screenPixels) = 0;
  /// A pointer pressed on an object this raycaster found has moved by `e.delta` (pixels) this frame,
  /// whether or not the object takes drags.
  virtual void pointerMoved(const PointerEvent& e) { (void)e; }
};

} // namespace lp
