/*
 * Works out which screen points masks leave visible. A mask's clip is its RectTransform's screen
 * rectangle, read afresh on each call, and the search climbs from an object's parent until a mask
 * rejects the point. Throughout, an empty optional means unclipped, while a rectangle without area
 * means nothing is left.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace lp {

void RectMask::describe(TypeBuilder<RectMask>&) {}

LP_REGISTER(RectMask);

std::optional<Rect> RectMask::clipRect() const {
  if (!isActiveAndEnabled()) return std::nullopt;
  const RectTransform* r = object().get<RectTransform>();
  if (!r) {
    logOnce("ui-mask-no-rect:" + object().path(),
            object().path() + ": RectMask has no RectTransform; it cuts nothing");
    return std::nullopt;
  }
  return r->screenRect();
}

const RectMask* RectMask::hiding(const SceneObject& obj, Vec2 screenPixels) {
  for (const SceneObject* o = obj.parent(); o; o = o->parent()) {
    for (const RectMask* m : o->getAll<RectMask>())
      if (clipHides(m->clipRect(), screenPixels)) return m;
    // Nothing above a root canvas takes part in its layout, so no mask there cuts its widgets.
    if (const Canvas* c = o->get<Canvas>(); c && c->isRoot()) break;
  }
  return nullptr;
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles at x 0 to 10 and 20 to 25 give x0 = 20 and x1 = 10; the width of -10 becomes 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::optional<Rect> narrowClip(const std::optional<Rect>& clip, const Rect& r) {
  return clip ? intersect(*clip, r) : r;
}

bool clipHides(const std::optional<Rect>& clip, Vec2 p) {
  return clip && (clip->width <= 0 || clip->height <= 0 || !clip->contains(p));
}

} // namespace lp
