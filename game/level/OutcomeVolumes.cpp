/*
 * Turns trigger entries into a level's outcome by telling them apart by the tag of the object that
 * enters. The finish line and the failure spot act at once on the player's controls and leave the
 * verdict to a timed routine, while the goal, a chaser at the line and a rival at the destination
 * settle it in the same call. Most verdicts go to the GameManager found on `gm`; the race
 * destination calls LevelManager, and the marker uses GameManager::Instance.
 */
#include "game/level/OutcomeVolumes.h"

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace game {

namespace {

/// The player's walking input, switched off at the finish: found by its registered name, so the level
/// code does not depend on the player code.
constexpr const char* kPlayerInput = "PlayerMovement";

// Fetches the component T from the object in a designer field. Null means the field is empty or
// the object has no T, so callers skip their action; `field` is there to name the culprit in the
// report.
template <class T>
T* behaviourOn(const lp::SceneBehaviour& owner, const lp::Ref<lp::SceneObject>& obj, const char* field) {
  if (!present(owner, obj, field)) return nullptr;
  T* b = obj->get<T>();
  if (!b) designerError(owner, std::string(field) + " has no " + lp::typeOf<T>().name);
  return b;
}

} // namespace

// ---- finishline ---------------------------------------------------------------------------------------

void finishline::describe(lp::TypeBuilder<finishline>& t) {
  t.field("player", &finishline::player).field("gm", &finishline::gm).field("sce", &finishline::sce);
}

void finishline::stopPlayerInput() {
  if (!present(*this, player, "player")) return;
  lp::SceneObject* holder = player.get();
  lp::SceneBehaviour* input = holder->behaviourByType(kPlayerInput);
  // The input may sit on the player or on a direct child; the search stops at the first one found
  // and goes no deeper.
  for (size_t i = 0; !input && i < holder->childCount(); ++i)
    input = holder->child(i)->behaviourByType(kPlayerInput);
  if (input)
    input->setEnabled(false);
  else
    designerError(*this, std::string("player has no ") + kPlayerInput + " to switch off");
}

void finishline::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) {
    // The line fires once: with its own box switched off nothing more enters it.
    if (auto* box = object().get<lp::BoxCollider>()) box->setEnabled(false);
    stopPlayerInput();
    startRoutine(finish());
  } else if (other.object().compareTag("enemy")) {
    // A chaser at the line fails the level at once, with no celebration or delay.
    stopPlayerInput();
    if (auto* g = behaviourOn<GameManager>(*this, gm, "gm")) g->onFail();
  }
}

// Success comes 4 seconds after the crossing: 2 of waiting, then 2 with `sce` showing. Without
// `sce` the timing is the same.
lp::TimedRoutine finishline::finish() {
  co_await lp::wait::seconds(2);
  if (sce) sce->setActive(true);
  co_await lp::wait::seconds(2);
  if (auto* g = behaviourOn<GameManager>(*this, gm, "gm")) g->onSuccess();
}

// ---- failtrig ------------------------------------------------------------------------------------------

void failtrig::describe(lp::TypeBuilder<failtrig>& t) {
  t.field("gm", &failtrig::gm).field("cap", &failtrig::cap);
}

// Puts the controls away and shows `cap` at once; the failure itself is declared 3 seconds later
// by fail(), which leaves time to see the scene.
void failtrig::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (auto* h = behaviourOn<HUD_PopupManager>(*this, gm, "gm")) h->onhideControl();
  if (cap) cap->setActive(true);
  startRoutine(fail());
}

lp::TimedRoutine failtrig::fail() {
  co_await lp::wait::seconds(3);
  if (auto* g = behaviourOn<GameManager>(*this, gm, "gm")) g->onFail();
}

// ---- goalcompl ----------------------------------------------------------------------------------------

void goalcompl::describe(lp::TypeBuilder<goalcompl>& t) {
  t.field("gm", &goalcompl::gm).field("rb", &goalcompl::rb);
}

void goalcompl::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("PlayerVehicle")) {
    if (auto* g = behaviourOn<GameManager>(*this, gm, "gm")) g->onSuccess();
    // Only the vehicle branch brakes: the high drag slows the body after the success has been
    // declared. A player on foot wins without it.
    if (present(*this, rb, "rb")) rb->drag = 20;
  } else if (other.object().compareTag("Player")) {
    if (auto* g = behaviourOn<GameManager>(*this, gm, "gm")) g->onSuccess();
  }
}

// ---- RaceDestination ------------------------------------------------------------------------------------

void RaceDestination::describe(lp::TypeBuilder<RaceDestination>& t) { (void)t; }

void RaceDestination::start() {
  if (lp::SceneObject* o = world().findWithTag("LevelManager")) LM = o->get<LevelManager>();
}

void RaceDestination::onTriggerEnter(lp::Collider& other) {
  lp::log(other.object().name());
  // The tag is tested first, so a missing LM matters only when a rival arrives, not for everything
  // that enters.
  if (other.object().compareTag("Rival") && present(*this, LM, "LM")) LM->Failed();
}

// ---- levelcomp ----------------------------------------------------------------------------------------

void levelcomp::describe(lp::TypeBuilder<levelcomp>& t) { (void)t; }

void levelcomp::start() {
  if (present(*this, GameManager::Instance, "GameManager.Instance")) GameManager::Instance->onSuccess();
}

LP_REGISTER(finishline);
LP_REGISTER(failtrig);
LP_REGISTER(goalcompl);
LP_REGISTER(RaceDestination);
LP_REGISTER(levelcomp);

} // namespace game
