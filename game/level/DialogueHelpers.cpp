/*
 * Switches scene objects, fires animation triggers and drives one sound in answer to designer
 * events, triggers and pointer input. The components work alone and none calls another; what they
 * share is the two helpers below. Objects to be shown or hidden go through setActive, which passes
 * over an unset reference in silence, while a character, sound or HUD that a step cannot do
 * without is checked with present and logged. Two of them carry on beyond the event: help puts its
 * switches back through a timed routine, and scriptext holds a flag that its update reads.
 */
#include "game/level/DialogueHelpers.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {

// An unset reference is allowed here and logs nothing, so a scene may leave out objects it does
// not have.
void setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

void setTriggerOn(const lp::SceneBehaviour& owner, const lp::Ref<lp::SceneObject>& character,
                  const char* trigger) {
  // The logged field name is fixed: both callers pass a field called dummy. A caller with another
  // field would need its name passed in.
  if (!present(owner, character, "dummy")) return;
  if (auto* animator = character->get<lp::AnimationController>())
    animator->setTrigger(trigger);
  else
    designerError(owner, "dummy has no AnimationController");
}

} // namespace

// ---- INSTRUCTION
// --------------------------------------------------------------------------------------------

void INSTRUCTION::describe(lp::TypeBuilder<INSTRUCTION>& t) {
  t.field("book", &INSTRUCTION::book)
      .op("oninstruct", &INSTRUCTION::oninstruct)
      .op("offinstruct", &INSTRUCTION::offinstruct);
}

void INSTRUCTION::oninstruct() { setActive(book, true); }

void INSTRUCTION::offinstruct() { setActive(book, false); }

// ---- help ----------------------------------------------------------------------------------------------

void help::describe(lp::TypeBuilder<help>& t) {
  t.field("dummy", &help::dummy)
      .field("cutcam", &help::cutcam)
      .field("vcontrols", &help::vcontrols)
      .field("mbcontrols", &help::mbcontrols)
      .field("others", &help::others);
}

void help::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("wife")) return;
  // A missing character or controller is logged, but the camera and control switches below still
  // happen, and so does their return.
  setTriggerOn(*this, dummy, "scare");
  setActive(cutcam, true);
  setActive(mbcontrols, false);
  setActive(vcontrols, false);
  setActive(others, false);
  startRoutine(scare());
}

lp::TimedRoutine help::scare() {
  co_await lp::wait::seconds(2);
  // Mirrors the four switches in onTriggerEnter, so an object added there needs its counterpart
  // here. The earlier state is not remembered: all three control objects end up on.
  setActive(cutcam, false);
  setActive(mbcontrols, true);
  setActive(vcontrols, true);
  setActive(others, true);
}

// ---- talktrigger
// --------------------------------------------------------------------------------------------

void talktrigger::describe(lp::TypeBuilder<talktrigger>& t) { t.field("dummy", &talktrigger::dummy); }

void talktrigger::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) setTriggerOn(*this, dummy, "talk");
}

void talktrigger::onTriggerExit(lp::Collider& other) {
  (void)other;
  setTriggerOn(*this, dummy, "notalk");
}

// ---- typingsound
// --------------------------------------------------------------------------------------------

void typingsound::describe(lp::TypeBuilder<typingsound>& t) {
  t.field("typr", &typingsound::typr)
      .op("typing", &typingsound::typing)
      .op("typingoff", &typingsound::typingoff);
}

void typingsound::typing() {
  if (present(*this, typr, "typr")) typr->play();
}

void typingsound::typingoff() {
  if (present(*this, typr, "typr")) typr->pause();
}

// ---- cutsecengui ----------------------------------------------------------------------------------------

void cutsecengui::describe(lp::TypeBuilder<cutsecengui>& t) { t.field("gm", &cutsecengui::gm); }

void cutsecengui::start() {
  // The HUD component has to sit on gm itself. An unset gm and a gm without the component are
  // logged as different errors.
  if (!present(*this, gm, "gm")) return;
  if (auto* hud = gm->get<HUD_PopupManager>())
    hud->onHideHUD();
  else
    designerError(*this, "gm has no HUD_PopupManager");
}

// ---- skipbutton
// --------------------------------------------------------------------------------------------

void skipbutton::describe(lp::TypeBuilder<skipbutton>& t) {
  t.field("dialogskip", &skipbutton::dialogskip).op("btnskip", &skipbutton::btnskip);
}

void skipbutton::btnskip() { setActive(dialogskip, false); }

// ---- scriptext ------------------------------------------------------------------------------------------

void scriptext::describe(lp::TypeBuilder<scriptext>& t) { t.field("player", &scriptext::player); }

void scriptext::onPointerDown(const lp::PointerEvent& e) {
  (void)e;
  // Only the flag changes here; the movement is left to update, so one press keeps pushing until
  // the release arrives.
  pressed = true;
}

void scriptext::onPointerUp(const lp::PointerEvent& e) {
  (void)e;
  pressed = false;
}

void scriptext::update() {
  // Each update while held moves the player 0.2 units, so ten updates make 2 units towards its own
  // negative x, wherever it is facing. The flag is tested first, so an unset player is logged only
  // once someone presses.
  if (pressed && present(*this, player, "player")) player->translate({-0.2f, 0, 0}, lp::Space::Self);
}

LP_REGISTER(INSTRUCTION);
LP_REGISTER(help);
LP_REGISTER(talktrigger);
LP_REGISTER(typingsound);
LP_REGISTER(cutsecengui);
LP_REGISTER(skipbutton);
LP_REGISTER(scriptext);

} // namespace game
