/*
 * Drives a water cannon from UI buttons and touch, and wins the level after a timed burst of
 * water. The button methods only switch objects on or off or set animation triggers, while
 * cannonmovement slides its object directly from the finger's motion. The classes do not call one
 * another; the scene joins them through the ops and object references registered in each describe.
 * Firing is the one path that reaches the level's outcome.
 */
#include "game/activities/WaterCannon.h"

#include "game/activities/ActivityRefs.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"

namespace game {

using activity::setActive;
using activity::setTrigger;

// ---- cannoncontrols -------------------------------------------------------------------------------------

void cannoncontrols::describe(lp::TypeBuilder<cannoncontrols>& t) {
  t.field("gm", &cannoncontrols::gm)
      .field("vc", &cannoncontrols::vc)
      .field("watercanvas", &cannoncontrols::watercanvas)
      .field("cannoncam", &cannoncontrols::cannoncam)
      .field("canon", &cannoncontrols::canon)
      .op("canoncanvas", &cannoncontrols::canoncanvas)
      .op("left", &cannoncontrols::left)
      .op("right", &cannoncontrols::right);
}

void cannoncontrols::start() {
  // An assigned gm is the one asked for its HUD; the shared instance is used only when gm is
  // unset, and it may be null.
  HUD_PopupManager* hud = gm ? activity::hudOn(*this, gm, "gm") : HUD_PopupManager::Instance.get();
  if (hud) hud->onhideControl();
  setActive(*this, vc, "vc", false);
}

void cannoncontrols::canoncanvas() {
  // The canvas and its camera are switched on together, and no method of this class switches them
  // off again.
  setActive(*this, watercanvas, "watercanvas", true);
  setActive(*this, cannoncam, "cannoncam", true);
}

void cannoncontrols::left() { setTrigger(*this, canon, "canon", "left"); }
void cannoncontrols::right() { setTrigger(*this, canon, "canon", "right"); }

// ---- cannonrotation, canonactivation ----------------------------------------------------------------------

void cannonrotation::describe(lp::TypeBuilder<cannonrotation>& t) {
  t.field("cannon", &cannonrotation::cannon).op("cannonright", &cannonrotation::cannonright);
}

void cannonrotation::cannonright() { setTrigger(*this, cannon, "cannon", "cannonright"); }

void canonactivation::describe(lp::TypeBuilder<canonactivation>& t) {
  t.field("canonactivate", &canonactivation::canonactivate)
      .field("vc", &canonactivation::vc)
      .op("activation", &canonactivation::activation)
      .op("deactivation", &canonactivation::deactivation);
}

// The exact reverse of deactivation: one of the two objects is shown while the other is hidden, so
// a new object added to one method needs its opposite in the other.
void canonactivation::activation() {
  setActive(*this, canonactivate, "canonactivate", true);
  setActive(*this, vc, "vc", false);
}

void canonactivation::deactivation() {
  setActive(*this, canonactivate, "canonactivate", false);
  setActive(*this, vc, "vc", true);
}

// ---- cannonmovement -----------------------------------------------------------------------------------

void cannonmovement::describe(lp::TypeBuilder<cannonmovement>& t) {
  t.field("speed", &cannonmovement::speed);
}

void cannonmovement::update() {
  const lp::TouchInput* input = lp::TouchInput::of(world());
  // The count is tested before touch 0 is asked for. Further fingers are ignored.
  const lp::Touch* touch = input && input->touchCount() > 0 ? input->touch(0) : nullptr;
  if (!touch || touch->phase != lp::TouchPhase::Moved) return;
  lp::Vec3 p = object().localPosition();
  // The delta is already the distance moved since the last frame, so it is not multiplied by frame
  // time. With speed 0.01, a drag of 10 moves the cannon 0.1 along its parent's x axis.
  p.x += touch->delta.x * speed;
  object().setLocalPosition(p);
}

// ---- canonfire ----------------------------------------------------------------------------------------

void canonfire::describe(lp::TypeBuilder<canonfire>& t) {
  t.field("gm", &canonfire::gm)
      .field("water", &canonfire::water)
      .field("fire", &canonfire::fire)
      .field("fire1", &canonfire::fire1)
      .op("fired", &canonfire::fired);
}

void canonfire::fired() {
  // The water shows at once; what it does to the fire follows in the routine.
  setActive(*this, water, "water", true);
  startRoutine(watering());
}

// The waits add up: both fires go out at 3 s, the water stops at 4 s, and success is reported at 6
// s, which leaves the player two seconds to see the result.
lp::TimedRoutine canonfire::watering() {
  co_await lp::wait::seconds(3);
  setActive(*this, fire, "fire", false);
  setActive(*this, fire1, "fire1", false);
  co_await lp::wait::seconds(1);
  setActive(*this, water, "water", false);
  co_await lp::wait::seconds(2);
  activity::reportSuccess(*this, gm);
}

LP_REGISTER(cannoncontrols);
LP_REGISTER(cannonrotation);
LP_REGISTER(canonactivation);
LP_REGISTER(cannonmovement);
LP_REGISTER(canonfire);

} // namespace game
