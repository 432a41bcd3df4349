#pragma once
// The walk over a world's canvases shared by the event system and the draw list. Engine-internal.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <optional>
#include <vector>

namespace lp {

class Graphic;
class World;

/// A widget that draws this frame, in draw order.
struct WidgetEntry {
  Graphic* graphic = nullptr;
  Quad corners{};
  float alpha = 1;            ///< canvas-group alpha
  bool blocksRaycasts = true; ///< no canvas group above lets hits through
  int sortOrder = 0;
  std::optional<Rect> clip; ///< screen pixels the masks above it cut it to; none: uncut
};

/// Lays out every canvas of the world (drawing or not) and lists the widgets that draw, bottom first.
[[nodiscard]] std::vector<WidgetEntry> layOutWidgets(World& world);

} // namespace lp
