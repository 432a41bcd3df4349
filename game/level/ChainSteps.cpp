/*
 * Moves a chain of sibling objects forward one step at a time, with the current step as the
 * parent's first child. The two markers hand over when their op is called. The teleport does so by
 * itself at the end of a routine that covers the screen, moves the player, swaps the environments
 * and uncovers the screen about a second later.
 */
#include "game/level/ChainSteps.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

// With children A, B and C, A activates B and is destroyed, which leaves B first and C as the next
// child(1). The last step has no sibling, so it returns early and stays in the scene.
void activateNextStep(lp::SceneObject& step) {
  lp::SceneObject* parent = step.parent();
  if (!parent || parent->childCount() < 2) return;
  parent->child(1)->setActive(true);
  step.destroy();
}

void SimpleCheckpoint::describe(lp::TypeBuilder<SimpleCheckpoint>& t) {
  t.field("triggerType", &SimpleCheckpoint::triggerType).op("ActivateNext", &SimpleCheckpoint::ActivateNext);
}

void ObjectiveComplete::describe(lp::TypeBuilder<ObjectiveComplete>& t) {
  t.field("ObjectiveName", &ObjectiveComplete::ObjectiveName)
      .field("triggerType", &ObjectiveComplete::triggerType)
      .op("ActivateNext", &ObjectiveComplete::ActivateNext);
}

void Transponder::describe(lp::TypeBuilder<Transponder>& t) {
  t.field("TargetLocation", &Transponder::TargetLocation)
      .field("OldEnv", &Transponder::OldEnv)
      .field("NewEnv", &Transponder::NewEnv)
      .op("ActivateNext", &Transponder::ActivateNext);
}

void Transponder::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) startRoutine(teleport(&other.object()));
}

namespace {

HUD_PopupManager* levelHud(const lp::World& world) {
  lp::SceneObject* gm = world.findWithTag("GameManager");
  return gm ? gm->get<HUD_PopupManager>() : nullptr;
}

} // namespace

void Transponder::swapEnvironments() {
  if (!NewEnv || !OldEnv) {
    designerError(*this, "OldEnv and NewEnv must both be set to swap the environments");
    return;
  }
  // Swaps only when exactly one of the two is on, so going through again swaps back. With both on
  // or both off nothing changes.
  if (!NewEnv->activeSelf() && OldEnv->activeSelf()) {
    NewEnv->setActive(true);
    OldEnv->setActive(false);
  } else if (NewEnv->activeSelf() && !OldEnv->activeSelf()) {
    NewEnv->setActive(false);
    OldEnv->setActive(true);
  }
}

lp::TimedRoutine Transponder::teleport(lp::Ref<lp::SceneObject> traveller) {
  if (HUD_PopupManager* hud = levelHud(world())) hud->coverScreen(1);
  co_await lp::wait::seconds(0.5f);
  // The player may be gone after the wait, so the reference is tested again; the swap and the
  // hand-over go on either way.
  if (traveller && present(*this, TargetLocation, "TargetLocation"))
    traveller->setPositionAndRotation(TargetLocation->position(), TargetLocation->rotation());
  swapEnvironments();
  co_await lp::wait::seconds(0.5f);
  ActivateNext();
  // ActivateNext only queues this object for destruction, and no wait lies between the two calls,
  // so the screen is still uncovered. The HUD is looked up afresh because time has passed since
  // the first call.
  if (HUD_PopupManager* hud = levelHud(world())) hud->uncoverScreen(1);
}

LP_REGISTER(SimpleCheckpoint);
LP_REGISTER(ObjectiveComplete);
LP_REGISTER(Transponder);

} // namespace game
