#pragma once
// Lights. A directional light is the sun: it shines along its object's forward, brings the ambient light
// of the sky and casts the shadow map; the renderer takes one. Point and spot lights light what lies
// within their range from their object's position (a spot only inside its cone, along its forward); the
// renderer takes the few nearest the camera each frame. Headless.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {

class World;

enum class LightType { Directional, Point, Spot };

class Light : public SceneBehaviour {
public:
  // Designer fields.
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  Color ambient{0.42f, 0.47f, 0.56f, 1}; ///< directional: light from the sky that reaches every surface
  bool shadows = true;                   ///< directional only
  float shadowStrength = 0.55f;          ///< 0: shadows are invisible, 1: only ambient light in the shade
  float shadowDistance = 60.0f;          ///< shadows are drawn this far from the camera
  /// Directional: of several enabled suns the highest priority lights the scene (a level's night over the
  /// town's day); ties go to the first listed.
  int priority = 0;
  float range = 10.0f;     ///< point and spot: the light fades to nothing at this distance
  float spotAngle = 40.0f; ///< spot: the full angle of the cone in degrees; its edge is soft

  /// How many point and spot lights one frame lights the scene with.
  static constexpr size_t kMaxLocalLights = 4;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Light>& t);

  /// The sun the scene is lit by: the enabled directional light of highest priority; nullptr when none.
  [[nodiscard]] static Light* sun(const World& world);
  /// The enabled point and spot lights whose range comes within `slack` metres of `point`, nearest first,
  /// at most `max`.
  [[nodiscard]] static std::vector<const Light*> nearest(const World& world, Vec3 point,
                                                         size_t max = kMaxLocalLights, float slack = 0);
  /// The unit direction the light travels in (world space).
  [[nodiscard]] Vec3 direction() const;
  /// A spot's cone as cosines of the angle off its axis: where it ends and where it is at full strength.
  [[nodiscard]] Vec2 coneCosines() const;
  /// How much of the light reaches `point` (0 to 1) by distance and cone alone, without the surface's
  /// facing: the falloff the renderer's shader uses.
  [[nodiscard]] float reach(Vec3 point) const;
};

} // namespace lp

template <>
struct lp::EnumNames<lp::LightType> {
  static inline const std::vector<std::string> names{"Directional", "Point", "Spot"};
};
