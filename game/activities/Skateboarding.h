#pragma once
// Skateboarding: walking into the skating zone swaps the walking player for the skater and brings up the
// skating controls. The skaters roll forward on their own; a steering pad moves and turns the board while
// it is held (it reads the touch-input axes "Horizantal", spelled so, and "Vertical"); two buttons turn
// it; ramps make the skater's figure jump; a failure zone stops both skaters and fails the level. Ten
// pick-ups on the way win it.
//
// The pad and the turn buttons act only between their control's touch-down and touch-up: they take the
// pointer events of the control they sit on, or the same two operations bound from another control.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

namespace lp {
class RigidBody;
class Text;
} // namespace lp

namespace game {

/// Swaps the walking player for the skater when anything enters the zone.
class skatecontrollsactivator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player, gm, plskate, skatecontrols, sprint, pausbtn;

  static void describe(lp::TypeBuilder<skatecontrollsactivator>& t);

  void onTriggerEnter(lp::Collider& other) override;
};

/// Held down, a control sets `pressed`; released, it clears it.
class HeldControl : public lp::SceneBehaviour, public lp::PointerDownHandler, public lp::PointerUpHandler {
public:
  bool pressed = false;

  void onPointerDown(const lp::PointerEvent&) override { pressed = true; }
  void onPointerUp(const lp::PointerEvent&) override { pressed = false; }
  void press() { pressed = true; }
  void release() { pressed = false; }

protected:
  template <class T>
  static void describeHeld(lp::TypeBuilder<T>& t) {
    t.field("pressed", &HeldControl::pressed)
        .op("OnPointerDown", &HeldControl::press)
        .op("OnPointerUp", &HeldControl::release);
  }
};

/// The steering pad: moves its object along the pad's direction and turns it towards it.
class skatemove final : public HeldControl {
public:
  float speed = 0;                 ///< metres per second
  lp::Ref<lp::SceneObject> player; ///< kept for the scenes; no role
  float rotationspeed = 0;         ///< degrees per second

  static void describe(lp::TypeBuilder<skatemove>& t);

  void update() override;
};

/// A turn button: turns `player` about its own vertical axis, left or right, at 90 x `speed` degrees per
/// second.
class SkateTurn : public HeldControl {
public:
  lp::Ref<lp::SceneObject> player;
  int speed = 0;

  void update() override;

protected:
  explicit SkateTurn(float direction) : m_direction(direction) {}
  template <class T>
  static void describeTurn(lp::TypeBuilder<T>& t) {
    describeHeld(t);
    t.field("player", &SkateTurn::player).field("speed", &SkateTurn::speed);
  }

private:
  float m_direction;
};

class skateleft final : public SkateTurn {
public:
  skateleft() : SkateTurn(-1) {}
  static void describe(lp::TypeBuilder<skateleft>& t) { describeTurn(t); }
};

class skateright final : public SkateTurn {
public:
  skateright() : SkateTurn(1) {}
  static void describe(lp::TypeBuilder<skateright>& t) { describeTurn(t); }
};

/// The constant forward roll along the skater's own x axis.
class skatecontrols : public lp::SceneBehaviour {
public:
  float moveSpeed = 1;

  static void describe(lp::TypeBuilder<skatecontrols>& t);

  void update() override;
};

/// A ramp: a skater rolling onto it makes the figure jump.
class skatejump : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dummy;

  static void describe(lp::TypeBuilder<skatejump>& t);

  void onTriggerEnter(lp::Collider& other) override;
};

/// The failure zone: a skater rolling in stops both skaters and fails the level, each time.
class skatefail : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm, dummy, dummy2;
  lp::Ref<lp::RigidBody> rb, rb2; ///< kept for the scenes; no role
  lp::Ref<lp::SceneObject> skatplayer, skatplayer2, skatecontrols, skatecontrols2;

  static void describe(lp::TypeBuilder<skatefail>& t);

  void onTriggerEnter(lp::Collider& other) override;
  void stop();
};

/// The pick-ups on the way: ten win the level and stop the skater.
class collectibles : public lp::SceneBehaviour {
public:
  int count = 0;
  lp::Ref<lp::Text> score;
  lp::Ref<lp::SceneObject> skatecontrols; ///< the skating controls panel
  lp::Ref<lp::SceneObject> skatplayer;    ///< carries the skatecontrols behaviour
  lp::Ref<lp::SceneObject> gm;

  static constexpr int kToWin = 10;

  static void describe(lp::TypeBuilder<collectibles>& t);

  void start() override;
  void onTriggerEnter(lp::Collider& other) override;

private:
  void show();
};

} // namespace game
