#pragma once
// Turns a music source almost silent while a cutscene object exists.

#include "platform/core/SceneBehaviour.h"

namespace game {

class cutscenemusic : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the music source
  float vl2 = 0;

  static void describe(lp::TypeBuilder<cutscenemusic>& t);

  void awake() override;
};

} // namespace game
