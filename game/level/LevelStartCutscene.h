#pragma once
// The establishing shot at the start of a level: the camera glides towards a point, drifts away, swings
// round it or circles it, one simple motion per frame. LevelManager decides when the shot starts and
// ends (it activates and deactivates this camera) and reads IsSkipAble by name for the skip button.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class CutSceneType : int32_t {
  none = 0,
  lerpFwd = 1,
  lerpBwd = 2,
  slerp = 3,
  rotateAround = 4,
  Animated = 5
};

class LevelStartCutscene : public lp::SceneBehaviour {
public:
  CutSceneType cutSceneType = CutSceneType::none;
  lp::Ref<lp::SceneObject> Target;
  float Speed = 1;
  float StopDistance = 0; ///< lerpFwd and slerp stop this close to Target
  bool UsePlayerTarget = false;
  bool UseLookAt = false;
  bool IsSkipAble = false;
  lp::Vec3 offset{0, 0, 0};

  static void describe(lp::TypeBuilder<LevelStartCutscene>& t);

  void start() override;
  void update() override;

private:
  void takePlayerAsTarget();
};

} // namespace game

template <>
struct lp::EnumNames<game::CutSceneType> {
  static inline const std::vector<std::string> names{"none",  "lerpFwd",      "lerpBwd",
                                                     "slerp", "rotateAround", "Animated"};
};
