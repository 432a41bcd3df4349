#pragma once
// The event system: each frame, after input, it lays out the canvases, hit-tests every pointer (each
// touch, and the mouse) against the widgets in reverse draw order and delivers pointer events (see
// PointerEvents.h). A pointer that misses every widget is given to the 3D raycasters, and the same events
// go to the 3D object they hit. It also keeps the canvases, the screen overlays, the focused widget and
// the on-screen keyboard of the world.
//
// A widget takes hits when it is a raycast target, its behaviour is active and enabled, its canvas is
// drawing, no canvas group above it lets hits through, and no mask above it cuts the point away. Hits
// are tested against the layout as it was at the start of the frame, updated again after every event
// that could have changed it.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTree.h"

#include <memory>
#include <vector>

namespace lp {

class Canvas;
class ScreenKeyboard;
class ScreenOverlay;
class SceneBehaviour;

/// The object whose selection ends when another one is selected (an input field losing focus).
class DeselectHandler {
public:
  virtual ~DeselectHandler() = default;
  virtual void onDeselect() = 0;
};

class EventSystem : public WorldSystem {
public:
  explicit EventSystem(World& world);
  ~EventSystem() override;

  /// The world's event system, or nullptr before installUi.
  [[nodiscard]] static EventSystem* of(const World& world);

  // ---- queries for the game ----
  /// True if any pointer (the mouse or a touch) is over a UI widget.
  [[nodiscard]] bool isPointerOverUi() const;
  /// True if that pointer (kMousePointerId or a touch id) is over a UI widget.
  [[nodiscard]] bool isPointerOverUi(int pointerId) const;
  /// The object under a pointer this frame (a widget or a 3D object), or nullptr.
  [[nodiscard]] SceneObject* hoveredObject(int pointerId) const;
  /// The topmost widget that takes hits at a screen point (laying the canvases out first if needed).
  [[nodiscard]] SceneObject* widgetAt(Vec2 screenPixels);

  // ---- 3D pointer events ----
  /// Asks `r` for the 3D object under pointers that miss the UI; the caller keeps it alive until
  /// removeRaycaster. Several raycasters are asked in the order they were added.
  void addRaycaster(PointerRaycaster* r);
  void removeRaycaster(PointerRaycaster* r);

  // ---- focus ----
  [[nodiscard]] SceneObject* selected() const { return m_selected.get(); }
  /// Selects `obj` (or nothing); the previous selection hears onDeselect.
  void setSelected(SceneObject* obj);

  // ---- the on-screen keyboard ----
  /// The keyboard that is open (visible), or nullptr.
  [[nodiscard]] std::shared_ptr<ScreenKeyboard> keyboard() const;

  // ---- registration (canvases and overlays call these when they wake) ----
  /// Registers a canvas; twice is harmless.
  void addCanvas(Canvas& c);
  /// Registers a behaviour that implements ScreenOverlay; others are ignored.
  void addOverlay(SceneBehaviour& overlay);
  /// Live canvases, in the order they woke.
  [[nodiscard]] std::vector<Canvas*> canvases();
  /// Live overlay behaviours, in the order they woke.
  [[nodiscard]] std::vector<const ScreenOverlay*> overlays();
  /// The canvases' last layout, redone when something changed (engine-internal: see UiTree.h).
  [[nodiscard]] WidgetLayout& widgetLayout() { return m_layout; }

  void beginFrame(World& world) override;
  void endFrame(World& world) override;
  void sceneUnloaded(World& world) override;

  /// How far (pixels) a pointer must move before a drag starts, unless the drag handler opts out.
  static constexpr float kDragThreshold = 10.0f;

private:
  friend class ScreenKeyboard;

  struct Pointer {
    int id = kMousePointerId;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool overUi = false;
    bool finished = false; // a lifted finger, forgotten at the next frame
    Ref<SceneObject> hit;
    std::vector<Ref<SceneObject>> hoverChain; // the hovered object and its parents
    Ref<SceneObject> pressTarget;
    Ref<SceneObject> clickTarget;
    Ref<SceneObject> dragTarget;
    PointerRaycaster* pressRaycaster = nullptr; // found what was pressed; cleared when it is removed
  };
  struct Hit {
    SceneObject* object = nullptr;
    bool ui = false;
    PointerRaycaster* raycaster = nullptr; // the one that found a 3D object
  };

  Pointer& pointer(int id);
  void routeKeyboard(World& world);
  void process(Pointer& p, Vec2 position, Vec2 delta, bool press, bool release, bool cancelled);
  void hover(Pointer& p, SceneObject* target);
  void press(Pointer& p);
  void drag(Pointer& p);
  void release(Pointer& p, bool cancelled);
  [[nodiscard]] PointerEvent eventFor(const Pointer& p) const;
  Hit raycast(Vec2 position, const SceneObject* exclude = nullptr);
  void refreshWidgets();

  World& m_world;
  std::vector<Pointer> m_pointers;
  WidgetLayout m_layout;
  std::vector<WidgetEntry> m_widgets;
  bool m_widgetsStale = true;
  std::vector<PointerRaycaster*> m_raycasters;
  std::vector<Ref<Canvas>> m_canvases;
  std::vector<Ref<SceneBehaviour>> m_overlays;
  Ref<SceneObject> m_selected;
  std::shared_ptr<ScreenKeyboard> m_keyboard;
};

} // namespace lp
