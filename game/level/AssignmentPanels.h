#pragma once
// Assignment panels: a spot that opens the assignment panel over the HUD, a panel shown for a few
// seconds at its start, and a task panel that stands in for another element for a moment.

#include "platform/core/SceneBehaviour.h"

namespace game {

class GameManager;

class asiignmentpointtrig : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> signment; ///< the assignment panel
  lp::Ref<lp::SceneObject> gm;       ///< carries HUD_PopupManager
  lp::Ref<lp::SceneObject> nav, task, time;
  lp::Ref<lp::SceneObject> assigncube; ///< the marker in the world, removed when the panel closes

  static void describe(lp::TypeBuilder<asiignmentpointtrig>& t);
  void onTriggerEnter(lp::Collider& other) override;
  /// The panel's close button. The player controls stay hidden.
  void exit();
};

class assignmentend : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> assign; ///< shown for 4 s
  lp::Ref<GameManager> gm;         ///< its object carries the HUD

  static void describe(lp::TypeBuilder<assignmentend>& t);
  void start() override;
  /// Closing the panel early (its own object or `assign` switched off) ends the wait at once, so the
  /// controls come back; switching off the whole level (it has ended) does not.
  void onDisable() override;

private:
  lp::TimedRoutine closeLater();
  void finish();

  bool m_pending = false; // the controls are still to be given back
};

class objtask : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> task, pretask;

  static void describe(lp::TypeBuilder<objtask>& t);
  void taskon();

private:
  lp::TimedRoutine restore();
};

} // namespace game
