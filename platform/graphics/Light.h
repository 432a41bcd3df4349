#pragma once
// The sun: a directional light shining along its object's forward, with the ambient light of the sky and
// a shadow map. Headless; the renderer reads the first active one.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {

class World;

class Light : public SceneBehaviour {
public:
  // Designer fields.
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  Color ambient{0.42f, 0.47f, 0.56f, 1}; ///< light from the sky that reaches every surface
  bool shadows = true;
  float shadowStrength = 0.55f; ///< 0: shadows are invisible, 1: only ambient light in the shade
  float shadowDistance = 60.0f; ///< shadows are drawn this far from the camera

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Light>& t);

  /// The light the scene is lit by: the first active, enabled one; nullptr when the scene has none.
  [[nodiscard]] static Light* sun(const World& world);
  /// The unit direction the light travels in (world space).
  [[nodiscard]] Vec3 direction() const;
};

} // namespace lp
