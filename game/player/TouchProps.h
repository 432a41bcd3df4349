#pragma once
// Props that spin, expire or switch a touch control: turning objects and icons, a loading spinner,
// objects that remove themselves after a while, a short-lived projectile, and a demonstration panel that
// switches the movement joystick on and off.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class Button;
class Joystick;
class Text;
} // namespace lp

namespace game {

/// Turns about its own up axis by `speed` degrees per second.
class rotate : public lp::SceneBehaviour {
public:
  int speed = 0;

  static void describe(lp::TypeBuilder<rotate>& t);
  void update() override;
};

/// One turn per second about its own up axis.
class rotation : public lp::SceneBehaviour {
public:
  static constexpr float kDegreesPerSecond = 360;

  static void describe(lp::TypeBuilder<rotation>& t);
  void update() override;
};

/// A loading spinner: its rectangle turns about z by `rotateSpeed` degrees per second.
class revolveingg : public lp::SceneBehaviour {
public:
  float rotateSpeed = 200;
  float spinSpeed = 30; ///< kept for the scenes; no role

  static void describe(lp::TypeBuilder<revolveingg>& t);
  void update() override;
};

/// Removes its object `destroytime` seconds after it starts, hidden or not.
class Lookat : public lp::SceneBehaviour {
public:
  int destroytime = 0;
  lp::Ref<lp::SceneObject> head; ///< kept for the scenes; no role

  static void describe(lp::TypeBuilder<Lookat>& t);
  void start() override;
  void expire();
};

/// A projectile: gone `lifeTime` seconds after it starts, or at once when it hits anything.
class Bullet : public lp::SceneBehaviour {
public:
  float lifeTime = 3;

  static void describe(lp::TypeBuilder<Bullet>& t);
  void start() override;
  void onCollisionEnter(const lp::CollisionInfo& c) override;
  void expire();
};

/// A panel that switches the movement joystick: its button toggles `enable`, its label says what the
/// next press does.
class EnablerExample : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Button> Enable;
  lp::Ref<lp::Joystick> Move;
  lp::Ref<lp::Joystick> Look;
  bool enable = true;
  lp::Ref<lp::Text> enableText; ///< found on the button's child "Text" before the first frame

  static void describe(lp::TypeBuilder<EnablerExample>& t);
  void start() override;
  void update() override;
  void but();
};

/// Level 1's waking-up view: before its first frame it switches `cam` off and the drunken sway of the
/// screen on, for the camera that then draws the main view. Without `cam` only the sway comes on.
class cameraefectlvl1 : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> cam;

  static void describe(lp::TypeBuilder<cameraefectlvl1>& t);
  void start() override;
};

} // namespace game
