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

class Canvas;
class CanvasGroup;

/// The widgets of a world's canvases as last laid out, and what that layout read besides the objects it
/// walked: it is laid out again only when the world's UI version, the screen or one of those differs.
class WidgetLayout {
public:
  /// The widgets that draw, bottom first, laid out again first if anything they depend on changed.
  const std::vector<WidgetEntry>& widgets(World& world);
  /// Layouts done so far (for tests and benchmarks).
  [[nodiscard]] uint64_t passes() const { return m_passes; }

  // Designer fields read during the walk, checked again before the layout is reused.
  struct SeenCanvas {
    Canvas* canvas;
    int sortOrder;
    bool overrideSorting;
    Vec2 size; ///< root canvases: whatever the scaler made of the screen
    float scale;
  };
  struct SeenGroup {
    const CanvasGroup* group;
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;
  };

private:
  [[nodiscard]] bool current(World& world);

  std::vector<WidgetEntry> m_widgets;
  bool m_valid = false;
  uint64_t m_uiVersion = 0;
  Vec2 m_screen{0, 0};
  std::vector<SeenCanvas> m_canvases;
  std::vector<SeenGroup> m_groups;
  uint64_t m_passes = 0;
};

/// Lays out every canvas of the world (drawing or not) and lists the widgets that draw, bottom first.
/// Reuses the world's last layout while nothing it depends on has changed.
[[nodiscard]] const std::vector<WidgetEntry>& layOutWidgets(World& world);

} // namespace lp
