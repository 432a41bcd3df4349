/*
 * Combines a graphic's own colour with tint and fade at draw time, leaving the stored colour
 * untouched, and looks up the layout it needs.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace lp {

Color Graphic::drawColor() const {
  Color c = color;
  // An inactive or disabled selectable contributes no tint, leaving only the fade.
  if (const Selectable* s = m_tintSource.get(); s && s->isActiveAndEnabled()) c = c * s->tint();
  c.a *= m_fadeAlpha;
  return c;
}

RectTransform* Graphic::rect() const {
  RectTransform* r = object().get<RectTransform>();
  if (!r)
    logOnce("ui-no-rect:" + object().path(),
            object().path() + ": " + type().name + " has no RectTransform; it is not drawn");
  return r;
}

void Graphic::setTintSource(Selectable* source) { m_tintSource = source; }

} // namespace lp
