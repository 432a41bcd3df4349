#include "platform/graphics/Light.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace lp {

LP_REGISTER(Light);

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowDistance", &Light::shadowDistance);
}

Light* Light::sun(const World& world) {
  if (world.enabledListsSettled()) {
    const auto& lights = world.enabledBehaviours<Light>();
    return lights.empty() ? nullptr : lights.front();
  }
  for (Light* l : world.findAllBehaviours<Light>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

Vec3 Light::direction() const { return glm::normalize(object().forward()); }

// Listed while enabled, so the renderer and the finders need no scan of the world.
void Light::onEnable() { world().listWhileEnabled(*this, true); }
void Light::onDisable() { world().listWhileEnabled(*this, false); }

} // namespace lp
