#pragma once
// The clerk's desk of the passport office: the application comes up when someone steps up to the
// counter, and the clerk approves or rejects it once. The result stays on screen for a second before the
// level hears of it. Which choice is right is the level's story: it is set by which button is bound to
// pass() and which to failed().

#include "platform/core/SceneBehaviour.h"

namespace game {

class passportapplication : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> passsystem;             ///< the application screen
  lp::Ref<lp::SceneObject> curpass;                ///< the application being reviewed
  lp::Ref<lp::SceneObject> passcam;                ///< the camera that frames the desk
  lp::Ref<lp::SceneObject> accept, reject;         ///< the stamps
  lp::Ref<lp::SceneObject> passaccept, passreject; ///< the result panels
  lp::Ref<lp::SceneObject> button1, button2;       ///< approve and reject
  lp::Ref<lp::SceneObject> gm;                     ///< carries the GameManager and the HUD_PopupManager

  static constexpr float kResultTime = 1;

  static void describe(lp::TypeBuilder<passportapplication>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;

  // ---- buttons ----
  void pass();
  void failed();

private:
  lp::TimedRoutine outcome(bool approved);
  void decide(bool approved);
};

/// Shows an object for 4 seconds from each press; a second press while it shows starts a second timer,
/// and the first one to run out hides it.
class dropdown1 : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dropdown;

  static constexpr float kShowTime = 4;

  static void describe(lp::TypeBuilder<dropdown1>& t);
  lp::TimedRoutine Dropdown();
};

} // namespace game
