/*
 * Switches what a level shows: the HUD and control canvases, the message line, the objective list,
 * the minimap and the screen fader. Showing the controls passes three tests in order: no outcome
 * on screen, no panel holding them, and a player state that says which canvas applies. A show
 * blocked by a panel is remembered in m_showPending and carried out by releaseControls once
 * m_holders has no active entry left. The player state and the outcome are read from the
 * GameManager on the same object. Covering and uncovering the screen do nothing until start has
 * found or made the fader.
 */
#include "game/level/HUD_PopupManager.h"

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerState.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/services/ScreenFader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace game {

// ShowMessage is overloaded, so its entry needs the cast to pick the one-argument form. The name
// HideMessage must keep matching the string that the timed ShowMessage passes to scheduleCall.
void HUD_PopupManager::describe(lp::TypeBuilder<HUD_PopupManager>& t) {
  t.field("controlss", &HUD_PopupManager::controlss)
      .field("HUD", &HUD_PopupManager::HUD)
      .field("VehicleCanvas", &HUD_PopupManager::VehicleCanvas)
      .field("PlayerControls", &HUD_PopupManager::PlayerControls)
      .field("Minimap", &HUD_PopupManager::Minimap)
      .field("TimeText", &HUD_PopupManager::TimeText)
      .field("SpecialMessage", &HUD_PopupManager::SpecialMessage)
      .field("PauseButton", &HUD_PopupManager::PauseButton)
      .field("SitInCar", &HUD_PopupManager::SitInCar)
      .field("GetOutOfCar", &HUD_PopupManager::GetOutOfCar)
      .field("ActionButton", &HUD_PopupManager::ActionButton)
      .field("Equalizar", &HUD_PopupManager::Equalizar)
      .field("coin1", &HUD_PopupManager::coin1)
      .field("PopCanvas", &HUD_PopupManager::PopCanvas)
      .field("PausePopup", &HUD_PopupManager::PausePopup)
      .field("LevelUpPopup", &HUD_PopupManager::LevelUpPopup)
      .field("LevelFailPopup", &HUD_PopupManager::LevelFailPopup)
      .field("FailReason", &HUD_PopupManager::FailReason)
      .field("RateUsPopup", &HUD_PopupManager::RateUsPopup)
      .field("rewardpopup", &HUD_PopupManager::rewardpopup)
      .field("StartOKButton", &HUD_PopupManager::StartOKButton)
      .field("LevelDescptionT", &HUD_PopupManager::LevelDescptionT)
      .field("LD", &HUD_PopupManager::LD)
      .field("faderPrefab", &HUD_PopupManager::faderPrefab)
      .field("ObjectiveList", &HUD_PopupManager::ObjectiveList)
      .field("CutSceneSkip", &HUD_PopupManager::CutSceneSkip)
      .op("onHideHUD", &HUD_PopupManager::onHideHUD)
      .op("onShowHUD", &HUD_PopupManager::onShowHUD)
      .op("onhideControl", &HUD_PopupManager::onhideControl)
      .op("onshowcontrol", &HUD_PopupManager::onshowcontrol)
      .op("ShowMessage", static_cast<void (HUD_PopupManager::*)(std::string)>(&HUD_PopupManager::ShowMessage))
      .op("HideMessage", &HUD_PopupManager::HideMessage);
}

namespace {

template <class T>
void enable(const lp::Ref<T>& behaviour, bool on) {
  if (behaviour) behaviour->setEnabled(on);
}

template <class T>
void activateObject(const lp::Ref<T>& behaviour, bool on) {
  if (behaviour) behaviour->object().setActive(on);
}

void activate(const lp::Ref<lp::SceneObject>& obj, bool on) {
  if (obj) obj->setActive(on);
}

} // namespace

void HUD_PopupManager::start() {
  Instance = this;
  findOrCreateFader();
  uncoverScreen(1);
  onHideHUD();
}

// Tries three sources in turn: a fader already in the world, one made from faderPrefab, then a
// plain one. The last returns a reference, so fader is set whenever this ends.
void HUD_PopupManager::findOrCreateFader() {
  fader = lp::ScreenFader::find(world());
  if (fader) return;
  if (!faderPrefab.empty()) {
    if (lp::SceneObject* made = world().instantiate(faderPrefab))
      fader = made->getInChildren<lp::ScreenFader>();
    if (fader) return;
    designerError(*this, "faderPrefab \"" + faderPrefab + "\" made no screen fader; a plain one is used");
  }
  fader = &lp::ScreenFader::findOrCreate(world());
}

void HUD_PopupManager::coverScreen(float seconds) {
  if (fader) fader->cover(seconds);
}

void HUD_PopupManager::uncoverScreen(float seconds) {
  if (fader) fader->uncover(seconds);
}

int HUD_PopupManager::playerState() const {
  const GameManager* gm = object().get<GameManager>();
  if (!gm || !gm->levelManager) {
    designerError(*this, "no GameManager with a LevelManager on this object; the player's state is unknown");
    return -1;
  }
  return gm->levelManager->PlayerCurrentState;
}

// ---- the five switches -----------------------------------------------------------------------------------

void HUD_PopupManager::onHideHUD() {
  // Disables the canvases only; PauseButton, Equalizar and coin1 keep their active state, which
  // onhideControl is there to change.
  enable(HUD, false);
  enable(VehicleCanvas, false);
  enable(PlayerControls, false);
}

bool HUD_PopupManager::outcomeShowing() const {
  const GameManager* gm = object().get<GameManager>();
  return gm && gm->outcomeShowing();
}

void HUD_PopupManager::holdControls(lp::SceneObject& panel) {
  // A panel already in the list is not added again, so one releaseControls undoes any number of
  // holds by it.
  for (const lp::Ref<lp::SceneObject>& h : m_holders)
    if (h.get() == &panel) return;
  m_holders.emplace_back(panel);
  // A panel opened over another keeps the show the first one put off.
  const bool pending = m_showPending;
  // onhideControl clears m_showPending, since a plain hide cancels a waiting show, so the value is
  // saved and put back around it.
  onhideControl();
  m_showPending = pending;
}

// Drops this panel and any destroyed one from m_holders, then carries out the waiting show if
// nothing else holds. With panels A and B holding and a show pending, releasing B changes nothing
// on screen while A is active; releasing A then calls onshowcontrol.
void HUD_PopupManager::releaseControls(lp::SceneObject& panel) {
  std::erase_if(m_holders, [&](const lp::Ref<lp::SceneObject>& h) { return !h || h.get() == &panel; });
  if (!controlsHeld() && m_showPending) {
    // Cleared first, so a show refused because the outcome is up is dropped rather than kept for
    // later.
    m_showPending = false;
    onshowcontrol();
  }
}

bool HUD_PopupManager::controlsHeld() const {
  // A holder destroyed or hidden through a parent no longer holds anything.
  return std::any_of(m_holders.begin(), m_holders.end(),
                     [](const lp::Ref<lp::SceneObject>& h) { return h && h->activeInHierarchy(); });
}

bool HUD_PopupManager::controlsShown() const {
  if (controlsHeld()) return false;
  const auto up = [](const auto& canvas) {
    return canvas && canvas->enabled() && canvas->object().activeInHierarchy();
  };
  return up(PlayerControls) || up(VehicleCanvas);
}

void HUD_PopupManager::onShowHUD() {
  // A script that ends later than the level (a cutscene's full time after an early win) must not bring
  // the HUD back over the success or failure popup.
  if (outcomeShowing()) return;
  // The HUD canvas comes on even while a panel holds the controls; only the control canvases wait.
  // The later replay goes through onshowcontrol, which does not touch HUD.
  enable(HUD, true);
  if (controlsHeld()) {
    m_showPending = true;
    return;
  }
  const int state = playerState();
  if (state == static_cast<int>(PlayerState::onFoot))
    enable(PlayerControls, true);
  else if (state == static_cast<int>(PlayerState::onRide))
    enable(VehicleCanvas, true);
}

void HUD_PopupManager::onhideControl() {
  // A hide cancels a show that is still waiting; otherwise the next releaseControls would bring
  // the controls back.
  m_showPending = false;
  activateObject(PauseButton, false);
  activateObject(Equalizar, false);
  activateObject(coin1, false);
  enable(PlayerControls, false);
  activate(controlss, false);
  enable(PlayerControls, false);
  enable(VehicleCanvas, false);
  if (lp::Input* input = lp::Input::of(world())) input->setMouseFromTouch(true);
}

void HUD_PopupManager::onshowcontrol() {
  if (outcomeShowing()) return;
  if (controlsHeld()) {
    m_showPending = true;
    return;
  }
  // On foot this brings back the buttons, the joystick and the canvas; in the car only
  // VehicleCanvas is enabled and the buttons stay as they are.
  const int state = playerState();
  if (state == static_cast<int>(PlayerState::onFoot)) {
    activateObject(PauseButton, true);
    activateObject(Equalizar, true);
    activateObject(coin1, true);
    enable(PlayerControls, true);
    enable(PlayerControls, true);
    if (lp::Input* input = lp::Input::of(world())) input->setMouseFromTouch(true);
    activate(controlss, true);
    // Enabling the canvas is not enough if its object was deactivated elsewhere, so the object is
    // activated as well.
    activateObject(PlayerControls, true);
  } else if (state == static_cast<int>(PlayerState::onRide)) {
    enable(VehicleCanvas, true);
  }
}

void HUD_PopupManager::ShowMessage(std::string Message, float time) {
  if (!present(*this, SpecialMessage, "SpecialMessage")) return;
  SpecialMessage->text = std::move(Message);
  SpecialMessage->object().setActive(true);
  // The hide is scheduled by name. With SpecialMessage unset the method has already returned, so
  // nothing is scheduled.
  scheduleCall("HideMessage", time);
}

void HUD_PopupManager::ShowMessage(std::string Message) {
  if (present(*this, SpecialMessage, "SpecialMessage")) SpecialMessage->text = std::move(Message);
}

void HUD_PopupManager::HideMessage() { activateObject(SpecialMessage, false); }

void HUD_PopupManager::setObjectiveList(const std::vector<std::string>& l, int Val) {
  if (!present(*this, ObjectiveList, "ObjectiveList")) return;
  // Old options are cleared first, so a second call replaces the list; Val is applied last because
  // it indexes the new options.
  ObjectiveList->clearOptions();
  ObjectiveList->addOptions(l);
  ObjectiveList->setValue(Val);
}

void HUD_PopupManager::pointMinimapAt(lp::SceneObject& cameraRig) {
  if (!Minimap) return;
  auto* overlay = Minimap->get<lp::MinimapOverlay>();
  if (!overlay) {
    designerError(*this, "Minimap has no minimap overlay");
    return;
  }
  overlay->follow(cameraRig.getInChildren<lp::Camera>(), &cameraRig);
}

LP_REGISTER(HUD_PopupManager);

} // namespace game
