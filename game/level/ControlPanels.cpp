/*
 * Small behaviours that show, hide or hold back the player's controls and popups, driven by button
 * operations, trigger volumes or an object's own start and update. They switch scene objects
 * directly or ask the shared HUD_PopupManager::Instance to hide or hold the controls, so several
 * of them can act on the same HUD. switchcontrols also writes the world's vehicle settings and
 * stops time until a choice is made. The registrations at the end make the types known by name.
 */
#include "game/level/ControlPanels.h"

#include "game/activities/ActivityRefs.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/VehicleSettings.h"

namespace game {

using activity::setActive;

// ---- controlsoff ---------------------------------------------------------------------------------------

void controlsoff::describe(lp::TypeBuilder<controlsoff>& t) {
  t.field("vcontrols", &controlsoff::vcontrols)
      .op("btncontrols", &controlsoff::btncontrols)
      .op("stoplz", &controlsoff::stoplz)
      .op("nostop", &controlsoff::nostop);
}

void controlsoff::btncontrols() {
  // vcontrols goes off at once and showAgain() puts it back one second later; the wait lives in a
  // routine so that the button call returns immediately.
  setActive(*this, vcontrols, "vcontrols", false);
  startRoutine(showAgain());
}

lp::TimedRoutine controlsoff::showAgain() {
  co_await lp::wait::seconds(1);
  setActive(*this, vcontrols, "vcontrols", true);
}

// ---- switchcontrols -------------------------------------------------------------------------------------

void switchcontrols::describe(lp::TypeBuilder<switchcontrols>& t) {
  t.field("btn", &switchcontrols::btn)
      .field("controlpopup", &switchcontrols::controlpopup)
      .op("controls", &switchcontrols::controls)
      .op("ChangeControl1", &switchcontrols::ChangeControl1)
      .op("ChangeControl2", &switchcontrols::ChangeControl2)
      .op("ChangeControl3", &switchcontrols::ChangeControl3);
}

void switchcontrols::controls() {
  setActive(*this, btn, "btn", false);
  setActive(*this, controlpopup, "controlpopup", true);
  // Time stands still while the popup is open and choose() starts it again, so a new way out of
  // the popup has to go through it. choose() sets 1, not the scale that was in force before.
  world().time().timeScale = 0;
}

// The three choices map to (tilt, wheel): 1 is false, false; 2 is true, false; 3 is false, true.
// Both flags are written every time, so the previous choice is cleared and these buttons never
// turn on both.
void switchcontrols::choose(bool tilt, bool wheel) {
  lp::VehicleSettings& settings = lp::VehicleSettings::of(world());
  settings.tiltSteering = tilt;
  settings.steeringWheel = wheel;
  setActive(*this, controlpopup, "controlpopup", false);
  setActive(*this, btn, "btn", true);
  world().time().timeScale = 1;
}

void switchcontrols::ChangeControl1() { choose(false, false); }
void switchcontrols::ChangeControl2() { choose(true, false); }
void switchcontrols::ChangeControl3() { choose(false, true); }

// ---- vcontroloff, controloff, offcontroll ----------------------------------------------------------------

void vcontroloff::describe(lp::TypeBuilder<vcontroloff>& t) { t.field("cont", &vcontroloff::cont); }

void vcontroloff::update() {
  // Repeated each frame, so the object goes off again if other code switches it on while this
  // behaviour runs.
  if (cont && cont->activeSelf()) cont->setActive(false);
  if (!cont) present(*this, cont, "cont");
}

void vcontroloff::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("PlayerVehicle")) setActive(*this, cont, "cont", false);
}

void controloff::describe(lp::TypeBuilder<controloff>& t) { (void)t; }

void controloff::start() {
  if (present(*this, HUD_PopupManager::Instance, "HUD_PopupManager.Instance"))
    HUD_PopupManager::Instance->onhideControl();
}

void controloff::update() {
  // Asked again each frame, so controls that something else brings back are hidden again;
  // offcontroll asks just once, at its start. A missing HUD is passed over here, as start() has
  // already checked for it.
  if (HUD_PopupManager::Instance) HUD_PopupManager::Instance->onhideControl();
}

void HoldsControls::describe(lp::TypeBuilder<HoldsControls>& t) { (void)t; }

// Holding and releasing both name this object and are tied to enable and disable, so a hold taken
// here lasts until the behaviour is disabled.
void HoldsControls::onEnable() {
  if (!present(*this, HUD_PopupManager::Instance, "HUD_PopupManager.Instance")) return;
  HUD_PopupManager::Instance->holdControls(object());
}

void HoldsControls::onDisable() {
  // No report here: the HUD may already be gone when a level is taken down.
  if (HUD_PopupManager::Instance) HUD_PopupManager::Instance->releaseControls(object());
}

void offcontroll::describe(lp::TypeBuilder<offcontroll>& t) { (void)t; }

void offcontroll::start() {
  if (present(*this, HUD_PopupManager::Instance, "HUD_PopupManager.Instance"))
    HUD_PopupManager::Instance->onhideControl();
}

// ---- thirdcontrolleersoff --------------------------------------------------------------------------------

void thirdcontrolleersoff::describe(lp::TypeBuilder<thirdcontrolleersoff>& t) {
  t.field("player", &thirdcontrolleersoff::player)
      .field("controls", &thirdcontrolleersoff::controls)
      .field("controls2", &thirdcontrolleersoff::controls2)
      .field("controls3", &thirdcontrolleersoff::controls3)
      .field("controls4", &thirdcontrolleersoff::controls4)
      .field("joyst", &thirdcontrolleersoff::joyst)
      .field("sprint", &thirdcontrolleersoff::sprint);
}

void thirdcontrolleersoff::start() {
  setActive(*this, controls, "controls", true);
  setActive(*this, controls2, "controls2", true);
  setActive(*this, controls3, "controls3", true);
  setActive(*this, controls4, "controls4", true);
  setActive(*this, joyst, "joyst", false);
  setActive(*this, sprint, "sprint", false);
  // The switches above are done even without a player; only the part below needs one.
  if (!present(*this, player, "player")) return;
  // The walking character and its camera input, by their registered names: the level code does not
  // depend on the player code.
  for (const char* name : {"PlayerMovement", "PlayerCamera"}) {
    // Looks on the player first, then on its direct children in order, stopping at the first
    // match; deeper descendants are not searched. If the behaviour sits on the second child, i = 0
    // gives null, i = 1 finds it and !b ends the loop. A name that is not found is skipped, and
    // only the behaviour is disabled, not its object.
    lp::SceneBehaviour* b = player->behaviourByType(name);
    for (size_t i = 0; !b && i < player->childCount(); ++i) b = player->child(i)->behaviourByType(name);
    if (b) b->setEnabled(false);
  }
}

// ---- offpanel, onpanel, errorshow, btnpopups --------------------------------------------------------------

void offpanel::describe(lp::TypeBuilder<offpanel>& t) {
  t.field("OFFPANEL", &offpanel::OFFPANEL).op("panel", &offpanel::panel);
}
void offpanel::panel() { setActive(*this, OFFPANEL, "OFFPANEL", false); }

void onpanel::describe(lp::TypeBuilder<onpanel>& t) {
  t.field("panelon", &onpanel::panelon).op("panel1", &onpanel::panel1);
}
void onpanel::panel1() { setActive(*this, panelon, "panelon", true); }

void errorshow::describe(lp::TypeBuilder<errorshow>& t) {
  t.field("error", &errorshow::error).op("erroroff", &errorshow::erroroff);
}
void errorshow::erroroff() { setActive(*this, error, "error", false); }

void btnpopups::describe(lp::TypeBuilder<btnpopups>& t) { t.field("popup", &btnpopups::popup); }
void btnpopups::start() {
  if (auto* anim = activity::on<lp::AnimationController>(*this, popup, "popup", "AnimationController"))
    anim->setTrigger("pop");
}

// ---- dressmesseage, alertcap, ControlsShift ---------------------------------------------------------------

void dressmesseage::describe(lp::TypeBuilder<dressmesseage>& t) {
  t.field("dressbtn", &dressmesseage::dressbtn)
      .field("messdress", &dressmesseage::messdress)
      .field("controls", &dressmesseage::controls)
      .field("controlpad", &dressmesseage::controlpad)
      .field("drssobj", &dressmesseage::drssobj)
      .op("dressmesage", &dressmesseage::dressmesage);
}

// The tag is not tested, so whatever body enters opens the message. dressmesage() undoes these
// four switches and also hides drssobj.
void dressmesseage::onTriggerEnter(lp::Collider&) {
  setActive(*this, dressbtn, "dressbtn", true);
  setActive(*this, messdress, "messdress", true);
  setActive(*this, controls, "controls", false);
  setActive(*this, controlpad, "controlpad", false);
}

void dressmesseage::dressmesage() {
  setActive(*this, dressbtn, "dressbtn", false);
  setActive(*this, messdress, "messdress", false);
  setActive(*this, controlpad, "controlpad", true);
  setActive(*this, controls, "controls", true);
  setActive(*this, drssobj, "drssobj", false);
}

void alertcap::describe(lp::TypeBuilder<alertcap>& t) { t.field("gm", &alertcap::gm); }

void alertcap::onTriggerEnter(lp::Collider& other) {
  // Only a body tagged Player counts as a failure; one tagged PlayerVehicle, for example, passes
  // without effect.
  if (other.object().compareTag("Player")) activity::reportFailure(*this, gm);
}

void ControlsShift::describe(lp::TypeBuilder<ControlsShift>& t) {
  t.field("SitIn", &ControlsShift::SitIn)
      .op("ShowButton", &ControlsShift::ShowButton)
      .op("HideButton", &ControlsShift::HideButton);
}

void ControlsShift::ShowButton() {
  if (present(*this, SitIn, "SitIn")) SitIn->object().setActive(true);
}

void ControlsShift::HideButton() {
  if (present(*this, SitIn, "SitIn")) SitIn->object().setActive(false);
}

// ---- SetRenderQueue ---------------------------------------------------------------------------------------

void SetRenderQueue::describe(lp::TypeBuilder<SetRenderQueue>& t) {
  t.field("queue", &SetRenderQueue::queue).field("queues", &SetRenderQueue::queues);
}

void SetRenderQueue::start() {
  // An object's materials are its mesh renderers, in the order they sit on it.
  const std::vector<lp::MeshRenderer*> materials = object().getAll<lp::MeshRenderer>();
  // Also guards the materials[0] access below. With an empty queues list nothing is written, not
  // even queue.
  if (materials.empty() || queues.empty()) return;
  materials[0]->renderQueue = queue;
  // Paired by index up to the shorter list: three renderers with two queues change the first two
  // and leave the third as it is.
  for (size_t i = 0; i < queues.size() && i < materials.size(); ++i) materials[i]->renderQueue = queues[i];
}

LP_REGISTER(controlsoff);
LP_REGISTER(switchcontrols);
LP_REGISTER(vcontroloff);
LP_REGISTER(controloff);
LP_REGISTER(offcontroll);
LP_REGISTER(thirdcontrolleersoff);
LP_REGISTER(offpanel);
LP_REGISTER(onpanel);
LP_REGISTER(errorshow);
LP_REGISTER(btnpopups);
LP_REGISTER(dressmesseage);
LP_REGISTER(alertcap);
LP_REGISTER(ControlsShift);
LP_REGISTER(SetRenderQueue);
LP_REGISTER(newcontrols);
LP_REGISTER(buttoncontrols);
LP_REGISTER(btnmessage);
LP_REGISTER(HoldsControls);
LP_REGISTER(SettingManager);
LP_REGISTER(CutSceneManager);
LP_REGISTER(DialogueManager);

} // namespace game
