#pragma once
// Hides the pointer and keeps it locked to the centre of the screen while the level plays.

#include "platform/core/SceneBehaviour.h"

namespace game {

class CursorLockHide : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<CursorLockHide>& t);

  void start() override;
  void update() override;
};

} // namespace game
