#pragma once
// Small helpers around dialogue and cutscenes: an instruction page, a character that gets scared or
// talks when someone comes near, a typing sound for animation events, hiding the HUD for a cutscene,
// closing a skip panel, and pushing an object while an on-screen element is held.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

namespace lp {
class AudioSource;
}

namespace game {

class INSTRUCTION : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> book; ///< the instruction page

  static void describe(lp::TypeBuilder<INSTRUCTION>& t);
  void oninstruct();
  void offinstruct();
};

class help : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dummy; ///< a character with an AnimationController
  lp::Ref<lp::SceneObject> cutcam;
  lp::Ref<lp::SceneObject> vcontrols, mbcontrols, others;

  static void describe(lp::TypeBuilder<help>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine scare();
};

class talktrigger : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dummy;

  static void describe(lp::TypeBuilder<talktrigger>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
};

class typingsound : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> typr;

  static void describe(lp::TypeBuilder<typingsound>& t);
  void typing();
  void typingoff();
};

class cutsecengui : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD

  static void describe(lp::TypeBuilder<cutsecengui>& t);
  void start() override;
};

class skipbutton : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dialogskip;

  static void describe(lp::TypeBuilder<skipbutton>& t);
  void btnskip();
};

class scriptext : public lp::SceneBehaviour, public lp::PointerDownHandler, public lp::PointerUpHandler {
public:
  bool pressed = false;
  lp::Ref<lp::SceneObject> player; ///< pushed along its own x axis while held

  static void describe(lp::TypeBuilder<scriptext>& t);
  void update() override;
  void onPointerDown(const lp::PointerEvent& e) override;
  void onPointerUp(const lp::PointerEvent& e) override;
};

} // namespace game
