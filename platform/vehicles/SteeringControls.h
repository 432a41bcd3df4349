#pragma once
// The car dashboard's steering controls as the kit settings choose them: the steering buttons, the
// on-screen steering wheel, or a hint to tilt the device. It sits on an object that stays active while
// the driving controls show, and shows the one the settings name every frame, so a choice made anywhere
// takes effect at once.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {

class SteeringControls : public SceneBehaviour {
public:
  std::vector<Ref<SceneObject>> buttons; ///< shown when neither tilting nor the wheel steers
  Ref<SceneObject> wheel;                ///< shown while the steering wheel steers
  Ref<SceneObject> tiltHint;             ///< shown while tilting steers (may be left unset)

  static void describe(TypeBuilder<SteeringControls>& t);
  void update() override;
};

} // namespace lp
