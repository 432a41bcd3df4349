#include "platform/ui/Image.h"

#include <cmath>

namespace lp {

void Image::describe(TypeBuilder<Image>& t) {
  describeGraphic(t);
  t.field("sprite", &Image::sprite);
  t.field("type", &Image::imageType);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillAmount", &Image::m_fillAmount);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("preserveAspect", &Image::preserveAspect);
  t.op("SetFillAmount", &Image::setFillAmount);
}

LP_REGISTER(Image);

void Image::setFillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.0f : clamp01(amount); }

// Scene files write the field directly; the same rule holds for what they wrote.
void Image::awake() { setFillAmount(m_fillAmount); }

} // namespace lp
