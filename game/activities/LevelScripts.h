#pragma once
// Scripts that belong to one level each.

#include "platform/core/SceneBehaviour.h"

namespace game {

/// Level 6: a spot the player walks into on foot; it wins the level when `go` is set and loses it
/// otherwise (a door the player must not take).
class Lvl6scr : public lp::SceneBehaviour {
public:
  bool go = false;
  lp::Ref<lp::SceneObject> gm; ///< carries the level's GameManager

  static void describe(lp::TypeBuilder<Lvl6scr>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
