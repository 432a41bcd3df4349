#pragma once
// The boot scene's hand-over and the main menu's buttons.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace game {

/// The boot scene: opens the main menu before its first frame.
class abc : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<abc>& t);

  void start() override;
};

/// The main menu's buttons: play, the store pages, the reward advertisements and quitting.
class menu : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> exitpopup; ///< the quit confirmation

  static void describe(lp::TypeBuilder<menu>& t);

  /// A level left through its pause popup comes back here at time scale 0; the menu runs at normal speed.
  void start() override;

  // ---- buttons ----
  void play();
  void rateus();
  void moregames();
  /// Shows an advertisement, then the quit confirmation.
  void exit();
  void exityes();
  /// Hides the quit confirmation a second later.
  void exitno();
  void givereward();
  /// Asks for the coins stored under "reward" (50 while nothing stored any).
  void givereward2x();

private:
  lp::TimedRoutine hideExitPopup();
};

} // namespace game
