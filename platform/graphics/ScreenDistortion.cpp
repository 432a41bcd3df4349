#include "platform/graphics/ScreenDistortion.h"

#include "platform/core/World.h"
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_REGISTER(ScreenDistortion);

void ScreenDistortion::describe(TypeBuilder<ScreenDistortion>& t) {
  t.field("strength", &ScreenDistortion::strength)
      .field("wavesPerSecond", &ScreenDistortion::wavesPerSecond)
      .field("wearsOffAfter", &ScreenDistortion::wearsOffAfter)
      .field("fadeTime", &ScreenDistortion::fadeTime);
}

// Listed while enabled, so a frame without a sway asks nothing more to skip the pass.
void ScreenDistortion::onEnable() {
  m_elapsed = 0;
  world().listWhileEnabled(*this, true);
}

void ScreenDistortion::onDisable() { world().listWhileEnabled(*this, false); }

void ScreenDistortion::update() {
  m_elapsed += world().time().unscaledDeltaTime;
  if (wearsOffAfter > 0 && m_elapsed >= wearsOffAfter) setEnabled(false);
}

float ScreenDistortion::amount() const {
  if (!isActiveAndEnabled()) return 0;
  if (wearsOffAfter <= 0) return strength;
  const float left = wearsOffAfter - m_elapsed;
  if (left <= 0) return 0;
  if (fadeTime <= 0 || left >= fadeTime) return strength;
  return strength * left / fadeTime;
}

Vec2 ScreenDistortion::sourceOf(Vec2 uv) const {
  const float a = amount();
  if (a <= 0) return uv;
  const float phase = m_elapsed * wavesPerSecond * 2 * kPi;
  // Two slow crossing waves, and a slight zoom so the edges never pull in from outside the picture.
  const Vec2 centred = (uv - Vec2(0.5f)) * (1 - 2 * a);
  const Vec2 wave{std::sin(phase + uv.y * 5.0f), std::cos(phase * 0.8f + uv.x * 4.0f)};
  return Vec2(0.5f) + centred + wave * a;
}

const ScreenDistortion* ScreenDistortion::active(const World& world) {
  if (world.enabledListsSettled() && world.enabledBehaviours<ScreenDistortion>().empty()) return nullptr;
  const Camera* camera = Camera::main(world);
  if (!camera) return nullptr;
  const auto* d = camera->object().get<ScreenDistortion>();
  return d && d->amount() > 0 ? d : nullptr;
}

ScreenDistortion* ScreenDistortion::switchOn(World& world) {
  Camera* camera = Camera::main(world);
  if (!camera) return nullptr;
  auto* d = camera->object().get<ScreenDistortion>();
  if (!d) return camera->object().addBehaviour<ScreenDistortion>();
  d->setEnabled(false); // switching on again starts from full strength
  d->setEnabled(true);
  return d;
}

} // namespace lp
