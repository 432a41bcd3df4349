/*
 * Picks the lights that matter to a scene and works out how strongly one of them reaches a point.
 * sun and nearest both walk the world through forEachEnabled, which hands them enabled lights
 * only, and they divide those by type: directional lights go to sun, the others to nearest. reach
 * combines the distance falloff with the cone from coneCosines and direction; color and intensity
 * play no part in its result.
 */
#include "platform/graphics/Light.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_REGISTER(Light);

void Light::describe(TypeBuilder<Light>& t) {
  t.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowDistance", &Light::shadowDistance)
      .field("priority", &Light::priority)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle);
}

namespace {

// While a scene is being built the lists are not settled yet and a finder scans instead.
template <class F>
void forEachEnabled(const World& world, F&& f) {
  if (world.enabledListsSettled()) {
    for (Light* l : world.enabledBehaviours<Light>()) f(l);
    return;
  }
  for (Light* l : world.findAllBehaviours<Light>())
    if (l->isActiveAndEnabled()) f(l);
}

} // namespace

Light* Light::sun(const World& world) {
  Light* best = nullptr;
  forEachEnabled(world, [&](Light* l) {
    // The strict > keeps the earlier light when priorities are equal.
    if (l->type == LightType::Directional && (!best || l->priority > best->priority)) best = l;
  });
  return best;
}

std::vector<const Light*> Light::nearest(const World& world, Vec3 point, size_t max, float slack) {
  std::vector<std::pair<float, const Light*>> found;
  forEachEnabled(world, [&](Light* l) {
    if (l->type == LightType::Directional || l->intensity <= 0 || l->range <= 0) return;
    const float d = glm::length(l->object().position() - point);
    // With a range of 10 and a slack of 5, a light 14 away is kept and one exactly 15 away is not.
    if (d < l->range + slack) found.emplace_back(d, l);
  });
  // Stable, so lights at equal distance keep their listed order and the cut at max falls the same
  // way for the same list.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Light*> out;
  for (size_t i = 0; i < found.size() && i < max; ++i) out.push_back(found[i].second);
  return out;
}

Vec3 Light::direction() const { return glm::normalize(object().forward()); }

Vec2 Light::coneCosines() const {
  // The clamp keeps the half angle above zero, so the two cosines differ and reach can divide by
  // their difference. A spotAngle of 40 ends at 20 degrees off the axis and is at full strength
  // within 15.
  const float half = glm::radians(std::clamp(spotAngle, 1.0f, 179.0f) * 0.5f);
  return {std::cos(half), std::cos(half * 0.75f)};
}

float Light::reach(Vec3 point) const {
  if (type == LightType::Directional) return 1;
  if (range <= 0) return 0;
  const Vec3 toPoint = point - object().position();
  const float d = glm::length(toPoint);
  // Falls smoothly to zero at the range: halfway out k is 1 - 0.25 = 0.75, and squared it leaves
  // about 0.56. Beyond the range the clamp holds it at 0.
  const float k = std::clamp(1.0f - (d / range) * (d / range), 0.0f, 1.0f);
  float amount = k * k;
  // At the light's own position there is no direction to measure against the cone, so the cone is
  // skipped.
  if (type == LightType::Spot && d > 1e-6f) {
    const Vec2 cone = coneCosines();
    const float outer = cone.x, inner = cone.y;
    const float t = std::clamp((glm::dot(toPoint / d, direction()) - outer) / (inner - outer), 0.0f, 1.0f);
    amount *= t * t * (3 - 2 * t);
  }
  return amount;
}

// Listed while enabled, so the renderer and the finders need no scan of the world.
void Light::onEnable() { world().listWhileEnabled(*this, true); }
void Light::onDisable() { world().listWhileEnabled(*this, false); }

} // namespace lp
