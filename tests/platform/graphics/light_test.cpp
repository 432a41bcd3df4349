// Which lights light a scene: the sun a night can override, and the few point and spot lights near the
// camera with their falloff.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Light.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

Light* lightAt(World& w, const char* name, LightType type, Vec3 pos, float range = 10) {
  SceneObject* o = w.createObject(name);
  o->setPosition(pos);
  Light* l = o->addBehaviour<Light>();
  l->type = type;
  l->range = range;
  return l;
}

} // namespace

TEST(Lights, aLevelsNightOfHigherPriorityOutshinesTheTownsSunWhileItIsOn) {
  World w;
  Light* day = lightAt(w, "Sun", LightType::Directional, {});
  lightAt(w, "Lamp", LightType::Point, {}); // never a sun
  EXPECT_EQ(Light::sun(w), day);
  Light* night = lightAt(w, "Night", LightType::Directional, {});
  EXPECT_EQ(Light::sun(w), day) << "equal priority: the first listed";
  night->priority = 1;
  EXPECT_EQ(Light::sun(w), night);
  night->object().setActive(false);
  EXPECT_EQ(Light::sun(w), day);
}

TEST(Lights, theNearestLocalLightsThatReachAPointComeFirstAndNoMoreThanAsked) {
  World w;
  lightAt(w, "Sun", LightType::Directional, {0, 0, 0});
  Light* a = lightAt(w, "A", LightType::Point, {1, 0, 0});
  Light* b = lightAt(w, "B", LightType::Spot, {3, 0, 0});
  Light* c = lightAt(w, "C", LightType::Point, {6, 0, 0});
  lightAt(w, "TooFar", LightType::Point, {20, 0, 0}, 5);
  Light* off = lightAt(w, "Off", LightType::Point, {0.5f, 0, 0});
  off->setEnabled(false);
  Light* dark = lightAt(w, "Dark", LightType::Point, {0.2f, 0, 0});
  dark->intensity = 0;

  EXPECT_EQ(Light::nearest(w, {0, 0, 0}), (std::vector<const Light*>{a, b, c}));
  EXPECT_EQ(Light::nearest(w, {0, 0, 0}, 2), (std::vector<const Light*>{a, b}));
  EXPECT_EQ(Light::nearest(w, {0, 0, 0}, 4, 20).size(), 4u) << "the slack takes in the far lamp";
}

TEST(Lights, aSpotReachesInsideItsConeAndFadesToNothingAtItsRange) {
  World w;
  Light* spot = lightAt(w, "Torch", LightType::Spot, {0, 2, 0}, 8);
  spot->object().setEulerAngles({90, 0, 0}); // pointing down
  spot->spotAngle = 40;
  struct Case {
    Vec3 point;
    float lo, hi;
  } cases[] = {
      {{0, 0, 0}, 0.85f, 1.0f},    // straight below, near
      {{0, -5.9f, 0}, 0.0f, 0.1f}, // below at the edge of its range
      {{0, -7, 0}, 0.0f, 0.0f},    // beyond it
      {{0.4f, 0, 0}, 0.5f, 1.0f},  // 11 degrees off the axis: in the full cone
      {{1.5f, 0, 0}, 0.0f, 0.0f},  // 37 degrees off: outside the 20-degree half angle
      {{0, 4, 0}, 0.0f, 0.0f},     // behind the torch
  };
  for (const Case& c : cases) {
    const float r = spot->reach(c.point);
    EXPECT_GE(r, c.lo) << c.point.x << " " << c.point.y;
    EXPECT_LE(r, c.hi) << c.point.x << " " << c.point.y;
  }
  spot->type = LightType::Point;
  EXPECT_GT(spot->reach({0, 4, 0}), 0.8f) << "a point light reaches all round";
}
