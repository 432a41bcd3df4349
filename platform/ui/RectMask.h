#pragma once
// A mask that cuts the widgets under an object to that object's rectangle: they draw only inside it and
// take hits only there, so a scrolled list shows and answers only what lies inside its frame. Masks under
// masks cut to the overlap of both. The object's own widgets are not cut by its mask, and the rectangle is
// the box around the object's screen corners, so a turned mask cuts to that box. It needs a RectTransform
// on its object; without one it logs once and cuts nothing.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/RectTransform.h"

#include <optional>

namespace lp {

class RectMask : public SceneBehaviour {
public:
  static void describe(TypeBuilder<RectMask>& t);

  /// The screen rectangle it cuts its descendants to, or nothing while it cuts nothing (disabled, on an
  /// inactive object, or without a RectTransform). Reads the layout as it is now.
  [[nodiscard]] std::optional<Rect> clipRect() const;

  /// The nearest live mask above `obj` (up to its root canvas) that cuts the screen point away, or nullptr.
  [[nodiscard]] static const RectMask* hiding(const SceneObject& obj, Vec2 screenPixels);
};

/// The overlap of two rectangles; zero wide or high where they do not meet.
[[nodiscard]] Rect intersect(const Rect& a, const Rect& b);

/// `clip` narrowed by `r`: `r` itself when there was no clip yet.
[[nodiscard]] std::optional<Rect> narrowClip(const std::optional<Rect>& clip, const Rect& r);

/// True if a clip leaves the screen point out: the point lies outside it, or nothing is left of it.
/// No clip leaves everything in.
[[nodiscard]] bool clipHides(const std::optional<Rect>& clip, Vec2 p);

} // namespace lp
