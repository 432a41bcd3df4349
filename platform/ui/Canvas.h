#pragma once
// A canvas: the root of a tree of UI objects drawn over the screen.
//
// Disabling the canvas behaviour stops the drawing and hit-testing of everything under it (nested
// canvases included) while its objects stay active and their behaviours keep running; deactivating the
// object stops those behaviours too. Root canvases draw in ascending sort order; inside a canvas later
// siblings draw on top of earlier ones. A nested canvas takes its place in its parent's hierarchy unless
// it overrides sorting, in which case it draws as a canvas of its own sort order.
//
// The canvas scales its reference resolution to the screen: with matchWidthOrHeight 1 (the default) the
// reference height fills the screen height, with 0 the width fills the width, in between the log-average.
// A root canvas covers the screen's safe area (Input::safeAreaInsets), scaled by the whole screen: what is
// anchored to its edges stays clear of a phone's notch and rounded corners.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <utility>

namespace lp {

class Canvas : public SceneBehaviour {
public:
  // Designer fields.
  int sortOrder = 0;
  bool overrideSorting = false; ///< nested canvases only
  bool scaleWithScreenSize = true;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 1;
  float scaleFactor = 1; ///< used when not scaling with the screen size

  static void describe(TypeBuilder<Canvas>& t);

  /// No ancestor carries a canvas.
  [[nodiscard]] bool isRoot() const;
  /// The outermost canvas this one is nested in (itself for a root).
  [[nodiscard]] const Canvas* rootCanvas() const;
  [[nodiscard]] Canvas* rootCanvas() { return const_cast<Canvas*>(std::as_const(*this).rootCanvas()); }
  /// Screen pixels per canvas unit (the root canvas's).
  [[nodiscard]] float scale() const;
  /// The root canvas's size in canvas units: the screen's safe area divided by the scale.
  [[nodiscard]] Vec2 size() const;
  /// Enabled, on an active object, and no ancestor canvas disabled: its widgets draw and take hits.
  [[nodiscard]] bool isDrawing() const;
  /// Puts a root canvas's object over the screen: its centre in the middle of the safe area, y flipped to
  /// layout space.
  void placeOnScreen();

  void awake() override;
};

/// Fades and locks a part of a canvas: alpha multiplies the widgets' colours, interactable false makes
/// the selectables under it non-interactable, blocksRaycasts false lets hits pass through to what lies
/// below. Groups nest by multiplying, unless ignoreParentGroups is set.
class CanvasGroup : public SceneBehaviour {
public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void describe(TypeBuilder<CanvasGroup>& t);

  /// What the groups on `obj` and above it allow.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  /// Combines the live groups on `obj` and its parents.
  [[nodiscard]] static State stateOf(const SceneObject& obj);
};

} // namespace lp
