#pragma once
// Telling a new player the controls where they look: labels that name the keyboard keys at a desktop and
// the on-screen controls on a touch screen, and a hint that shows for a while once play has started.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {
class Text;
}

namespace game {

/// Shows `keyboardText` in the text label on its own object while the player most likely uses a
/// keyboard and mouse, `touchText` otherwise. Either may hold several lines.
class ControlHint : public lp::SceneBehaviour {
public:
  std::string touchText;
  std::string keyboardText;

  static void describe(lp::TypeBuilder<ControlHint>& t);

  void onEnable() override { show(); }
  void update() override { show(); }

private:
  void show();
};

/// Shows `hint` for `duration` seconds, `delay` seconds after the level's HUD first comes up (the
/// player pressed OK after the description), once per level run.
class HintAfterStart : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> hint;
  float delay = 0.5f;
  float duration = 6.0f;

  static void describe(lp::TypeBuilder<HintAfterStart>& t);

  void start() override;

private:
  lp::TimedRoutine showOnce();
};

} // namespace game
