#pragma once
// The fire engine's water cannon: once the fire engine stands at the fire, its set-up takes the driving
// controls away, a button brings up the cannon's panel and camera, buttons swing the cannon left and
// right, a finger dragged across the screen slides the aim sideways, and the fire button sprays water:
// three seconds of water put the fire out, and two seconds after the water stops the level is won.

#include "platform/core/SceneBehaviour.h"

namespace game {

class cannoncontrols : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;          ///< carries the level's HUD_PopupManager
  lp::Ref<lp::SceneObject> vc;          ///< the vehicle controls, put away at set-up
  lp::Ref<lp::SceneObject> watercanvas; ///< the cannon's panel
  lp::Ref<lp::SceneObject> cannoncam;
  lp::Ref<lp::SceneObject> canon; ///< carries the AnimationController with the triggers "left" and "right"

  static void describe(lp::TypeBuilder<cannoncontrols>& t);
  void start() override;
  void canoncanvas();
  void left();
  void right();
};

class cannonrotation : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> cannon;
  static void describe(lp::TypeBuilder<cannonrotation>& t);
  void cannonright();
};

class canonactivation : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> canonactivate;
  lp::Ref<lp::SceneObject> vc;
  static void describe(lp::TypeBuilder<canonactivation>& t);
  void activation();
  void deactivation();
};

/// Slides its object sideways (its local x) by the first touch's horizontal movement.
class cannonmovement : public lp::SceneBehaviour {
public:
  float speed = 0.01f; ///< scene units per pixel
  static void describe(lp::TypeBuilder<cannonmovement>& t);
  void update() override;
};

class canonfire : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> water;
  lp::Ref<lp::SceneObject> fire;
  lp::Ref<lp::SceneObject> fire1;
  static void describe(lp::TypeBuilder<canonfire>& t);
  void fired();

private:
  lp::TimedRoutine watering();
};

} // namespace game
