// The checkpoint's set-up, its trigger check and contact events, the action button offer and the
// hand-over to the next checkpoint.
#include "game/level/CheckPointSystem.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

void Dilouges::describe(lp::RecordBuilder<Dilouges>& r) {
  r.field("dialoguestrng", &Dilouges::dialoguestrng)
      .field("dialoguetime", &Dilouges::dialoguetime)
      .field("Speaker", &Dilouges::Speaker);
}

void SetActiveObjects::describe(lp::RecordBuilder<SetActiveObjects>& r) {
  r.field("gameObject", &SetActiveObjects::gameObject).field("state", &SetActiveObjects::state);
}

// The strings repeat the members' spelling, odd ones included. "PerformAction" is also the name
// the action button is bound with, so it has to match kPerformAction.
void CheckPointSystem::describe(lp::TypeBuilder<CheckPointSystem>& t) {
  t.field("trigger", &CheckPointSystem::trigger)
      .field("triggerType", &CheckPointSystem::triggerType)
      .field("checkPointType", &CheckPointSystem::checkPointType)
      .field("AutoAction", &CheckPointSystem::AutoAction)
      .field("playercontrol", &CheckPointSystem::playercontrol)
      .field("playercam", &CheckPointSystem::playercam)
      .field("PostionToCheckpoint", &CheckPointSystem::PostionToCheckpoint)
      .field("RotationToCheckpoint", &CheckPointSystem::RotationToCheckpoint)
      .field("ObjectiveName", &CheckPointSystem::ObjectiveName)
      .field("objectiveTaskType", &CheckPointSystem::objectiveTaskType)
      .field("ObjectiveCompletionDelay", &CheckPointSystem::ObjectiveCompletionDelay)
      .field("ActionAnimationName", &CheckPointSystem::ActionAnimationName)
      .field("ActionDelay", &CheckPointSystem::ActionDelay)
      .field("BeforeActionObject", &CheckPointSystem::BeforeActionObject)
      .field("AfterActionObject", &CheckPointSystem::AfterActionObject)
      .field("ActionParticle", &CheckPointSystem::ActionParticle)
      .field("ingamecutscene", &CheckPointSystem::ingamecutscene)
      .field("waittime", &CheckPointSystem::waittime)
      .field("dropdown", &CheckPointSystem::dropdown)
      .field("map", &CheckPointSystem::map)
      .field("dilogues", &CheckPointSystem::dilogues)
      .field("diolugeopos", &CheckPointSystem::diolugeopos)
      .field("dialougeposimage", &CheckPointSystem::dialougeposimage)
      .field("Tasskbarr", &CheckPointSystem::Tasskbarr)
      .field("usetimer", &CheckPointSystem::usetimer)
      .field("Objects", &CheckPointSystem::Objects)
      .field("animationname", &CheckPointSystem::animationname)
      .field("layerno", &CheckPointSystem::layerno)
      .field("paraname", &CheckPointSystem::paraname)
      .field("val", &CheckPointSystem::val)
      .field("timebeforeanim", &CheckPointSystem::timebeforeanim)
      .field("timeafteranim", &CheckPointSystem::timeafteranim)
      .field("waittimeval", &CheckPointSystem::waittimeval)
      .op("PerformAction", &CheckPointSystem::PerformAction)
      .op("ActivateNextCheckPoint", &CheckPointSystem::ActivateNextCheckPoint)
      .op("TaskOK", &CheckPointSystem::TaskOK)
      .op("Triggered", &CheckPointSystem::Triggered)
      .op("sceneskip", &CheckPointSystem::sceneskip)
      .op("changescene", &CheckPointSystem::changescene)
      .op("function1", &CheckPointSystem::function1);
}

namespace {

// Adding and removing the button's listener both go by this name; with two different strings a
// listener would stay behind.
constexpr const char* kPerformAction = "PerformAction";

void setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

// For the log only. A quarter turn about y reads (0.000000, 90.000000, 0.000000).
std::string eulerText(lp::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

} // namespace

// The checkpoint that started last is the one in `instance`. Without a LevelManager the error is
// reported and the checkpoint carries on: hud() then gives null and its callers skip their
// messages and control changes.
void CheckPointSystem::start() {
  instance = this;
  if (lp::SceneObject* lmObject = world().findWithTag("LevelManager")) LM = lmObject->get<LevelManager>();
  if (!LM) designerError(*this, "no LevelManager on an object tagged \"LevelManager\"");
  if (LM && LM->hudPopupManager) ActionTriggerButton = LM->hudPopupManager->ActionButton;
  object().setTag("CP");
}

// Takes away the listener but leaves the button's visibility alone, as another checkpoint may be
// offering its action on the same button by then.
void CheckPointSystem::onDisable() {
  // A checkpoint that goes away while its offer stands must not leave its action on the shared button.
  if (ActionTriggerButton) ActionTriggerButton->onClick.remove(*this, kPerformAction);
}

HUD_PopupManager* CheckPointSystem::hud() const { return LM ? LM->hudPopupManager.get() : nullptr; }

lp::AnimationController* CheckPointSystem::animator() {
  // LevelManager fetches the player's controller in its first frame, which can come after a checkpoint's
  // start (or after its first contact): so it is taken from there only when an action needs it.
  if (!PlayerAnimator && LM) {
    // The LevelManager's own reference comes first; if it is still empty, the controller is
    // fetched from the player object. The result is kept, so later actions skip the search.
    // Callers have to expect null after the error.
    PlayerAnimator = LM->PlayerAnimator;
    if (!PlayerAnimator && LM->playeraforanim)
      PlayerAnimator = LM->playeraforanim->get<lp::AnimationController>();
  }
  if (!PlayerAnimator)
    designerError(*this, "the player has no AnimationController (LevelManager.playeraforanim)");
  return PlayerAnimator.get();
}

// ---- trigger check and contact events ---------------------------------------------------------------------

bool CheckPointSystem::CheckTriggerType(lp::Collider& other) {
  // Does more than answer yes or no. A match is remembered in otherTrigger, which turnOther and
  // moveOther use later, so it has to run before any action that moves the visitor. A player at a
  // vehicle checkpoint, or a vehicle at a player checkpoint, gets a hint on the HUD; other bodies
  // are ignored without one.
  const bool player = other.object().compareTag("Player");
  const bool vehicle = other.object().compareTag("PlayerVehicle");
  if ((trigger == Trigger::Player && player) || (trigger == Trigger::Vehicle && vehicle)) {
    otherTrigger = &other;
    return true;
  }
  HUD_PopupManager* h = hud();
  if (trigger == Trigger::Player && vehicle) {
    if (h) h->ShowMessage("you need to be out of your vehicle", 2);
  } else if (trigger == Trigger::Vehicle && player) {
    if (h) h->ShowMessage("you need to be in the vehicle", 2);
  }
  return false;
}

void CheckPointSystem::onTriggerEnter(lp::Collider& other) {
  lp::log("In Trigger Enter " + other.object().name());
  if (triggerType == TriggerType::Enter && CheckTriggerType(other)) {
    lp::log("In Trigger Enter with right player " + other.object().name());
    Triggered();
  }
}

void CheckPointSystem::onTriggerStay(lp::Collider& other) {
  if (triggerType == TriggerType::Stay) (void)CheckTriggerType(other);
}

// Leaving means two things. For an Exit checkpoint it is the trigger itself; for an Enter
// checkpoint it takes back an offer that was not accepted and returns the controls that
// Triggered() put away. The type is tested first in both branches, so CheckTriggerType runs at
// most once and its hint is not shown twice.
void CheckPointSystem::onTriggerExit(lp::Collider& other) {
  lp::log("trig");
  if (triggerType == TriggerType::Exit && CheckTriggerType(other)) {
    lp::log("triging");
    Triggered();
  } else if (triggerType == TriggerType::Enter && CheckTriggerType(other) && offerShowing()) {
    withdrawOffer();
    if (HUD_PopupManager* h = hud()) h->onshowcontrol();
    lp::log("controls");
  }
}

// ---- the action button offer ------------------------------------------------------------------------------

bool CheckPointSystem::offerShowing() const {
  // The button is shared by the checkpoints, so this tells that an offer stands, not which
  // checkpoint made it.
  return ActionTriggerButton && ActionTriggerButton->object().activeSelf();
}

void CheckPointSystem::withdrawOffer() {
  if (!ActionTriggerButton) return;
  ActionTriggerButton->onClick.remove(*this, kPerformAction);
  ActionTriggerButton->object().setActive(false);
}

// With AutoAction the action runs within the contact event and no button appears. Otherwise the
// button is offered, the controls go away and playercam is switched off until PerformAction()
// turns it on again.
void CheckPointSystem::Triggered() {
  if (AutoAction) {
    PerformAction();
    return;
  }
  if (present(*this, ActionTriggerButton, "the HUD's ActionButton"))
    ActionTriggerButton->object().setActive(true);
  if (HUD_PopupManager* h = hud()) h->onhideControl();
  setActive(playercontrol, true);
  setActive(playercam, false);
  // One action per offer: a player who walks out and back in, or an earlier checkpoint that used the same
  // button, must not leave a second action that runs with this one.
  if (ActionTriggerButton) {
    ActionTriggerButton->onClick.remove(*this, kPerformAction);
    ActionTriggerButton->onClick.add(*this, kPerformAction);
  }
}

// Both ways lead here, the button's click and AutoAction. The button is cleared before the action
// starts, so a second click cannot start the same action again while its routine runs.
void CheckPointSystem::PerformAction() {
  if (ActionTriggerButton) {
    ActionTriggerButton->onClick.remove(*this, kPerformAction);
    ActionTriggerButton->object().setActive(false);
  }
  setActive(playercontrol, true);
  setActive(playercam, true);
  // The actions run as routines over several frames, except SetActive, which is applied at once. A
  // type without a case here does nothing after the clean-up above.
  switch (checkPointType) {
  case CheckPoint::Simple:
    startRoutine(placement());
    break;
  case CheckPoint::ObjectiveTask:
    startRoutine(objectiveTask());
    break;
  case CheckPoint::Cutscene:
    // The handle is kept because sceneskip() has to stop this routine; the other actions cannot be
    // skipped that way.
    m_cutscene = startRoutine(cutscene());
    break;
  case CheckPoint::Dialogue:
    startRoutine(dialogue());
    break;
  case CheckPoint::SetActive:
    applySwitches();
    break;
  case CheckPoint::animation:
    startRoutine(animation());
    break;
  case CheckPoint::fader:
    startRoutine(fade());
    break;
  case CheckPoint::waiting:
    startRoutine(waiting());
    break;
  }
}

// ---- hand-over
// ----------------------------------------------------------------------------------------------

void CheckPointSystem::turnOther() {
  // Nothing has matched the trigger yet, or the visitor is gone. This happens when an action is
  // started by a bound button and not by contact.
  if (!otherTrigger) return;
  lp::SceneObject& other = otherTrigger->object();
  other.setRotation(object().rotation());
  lp::log("rotated " + eulerText(other.eulerAngles()) + " " + eulerText(object().eulerAngles()));
}

void CheckPointSystem::moveOther(bool keepHeight) {
  if (!otherTrigger) return;
  lp::SceneObject& other = otherTrigger->object();
  lp::Vec3 to = object().position();
  // Keeps the visitor at its own height: a player at y = 1.2 sent to a checkpoint at (5, 0, 3)
  // lands at (5, 1.2, 3).
  if (keepHeight) to.y = other.position().y;
  other.setPosition(to);
}

// Relies on this checkpoint being the parent's first child, so that child(1) is the next one;
// destroying the finished checkpoint keeps that true for the next hand-over. The last checkpoint
// returns before the turn, so it neither rotates the visitor nor goes away.
void CheckPointSystem::ActivateNextCheckPoint() {
  lp::SceneObject* parent = object().parent();
  if (!parent || parent->childCount() < 2) return;
  if (RotationToCheckpoint) turnOther();
  parent->child(1)->setActive(true);
  object().destroy();
}

// The objective is reported before the next checkpoint wakes, so that one starts with the level
// already updated. A missing LevelManager does not hold up the chain. hud() can still be used
// after the hand-over, because the destruction waits until the end of the frame.
void CheckPointSystem::TaskOK() {
  if (present(*this, LM, "LM")) LM->TaskCompleted(ObjectiveName);
  ActivateNextCheckPoint();
  if (HUD_PopupManager* h = hud()) h->onshowcontrol();
}

// ---- bound to buttons
// -----------------------------------------------------------------------------------------

void CheckPointSystem::sceneskip() {
  // The last checkpoint of a chain is not removed by its hand-over, so its running cutscene must be
  // stopped here or it would end a second time.
  stopRoutine(m_cutscene);
  endCutscene();
}

// The orientation is set before the load is requested, so portrait is already chosen when the map
// scene comes up.
void CheckPointSystem::changescene() {
  world().time().orientation = lp::ScreenOrientation::Portrait;
  world().loadScene("select_map");
}

// Goes through the HUD's own Instance and not through hud(), so it also works when this checkpoint
// found no LevelManager.
void CheckPointSystem::function1() {
  lp::log("it's my function");
  if (HUD_PopupManager::Instance) HUD_PopupManager::Instance->onhideControl();
}

LP_REGISTER(CheckPointSystem);

} // namespace game
