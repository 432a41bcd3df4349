/*
 * Finds the fog settings in force and turns a distance into an amount of fog. current returns the
 * first enabled settings, or nullptr when there are none, which callers must handle before asking
 * fogAmount.
 */
#include "platform/graphics/RenderSettings.h"

#include "platform/core/World.h"

namespace lp {

LP_REGISTER(RenderSettings);

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
  t.field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStart", &RenderSettings::fogStart)
      .field("fogEnd", &RenderSettings::fogEnd);
}

RenderSettings* RenderSettings::current(const World& world) {
  if (world.enabledListsSettled()) {
    const auto& all = world.enabledBehaviours<RenderSettings>();
    return all.empty() ? nullptr : all.front();
  }
  for (RenderSettings* s : world.findAllBehaviours<RenderSettings>())
    if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

float RenderSettings::fogAmount(float distance) const {
  if (!fog) return 0;
  // With no room between start and end the fog becomes a hard edge at fogEnd, which also avoids
  // dividing by zero.
  if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
  // From 40 to 160, a point 100 away gets 60 / 120 = 0.5.
  return clamp01((distance - fogStart) / (fogEnd - fogStart));
}

// Listed while enabled, so the renderer and the finders need no scan of the world.
void RenderSettings::onEnable() { world().listWhileEnabled(*this, true); }
void RenderSettings::onDisable() { world().listWhileEnabled(*this, false); }

} // namespace lp
