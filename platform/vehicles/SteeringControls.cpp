/*
 * Each frame derives one steering choice from the world's settings and switches the matching
 * objects on and the others off.
 */
#include "platform/vehicles/SteeringControls.h"

#include "platform/core/SceneObject.h"
#include "platform/vehicles/VehicleSettings.h"

namespace lp {

LP_REGISTER(SteeringControls);

void SteeringControls::describe(TypeBuilder<SteeringControls>& t) {
  t.field("buttons", &SteeringControls::buttons)
      .field("wheel", &SteeringControls::wheel)
      .field("tiltHint", &SteeringControls::tiltHint);
}

void SteeringControls::update() {
  const VehicleSettings& settings = VehicleSettings::of(world());
  auto show = [](const Ref<SceneObject>& o, bool on) {
    // Unset references are skipped, and setActive is called only on a change although this runs
    // every frame.
    if (o && o->activeSelf() != on) o->setActive(on);
  };
  // Tilting wins when a scene sets both, as the car reads the tilt first.
  const bool tilt = settings.tiltSteering;
  const bool wheelOn = !tilt && settings.steeringWheel;
  // All buttons share one state, on only when both other choices are off.
  for (const Ref<SceneObject>& b : buttons) show(b, !tilt && !wheelOn);
  show(wheel, wheelOn);
  show(tiltHint, tilt);
}

} // namespace lp
