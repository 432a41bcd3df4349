#pragma once
// The layout of a UI object: where its rectangle sits inside its parent's rectangle.
//
// Layout space is in canvas units with y growing upwards: anchors (0, 0) are the parent's bottom-left
// corner and (1, 1) its top-right corner, and a positive anchored y moves the rectangle up. The anchored
// position is where the pivot sits relative to the anchor point (the point between the anchors chosen by
// the pivot). The object's own transform carries rotation and scale, and its local position is written
// from the layout, so an object's world position is its pivot in screen pixels (origin top left, y down)
// and the pointer position can be written to it directly: a move made through the transform is taken
// into the anchored position at the next layout.
//
// A parent without a RectTransform (and not a canvas) counts as an empty rectangle at its origin.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <array>
#include <cstdint>

namespace lp {

/// An axis-aligned rectangle; on screen, x and y are its top-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  [[nodiscard]] Vec2 center() const { return {x + width / 2, y + height / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A rectangle's corners on screen, clockwise as seen: top left, top right, bottom right, bottom left.
using Quad = std::array<Vec2, 4>;

/// True if `p` lies inside the convex quad (either winding).
[[nodiscard]] bool quadContains(const Quad& q, Vec2 p);
/// The axis-aligned bounds of a quad.
[[nodiscard]] Rect quadBounds(const Quad& q);

class Canvas;

class RectTransform : public SceneBehaviour {
public:
  static void describe(TypeBuilder<RectTransform>& t);

  // ---- layout fields (each setter lays the object out at once) ----
  [[nodiscard]] Vec2 anchorMin() const { return m_anchorMin; }
  [[nodiscard]] Vec2 anchorMax() const { return m_anchorMax; }
  [[nodiscard]] Vec2 pivot() const { return m_pivot; }
  /// Includes any move made through the transform since the last layout.
  [[nodiscard]] Vec2 anchoredPosition() const;
  [[nodiscard]] Vec2 sizeDelta() const { return m_sizeDelta; }
  void setAnchorMin(Vec2 a);
  void setAnchorMax(Vec2 a);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 p);
  void setAnchoredPosition(Vec2 p);
  void setSizeDelta(Vec2 s);
  /// Sets the size along the anchors' span to `size` (sizeDelta becomes size minus the span).
  void setSize(Vec2 size);

  // ---- resolved rectangle ----
  /// Width and height in this object's own units (before its scale).
  [[nodiscard]] Vec2 size() const;
  /// The rectangle in the object's local layout space: x, y is its bottom-left corner relative to the pivot.
  [[nodiscard]] Rect localRect() const;
  /// The corners on screen, in pixels.
  [[nodiscard]] Quad screenCorners() const;
  [[nodiscard]] Rect screenRect() const { return quadBounds(screenCorners()); }
  [[nodiscard]] bool containsScreenPoint(Vec2 p) const { return quadContains(screenCorners(), p); }
  /// A screen point in this object's local layout space (relative to its pivot, y up).
  [[nodiscard]] Vec2 screenToLocal(Vec2 screenPixels) const;

  /// Writes the layout into the object's local position, first taking in any move made through the
  /// transform since the last layout. The event system calls it every frame; setters call it at once.
  void applyLayout();

  void awake() override;

  /// While one is alive, no rect's size changes (a layout pass of every canvas): each rect's size is
  /// worked out once, not again for every child and corner below it. Nests.
  class LayoutPass {
  public:
    LayoutPass();
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

  private:
    bool m_outer;
  };

private:
  [[nodiscard]] Vec2 anchorReference() const;
  /// The root canvas on this object, or nullptr; and the size and pivot of the rect it is laid out in.
  /// Within a layout pass each is looked up once.
  [[nodiscard]] Canvas* rootCanvasHere() const;
  void parentRect(Vec2& size, Vec2& pivot) const;
  void adoptTransformMove();

  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec2 m_anchoredPosition{0, 0};
  Vec2 m_sizeDelta{100, 100};
  Vec3 m_written{0, 0, 0};
  bool m_laidOut = false;
  mutable uint64_t m_sizePass = 0; // the layout pass m_passSize was worked out in
  mutable Vec2 m_passSize{0, 0};
  mutable uint64_t m_canvasPass = 0;
  mutable Canvas* m_passCanvas = nullptr;
  mutable uint64_t m_parentPass = 0;
  mutable Vec2 m_passParentSize{0, 0}, m_passParentPivot{0, 0};
};

} // namespace lp
