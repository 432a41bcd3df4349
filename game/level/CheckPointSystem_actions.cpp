// The eight checkpoint actions. Each routine belongs to the checkpoint and ends by handing over; the
// hand-over removes the checkpoint at the end of the frame, which also stops whatever is still running.
#include "game/level/CheckPointSystem.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

void setLabelActive(const lp::Ref<lp::Text>& label, bool active) {
  if (label) label->object().setActive(active);
}

// The reference is taken by value, so the routine's frame keeps its own copy after the caller has
// returned. It is tested again after the wait because the object may be gone by then.
lp::TimedRoutine destroyAfter(lp::Ref<lp::SceneObject> obj, float seconds) {
  co_await lp::wait::seconds(seconds);
  if (obj) obj->destroy();
}

} // namespace

// ---- Simple -----------------------------------------------------------------------------------------------

lp::TimedRoutine CheckPointSystem::placement() {
  // Move first, then turn, each followed by its own 0.1 s pause: both flags hand over after about
  // 0.2 s, one after 0.1 s, and neither at once.
  if (PostionToCheckpoint) {
    lp::log("rotation");
    moveOther(true);
    co_await lp::wait::seconds(0.1f);
  }
  if (RotationToCheckpoint) {
    turnOther();
    co_await lp::wait::seconds(0.1f);
  }
  ActivateNextCheckPoint();
}

// ---- ObjectiveTask ----------------------------------------------------------------------------------------

lp::TimedRoutine CheckPointSystem::objectiveTask() {
  // The marker is the first child; a checkpoint placed without one simply has nothing to remove.
  if (object().childCount() > 0) object().child(0)->destroy();

  // Read once, before the first wait. PickORPlace and OnlyAnimation go on only for a collider
  // tagged Player; None and CallAFunction do not look at it.
  const bool byPlayer = otherTrigger && otherTrigger->object().compareTag("Player");
  switch (objectiveTaskType) {
  case ObjectiveTaskType::None:
    TaskOK();
    co_return;

  case ObjectiveTaskType::PickORPlace:
    if (!byPlayer) co_return;
    lp::log(otherTrigger->object().name());
    // The countdown to TaskOK starts here and runs alongside the steps below. With both flags set
    // and ActionDelay 1, the swap comes about 0.35 + 0.35 + 1 = 1.7 s later, so
    // ObjectiveCompletionDelay has to be longer than that; a shorter one lets the hand-over remove
    // the checkpoint, and this routine with it, before swapObjects runs.
    scheduleCall("TaskOK", ObjectiveCompletionDelay);
    if (PostionToCheckpoint) {
      lp::log("rotation");
      moveOther(false);
      co_await lp::wait::seconds(0.35f);
    }
    if (RotationToCheckpoint) {
      turnOther();
      co_await lp::wait::seconds(0.35f);
    }
    if (lp::AnimationController* a = animator()) a->play(ActionAnimationName, 5);
    co_await lp::wait::seconds(ActionDelay);
    swapObjects();
    co_return;

  case ObjectiveTaskType::OnlyAnimation:
    if (!byPlayer) co_return;
    scheduleCall("TaskOK", ObjectiveCompletionDelay);
    if (PostionToCheckpoint) lp::log("rotation");
    moveOther(false);
    if (RotationToCheckpoint) turnOther();
    if (lp::AnimationController* a = animator()) a->crossFade(ActionAnimationName, 0.1f, 5);
    co_return;

  case ObjectiveTaskType::CallAFunction:
    lp::log("its function");
    function1();
    ActivateNextCheckPoint();
    co_return;
  }
}

// Shows the after object, optionally drops a particle copy at its position with the before
// object's rotation, then hides the before object. A bad particle setup is reported but does not
// stop the swap itself.
void CheckPointSystem::swapObjects() {
  setActive(AfterActionObject, true);
  if (!ActionParticle.empty()) {
    if (!AfterActionObject || !BeforeActionObject) {
      designerError(*this,
                    "ActionParticle needs AfterActionObject (where) and BeforeActionObject (how turned)");
    } else if (lp::SceneObject* copy = world().instantiate(ActionParticle)) {
      copy->setPositionAndRotation(AfterActionObject->position(), BeforeActionObject->rotation());
      // The removal runs on the copy's own emitter, so it still happens after this checkpoint is gone.
      if (auto* emitter = copy->getInChildren<lp::ParticleEmitter>()) {
        emitter->startRoutine(destroyAfter(copy, emitter->duration));
      } else {
        designerError(*this, "ActionParticle \"" + ActionParticle + "\" has no ParticleEmitter");
        copy->destroy();
      }
    }
  }
  setActive(BeforeActionObject, false);
}

// ---- Cutscene ---------------------------------------------------------------------------------------------

lp::TimedRoutine CheckPointSystem::cutscene() {
  if (HUD_PopupManager* h = hud()) h->onhideControl();
  setActive(dropdown, false);
  setActive(map, false);
  // A missing scene does not end the routine: the wait and endCutscene still run, so the controls
  // come back and the chain moves on.
  if (present(*this, ingamecutscene, "ingamecutscene")) ingamecutscene->setActive(true);
  if (LevelManager::instance) setActive(LevelManager::instance->PlayerCamera, false);
  co_await lp::wait::seconds(static_cast<float>(waittime));
  endCutscene();
}

// Counterpart of the set-up in cutscene(): whatever is hidden or shown there has to be put back
// here, or it stays that way for the checkpoints that follow.
void CheckPointSystem::endCutscene() {
  setActive(ingamecutscene, false);
  if (LevelManager::instance) setActive(LevelManager::instance->PlayerCamera, true);
  setActive(dropdown, true);
  setActive(map, true);
  if (HUD_PopupManager* h = hud()) h->onshowcontrol();
  ActivateNextCheckPoint();
}

// ---- Dialogue ---------------------------------------------------------------------------------------------

lp::TimedRoutine CheckPointSystem::dialogue() {
  if (HUD_PopupManager* h = hud()) h->onhideControl();
  setActive(Tasskbarr, false);
  // Checked once here instead of for every line; the result is dropped because each use below
  // tests the label itself. Without a label the speakers and waits still run.
  if (!dilogues.empty()) (void)present(*this, diolugeopos, "diolugeopos");
  for (size_t i = 0; i < dilogues.size(); ++i) {
    const lp::Ref<lp::SceneObject> speaker = dilogues[i].Speaker;
    const float time = dilogues[i].dialoguetime;
    setLabelActive(diolugeopos, false);
    setActive(dialougeposimage, false);
    if (diolugeopos) diolugeopos->text = dilogues[i].dialoguestrng;
    setActive(speaker, true);
    setActive(dialougeposimage, true);
    setLabelActive(diolugeopos, true);
    co_await lp::wait::seconds(time);
    if (diolugeopos) diolugeopos->text.clear();
    setActive(speaker, false);
    setActive(dialougeposimage, false);
  }
  // With usetimer true the level's UseTimer is left as it was, not cleared.
  if (!usetimer && LM) LM->UseTimer = true;
  if (HUD_PopupManager* h = hud()) h->onshowcontrol();
  setActive(Tasskbarr, true);
  ActivateNextCheckPoint();
}

// ---- SetActive --------------------------------------------------------------------------------------------

void CheckPointSystem::applySwitches() {
  // Runs in list order, so an object listed twice, first true then false, ends up off. An unset
  // entry is reported by its index and the rest still apply.
  for (size_t i = 0; i < Objects.size(); ++i) {
    if (Objects[i].gameObject)
      Objects[i].gameObject->setActive(Objects[i].state);
    else
      designerError(*this, "Objects[" + std::to_string(i) + "].gameObject is not set");
  }
  ActivateNextCheckPoint();
  if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

// ---- animation, fader, waiting
// ------------------------------------------------------------------------------

lp::TimedRoutine CheckPointSystem::animation() {
  if (HUD_PopupManager* h = hud()) h->onhideControl();
  co_await lp::wait::seconds(static_cast<float>(timebeforeanim));
  if (lp::AnimationController* a = animator()) {
    if (!paraname.empty()) a->setBool(paraname, val);
    a->crossFade(animationname, 0.1f, layerno);
  }
  // Counted from the start of the 0.1 s cross-fade, not from the end of the clip, so timeafteranim
  // has to cover whatever should be seen before the hand-over.
  co_await lp::wait::seconds(static_cast<float>(timeafteranim));
  if (!paraname.empty() && PlayerAnimator) PlayerAnimator->setBool(paraname, val);
  ActivateNextCheckPoint();
  if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

lp::TimedRoutine CheckPointSystem::fade() {
  if (HUD_PopupManager* h = hud()) h->coverScreen(1);
  co_await lp::wait::seconds(1);
  // The HUD is looked up again, since it may have gone during the wait. The hand-over follows at
  // once and does not wait for the screen to clear.
  if (HUD_PopupManager* h = hud()) h->uncoverScreen(1);
  ActivateNextCheckPoint();
}

lp::TimedRoutine CheckPointSystem::waiting() {
  co_await lp::wait::seconds(waittimeval);
  ActivateNextCheckPoint();
}

} // namespace game
