#pragma once
// Small fixed pieces of screen management that levels attach where they need them: hide a control panel
// for a moment or while an object exists, let the player choose how to steer the car (the game stands
// still while the choice is open), show a message panel at a spot, fail the level at a forbidden spot,
// and force the draw order of an object's materials. Each switches designer-set objects on an event and
// keeps no state of its own.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class Button;
}

namespace game {

class controlsoff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> vcontrols;
  static void describe(lp::TypeBuilder<controlsoff>& t);
  /// Hides `vcontrols` and shows it again 1 s later; each press brings it back 1 s after itself.
  void btncontrols();
  void stoplz() {}
  void nostop() {}

private:
  lp::TimedRoutine showAgain();
};

class switchcontrols : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> btn;
  lp::Ref<lp::SceneObject> controlpopup;
  static void describe(lp::TypeBuilder<switchcontrols>& t);
  void controls();
  void ChangeControl1(); ///< steering by on-screen buttons
  void ChangeControl2(); ///< steering by tilting the device
  void ChangeControl3(); ///< steering by an on-screen steering wheel

private:
  void choose(bool tilt, bool wheel);
};

class vcontroloff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> cont;
  static void describe(lp::TypeBuilder<vcontroloff>& t);
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
};

class controloff : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<controloff>& t);
  void start() override;
  void update() override;
};

/// On a panel that owns the screen while it is shown (a quiz, a sorting board): the player's controls are
/// put away when it shows and stay away, whatever else asks for them, until it is hidden again.
class HoldsControls : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<HoldsControls>& t);
  void onEnable() override;
  void onDisable() override;
};

class offcontroll : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<offcontroll>& t);
  void start() override;
};

class thirdcontrolleersoff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player, controls, controls2, controls3, controls4, joyst, sprint;
  static void describe(lp::TypeBuilder<thirdcontrolleersoff>& t);
  void start() override;
};

class offpanel : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> OFFPANEL;
  static void describe(lp::TypeBuilder<offpanel>& t);
  void panel();
};

class onpanel : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> panelon;
  static void describe(lp::TypeBuilder<onpanel>& t);
  void panel1();
};

class errorshow : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> error;
  static void describe(lp::TypeBuilder<errorshow>& t);
  void erroroff();
};

class btnpopups : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> popup;
  static void describe(lp::TypeBuilder<btnpopups>& t);
  void start() override;
};

class dressmesseage : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dressbtn, messdress, controls, controlpad, drssobj;
  static void describe(lp::TypeBuilder<dressmesseage>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void dressmesage();
};

class alertcap : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  static void describe(lp::TypeBuilder<alertcap>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

class ControlsShift : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Button> SitIn;
  static void describe(lp::TypeBuilder<ControlsShift>& t);
  void ShowButton();
  void HideButton();
};

class SetRenderQueue : public lp::SceneBehaviour {
public:
  int queue = 1;
  std::vector<int> queues;
  static void describe(lp::TypeBuilder<SetRenderQueue>& t);
  void start() override;
};

// Components that scenes carry without behaviour of their own.
class newcontrols : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<newcontrols>& t) { (void)t; }
};
class buttoncontrols : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<buttoncontrols>& t) { (void)t; }
};
class btnmessage : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<btnmessage>& t) { (void)t; }
};
class SettingManager : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<SettingManager>& t) { (void)t; }
};
class CutSceneManager : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<CutSceneManager>& t) { (void)t; }
};
class DialogueManager : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<DialogueManager>& t) { (void)t; }
};

} // namespace game
