#pragma once
// The car kit's dashboard: the speedometer of the vehicle it shows, as a number ("42 km/h") and, when
// given, a needle turned from `zeroAngle` at a standstill to `fullAngle` at `fullScaleKmh`.

#include "platform/core/SceneBehaviour.h"

namespace lp {

class Text;
class VehicleController;

class Dashboard : public SceneBehaviour {
public:
  Ref<VehicleController> vehicle;
  Ref<Text> speedText;
  Ref<SceneObject> needle;
  float fullScaleKmh = 120;
  float zeroAngle = 120; ///< degrees about the dial's z axis
  float fullAngle = -120;

  static void describe(TypeBuilder<Dashboard>& t);

  /// Shows `v` from now on.
  void setVehicle(VehicleController* v);
  /// The speed as shown: whole km/h, never rounded up.
  [[nodiscard]] static int shownSpeed(float kmh);

  void update() override;
};

} // namespace lp
