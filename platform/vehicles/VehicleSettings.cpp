#include "platform/vehicles/VehicleSettings.h"

#include "platform/core/World.h"

namespace lp {

LP_REGISTER(VehicleSettings);

void VehicleSettings::describe(TypeBuilder<VehicleSettings>& t) {
  t.field("enterExitKey", &VehicleSettings::enterExitKey)
      .field("keepEnginesAlive", &VehicleSettings::keepEnginesAlive)
      .field("keyboardControls", &VehicleSettings::keyboardControls)
      .field("tiltSteering", &VehicleSettings::tiltSteering)
      .field("steeringWheel", &VehicleSettings::steeringWheel);
}

void VehicleSettings::onEnable() { s_live = this; }

void VehicleSettings::onDisable() {
  if (s_live.get() == this) s_live = nullptr;
}

VehicleSettings& VehicleSettings::of(const World& world) {
  if (VehicleSettings* s = s_live.get(); s && &s->world() == &world) return *s;
  // Never added to a world: a plain record of the defaults, read where a scene sets nothing.
  static VehicleSettings defaults;
  return defaults;
}

} // namespace lp
