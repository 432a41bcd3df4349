#pragma once
// Scene-wide look: distance fog. One per scene, usually on the object that holds the sun.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {

class World;

class RenderSettings : public SceneBehaviour {
public:
  // Designer fields.
  bool fog = false;
  Color fogColor{0.72f, 0.82f, 0.92f, 1};
  float fogStart = 40.0f; ///< linear fog: clear up to here (world units from the camera)
  float fogEnd = 160.0f;  ///< fully fogged from here

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<RenderSettings>& t);

  /// The settings in force: the first active, enabled one; nullptr means defaults (no fog).
  [[nodiscard]] static RenderSettings* current(const World& world);
  /// How much fog covers a point `distance` away: 0 clear, 1 fully fogged.
  [[nodiscard]] float fogAmount(float distance) const;
};

} // namespace lp
