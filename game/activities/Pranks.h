#pragma once
// The pranks of the school: a ball the player pushes, a banana peel a pupil slips on, balloons floating
// up, a trap sprung a few seconds in, a toy spider that scares the teacher and a wall the player paints.
//
// The surprising fact: bannafall wins once, while ballroll and ballcol report a success on every banana
// that reaches them (the level accepts the first).

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {
class RigidBody;
}

namespace game {

/// Puts the player into the pushing pose while she stands at the ball.
class ballmove : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> myplayer; ///< carries the AnimationController with the bool "pushball"
  static void describe(lp::TypeBuilder<ballmove>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
};

/// A banana reaching the pupil knocks her over and makes the class laugh; a win.
class ballroll : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> ped;   ///< carries the AnimationController with the trigger "bana"
  lp::Ref<lp::SceneObject> laugh; ///< the laughter, switched on
  static void describe(lp::TypeBuilder<ballroll>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A banana reaching the pupil knocks her over and stops the level's clock; a win.
class ballcol : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> ped;
  static void describe(lp::TypeBuilder<ballcol>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// The first banana reaching the pupil makes her slip, in front of the event camera; a win, once.
class bannafall : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> myPlayer;    ///< carries the AnimationController with the trigger "bana"
  lp::Ref<lp::SceneObject> evcam;       ///< the camera that shows the slip
  lp::Ref<lp::SceneObject> sucesssound; ///< switched on
  bool a = false;                       ///< it has happened

  static void describe(lp::TypeBuilder<bannafall>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A peel that swaps the walking pupil (tagged "b") for the one lying on the floor.
class slip : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> walkingplayer;
  lp::Ref<lp::SceneObject> sliperplayer;
  static void describe(lp::TypeBuilder<slip>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A balloon: pushed along its own up every physics step.
class balon : public lp::SceneBehaviour {
public:
  float thrust = 1;
  static void describe(lp::TypeBuilder<balon>& t);
  void start() override;
  void fixedUpdate() override;

private:
  lp::Ref<lp::RigidBody> m_body;
};

/// A trap that springs 4 s after it is set.
class trap : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> mtrap; ///< the sprung trap
  lp::SoundClip audioclip;        ///< played through the level's AudioManager

  static constexpr float kDelay = 4;

  static void describe(lp::TypeBuilder<trap>& t);
  void start() override;

private:
  lp::TimedRoutine trapactive();
};

/// A toy spider at the teacher's desk: walking in brings up the prank's button and camera; the button
/// scares the teacher, and the prank is won 3 s later.
class spider : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;          ///< unset: the scene's GameManager and HUD
  lp::Ref<lp::SceneObject> birthcanvas; ///< the prank's panel
  lp::Ref<lp::SceneObject> bircam;      ///< the camera on the desk
  lp::Ref<lp::SceneObject> bircam2;     ///< the camera on the teacher
  lp::Ref<lp::SceneObject> playerai;    ///< carries the AnimationController with the trigger "scare"
  lp::Ref<lp::SceneObject> btn;         ///< the button, put away once pressed
  lp::SoundClip audioclip;              ///< the scream, through the level's AudioManager

  static constexpr float kScare = 3;

  static void describe(lp::TypeBuilder<spider>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void vlast();

private:
  lp::TimedRoutine spiderscare();
};

/// The classroom wall the player repaints: walking up shows the three designs; a pick paints it and
/// the HUD comes back a second later.
class kidswallcontrols : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;            ///< unset: the scene's HUD
  lp::Ref<lp::SceneObject> curdecor;      ///< the design picker
  lp::Ref<lp::SceneObject> designcam;     ///< the camera on the wall
  lp::Ref<lp::SceneObject> system;        ///< switched off with the picker
  lp::Ref<lp::SceneObject> bt1, bt2, bt3; ///< the three wall designs

  static constexpr float kExit = 1;

  static void describe(lp::TypeBuilder<kidswallcontrols>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void design1();
  void design2();
  void design3();

private:
  void show(int design);
  lp::TimedRoutine exitcavas();
};

} // namespace game
