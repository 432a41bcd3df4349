#pragma once
// Parking bays: while the car stands in a bay its bar fills and the parking panel replaces the warning;
// above 0.95 the bay is done (a tick on the car, the car held, and for `parkingsystem` the level won).
// `carparking` counts the car's colliders in the bay (all of them in swaps the panels) and every one that
// leaves costs half the bar; `parkingsys2` ignores brushing contact (three steps or fewer). `parkingrod` is
// the barrier arm.
//
// The gains are per physics step, frame time / 10000 or / 100 plus a constant, so a bay fills in a fixed
// number of steps rather than seconds.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class Image;
class RigidBody;
} // namespace lp

namespace game {

/// What every bay is wired to.
class ParkingBay : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> parkcanvas; ///< the parking panel
  lp::Ref<lp::Image> Mask;             ///< the bay's bar
  lp::Ref<lp::RigidBody> rb;           ///< the car
  lp::Ref<lp::SceneObject> car;        ///< carries the tick image
  lp::Ref<lp::SceneObject> warning;    ///< the warning panel

  template <class T>
  static void describeBay(lp::TypeBuilder<T>& t) {
    t.field("parkcanvas", &T::parkcanvas)
        .field("Mask", &T::Mask)
        .field("rb", &T::rb)
        .field("car", &T::car)
        .field("warning", &T::warning);
  }
};

class parkingsystem : public ParkingBay {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the level's GameManager

  static void describe(lp::TypeBuilder<parkingsystem>& t);
  void update() override;
  void onTriggerStay(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void stop();

  [[nodiscard]] bool done() const { return m_done; }

private:
  bool m_done = false;
};

class carparking : public ParkingBay {
public:
  int32_t count = 0;                       ///< no role
  lp::Ref<lp::SceneObject> vc, green, red; ///< no role

  static void describe(lp::TypeBuilder<carparking>& t);
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerStay(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void stop();
};

class parkingsys2 : public ParkingBay {
public:
  int32_t count = 0;           ///< steps of contact since the car last left
  lp::Ref<lp::SceneObject> vc; ///< the driving controls panel

  static void describe(lp::TypeBuilder<parkingsys2>& t);
  void update() override;
  void onTriggerStay(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void stop();
  void nonstop();
};

/// On each of the car's colliders: how many of them are inside a `carparking` bay.
class carprkingtrigger : public lp::SceneBehaviour {
public:
  int32_t triggercount = 0;
  static void describe(lp::TypeBuilder<carprkingtrigger>& t);
};

/// The barrier: up for the car, down when anything leaves.
class parkingrod : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> parkrod; ///< with the triggers "open" and "close"
  static void describe(lp::TypeBuilder<parkingrod>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
};

} // namespace game
