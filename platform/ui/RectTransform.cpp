/*
 * Turns anchors, pivot, anchored position and size delta into an object's local position and its
 * rectangle on screen. Sizes are resolved from the parent on demand, up to the root canvas, whose
 * own size takes the place of the layout fields. The setters first adopt any move made through the
 * transform, then change their field and call applyLayout; setAnchoredPosition drops such a move
 * instead. During a LayoutPass, sizes and lookups are cached under the pass number.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace lp {

// The point is inside when it lies on the same side of all four edges; a cross product of 0, on an
// edge, counts as inside. The area test comes first because four coinciding corners make every
// cross product 0, which would accept any point.
bool quadContains(const Quad& q, Vec2 p) {
  float area2 = 0;
  for (size_t i = 0; i < 4; ++i) area2 += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  if (std::fabs(area2) < 1e-6f) return false; // an empty rectangle takes no hits
  bool anyPositive = false, anyNegative = false;
  for (size_t i = 0; i < 4; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    anyPositive |= cross > 0;
    anyNegative |= cross < 0;
  }
  return !(anyPositive && anyNegative);
}

Rect quadBounds(const Quad& q) {
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (const Vec2& v : q) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::m_anchorMin);
  t.field("anchorMax", &RectTransform::m_anchorMax);
  t.field("pivot", &RectTransform::m_pivot);
  t.field("anchoredPosition", &RectTransform::m_anchoredPosition);
  t.field("sizeDelta", &RectTransform::m_sizeDelta);
}

LP_REGISTER(RectTransform);

namespace {

struct ParentRect {
  Vec2 size{0, 0};
  Vec2 pivot{0, 0};
};

Canvas* rootCanvasOn(const SceneObject& obj) {
  Canvas* c = obj.get<Canvas>();
  return c && c->isRoot() ? c : nullptr;
}

ParentRect parentRectOf(const SceneObject& obj) {
  SceneObject* p = obj.parent();
  if (!p) return {};
  // A root canvas is measured from its centre whatever its pivot field says; localRect makes the
  // same choice, and the two must agree or children shift against their canvas.
  if (Canvas* c = rootCanvasOn(*p)) return {c->size(), {0.5f, 0.5f}};
  if (RectTransform* r = p->get<RectTransform>()) return {r->size(), r->pivot()};
  return {};
}

// The layout pass in progress (0: none) and the last one given out.
uint64_t g_layoutPass = 0;
uint64_t g_lastLayoutPass = 0;

} // namespace

RectTransform::LayoutPass::LayoutPass() : m_outer(g_layoutPass == 0) {
  // Numbers start at 1 and are not reused, so a stamp left by an earlier pass, or the initial 0,
  // cannot match. A nested pass keeps the outer number and so shares its cache.
  if (m_outer) g_layoutPass = ++g_lastLayoutPass;
}

RectTransform::LayoutPass::~LayoutPass() {
  if (m_outer) g_layoutPass = 0;
}

Canvas* RectTransform::rootCanvasHere() const {
  // The stamp decides whether the cache is filled, since nullptr is itself a valid cached answer.
  if (g_layoutPass != 0 && m_canvasPass == g_layoutPass) return m_passCanvas;
  Canvas* c = rootCanvasOn(object());
  if (g_layoutPass != 0) {
    m_canvasPass = g_layoutPass;
    m_passCanvas = c;
  }
  return c;
}

void RectTransform::parentRect(Vec2& size, Vec2& pivot) const {
  if (g_layoutPass == 0 || m_parentPass != g_layoutPass) {
    ParentRect pr = parentRectOf(object());
    if (g_layoutPass == 0) {
      size = pr.size;
      pivot = pr.pivot;
      return;
    }
    m_parentPass = g_layoutPass;
    m_passParentSize = pr.size;
    m_passParentPivot = pr.pivot;
  }
  size = m_passParentSize;
  pivot = m_passParentPivot;
}

Vec2 RectTransform::size() const {
  if (g_layoutPass != 0 && m_sizePass == g_layoutPass) return m_passSize;
  Vec2 s;
  if (Canvas* c = rootCanvasHere()) {
    s = c->size();
  } else {
    Vec2 parentSize, parentPivot;
    parentRect(parentSize, parentPivot);
    // With a parent of 800 x 600, anchors (0, 0) to (1, 1) and a size delta of (-20, -20), the
    // size is 780 x 580. With equal anchors the span is zero and the size delta is the size.
    s = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
  }
  if (g_layoutPass != 0) {
    m_sizePass = g_layoutPass;
    m_passSize = s;
  }
  return s;
}

Rect RectTransform::localRect() const {
  Vec2 s = size();
  Vec2 pv = rootCanvasHere() ? Vec2(0.5f) : m_pivot;
  return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Quad RectTransform::screenCorners() const {
  Rect r = localRect();
  const SceneObject& o = object();
  auto at = [&](float x, float y) { return Vec2(o.transformPoint(Vec3(x, y, 0))); };
  // Layout space has y up, so its top edge is y + height.
  return {at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y), at(r.x, r.y)};
}

Vec2 RectTransform::screenToLocal(Vec2 p) const { return Vec2(object().inverseTransformPoint(Vec3(p, 0))); }

Vec2 RectTransform::anchorReference() const {
  Vec2 parentSize, parentPivot;
  parentRect(parentSize, parentPivot);
  Vec2 parentMin = -parentPivot * parentSize;
  Vec2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
  // For a parent of 800 x 600 with a centred pivot, parentMin is (-400, -300); both anchors at (1,
  // 1) then give (400, 300), the top-right corner relative to the parent's pivot.
  return parentMin + parentSize * anchor;
}

Vec2 RectTransform::anchoredPosition() const {
  if (!m_laidOut) return m_anchoredPosition;
  return m_anchoredPosition + Vec2(object().localPosition() - m_written);
}

void RectTransform::adoptTransformMove() {
  Vec3 local = object().localPosition();
  // Before the first layout m_written holds no position of ours, so a difference from it is not a
  // move.
  if (m_laidOut && local != m_written) {
    m_anchoredPosition += Vec2(local - m_written);
    m_written = local;
  }
}

void RectTransform::applyLayout() {
  if (Canvas* c = rootCanvasHere()) {
    c->placeOnScreen();
    return;
  }
  adoptTransformMove();
  SceneObject& o = object();
  Vec3 local(anchorReference() + m_anchoredPosition, o.localPosition().z);
  if (local != o.localPosition()) o.setLocalPosition(local);
  // Read back from the object, because adoptTransformMove compares exactly and would take any
  // difference from the stored position for a move.
  m_written = o.localPosition();
  m_laidOut = true;
}

void RectTransform::awake() { applyLayout(); }

void RectTransform::setAnchorMin(Vec2 a) {
  world().touchUi(); // a new size need not move the object
  adoptTransformMove();
  m_anchorMin = a;
  applyLayout();
}

void RectTransform::setAnchorMax(Vec2 a) {
  world().touchUi();
  adoptTransformMove();
  m_anchorMax = a;
  applyLayout();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  world().touchUi();
  adoptTransformMove();
  m_anchorMin = min;
  m_anchorMax = max;
  applyLayout();
}

void RectTransform::setPivot(Vec2 p) {
  world().touchUi();
  adoptTransformMove();
  m_pivot = p;
  applyLayout();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  world().touchUi();
  m_anchoredPosition = p;
  m_laidOut = false; // the new value replaces any pending transform move
  applyLayout();
}

void RectTransform::setSizeDelta(Vec2 s) {
  world().touchUi();
  adoptTransformMove();
  m_sizeDelta = s;
  applyLayout();
}

void RectTransform::setSize(Vec2 s) {
  ParentRect pr = parentRectOf(object());
  // Uses the inverse of the formula in size(): to be 300 wide across a full 800 span, the delta
  // becomes -500.
  setSizeDelta(s - pr.size * (m_anchorMax - m_anchorMin));
}

} // namespace lp
