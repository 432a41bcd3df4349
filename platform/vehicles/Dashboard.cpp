/*
 * Reads the vehicle's speed every frame and writes it to a text and a needle, either of which may
 * be unset; without a vehicle both show zero.
 */
#include "platform/vehicles/Dashboard.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleController.h"

#include <cmath>
#include <string>

namespace lp {

LP_REGISTER(Dashboard);

void Dashboard::describe(TypeBuilder<Dashboard>& t) {
  t.field("vehicle", &Dashboard::vehicle)
      .field("speedText", &Dashboard::speedText)
      .field("needle", &Dashboard::needle)
      .field("fullScaleKmh", &Dashboard::fullScaleKmh)
      .field("zeroAngle", &Dashboard::zeroAngle)
      .field("fullAngle", &Dashboard::fullAngle);
}

void Dashboard::setVehicle(VehicleController* v) { vehicle = v; }

int Dashboard::shownSpeed(float kmh) {
  // Converting NaN or infinity to int is undefined, so they show as 0; 42.9 shows as 42.
  if (!std::isfinite(kmh) || kmh < 0) return 0;
  return static_cast<int>(kmh);
}

void Dashboard::update() {
  const float kmh = vehicle ? vehicle->speedKmh() : 0.0f;
  if (speedText) speedText->text = std::to_string(shownSpeed(kmh)) + " km/h";
  if (needle) {
    // With the defaults 60 km/h is half scale, angle 0.
    const float angle = lerp(zeroAngle, fullAngle, kmh / std::max(1.0f, fullScaleKmh));
    needle->setLocalRotation(angleAxis(angle, kForward));
  }
}

} // namespace lp
