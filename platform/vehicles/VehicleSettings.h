#pragma once
// The car kit's settings for a scene: the key that gets the driver in and out, whether engines keep
// running when the driver leaves, whether the controls are keyboard controls (which shows key prompts),
// and how the player steers on a phone (on-screen buttons, tilting the device or an on-screen steering
// wheel). A scene holds at most one; without one every car reads the defaults.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {

class VehicleSettings : public SceneBehaviour {
public:
  std::string enterExitKey = "f"; ///< a key name as Input has them
  bool keepEnginesAlive = false;
  bool keyboardControls = false;
  bool tiltSteering = false;
  bool steeringWheel = false;

  static void describe(TypeBuilder<VehicleSettings>& t);

  /// The scene's settings, or a shared default when the scene has none. Cheap: every car asks each step.
  [[nodiscard]] static VehicleSettings& of(const World& world);

  void onEnable() override;
  void onDisable() override;

private:
  static inline Ref<VehicleSettings> s_live; // the enabled settings, at most one per scene
};

} // namespace lp
