/*
 * Stamps footprints at a steady interval and has each copy remove itself. start() schedules myf(),
 * which copies the template, places it at the feet and schedules Remove on the copy's
 * TimedRemoval. The trigger callbacks keep `playerin` up to date separately; stamping does not
 * depend on it.
 */
#include "game/player/Footprints.h"

#include "game/audio/AudioManager.h"
#include "game/level/DesignerError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

LP_REGISTER(footstepsinitiate);
LP_REGISTER(TimedRemoval);

void footstepsinitiate::describe(lp::TypeBuilder<footstepsinitiate>& t) {
  t.field("footprint", &footstepsinitiate::footprint)
      .field("feetposition", &footstepsinitiate::feetposition)
      .field("feetrot", &footstepsinitiate::feetrot)
      .field("playerin", &footstepsinitiate::playerin)
      .field("timerIsRunning", &footstepsinitiate::timerIsRunning)
      .field("timeRemaining", &footstepsinitiate::timeRemaining)
      .field("timeText", &footstepsinitiate::timeText)
      .field("Mask", &footstepsinitiate::Mask)
      .field("AM", &footstepsinitiate::AM)
      .field("progresBarr", &footstepsinitiate::progresBarr)
      .field("timeeText", &footstepsinitiate::timeeText)
      .field("collectablePrefabCount", &footstepsinitiate::collectablePrefabCount)
      .field("d", &footstepsinitiate::d)
      .op("myf", &footstepsinitiate::myf);
}

// The call is made by name, so the string must match the op registered in describe(); "Remove"
// below is tied to TimedRemoval in the same way.
void footstepsinitiate::start() { scheduleRepeating("myf", kFirstStep, kStepInterval); }

void footstepsinitiate::myf() {
  if (footprint.empty()) {
    designerError(*this, "footprint names no template");
    return;
  }
  // Checked before the copy is made, so a missing foot object never leaves a footprint lying
  // unplaced.
  if (!present(*this, feetposition, "feetposition") || !present(*this, feetrot, "feetrot")) return;
  lp::SceneObject* copy = world().instantiate(footprint);
  if (!copy) {
    designerError(*this, "footprint template \"" + footprint + "\" could not be made");
    return;
  }
  // Position and rotation come from two separate objects, so a print can be turned without moving
  // the point where it lands.
  copy->setPositionAndRotation(feetposition->position(), feetrot->rotation());
  // A footprint template may carry its own removal; a copy never gets two.
  TimedRemoval* removal = copy->get<TimedRemoval>();
  if (!removal) removal = copy->addBehaviour<TimedRemoval>();
  // Scheduled for a removal the template brought along as well as for one added here, so each
  // placed copy gets the same lifetime.
  removal->scheduleCall("Remove", kFootprintLife);
}

void footstepsinitiate::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) playerin = true;
}

void footstepsinitiate::onTriggerExit(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  playerin = false;
  lp::log("player is Exit");
}

void TimedRemoval::describe(lp::TypeBuilder<TimedRemoval>& t) { t.op("Remove", &TimedRemoval::Remove); }

void TimedRemoval::Remove() { object().destroy(); }

} // namespace game
