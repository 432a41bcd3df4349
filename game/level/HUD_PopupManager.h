#pragma once
// Every on-screen element of a level that the rest of the game switches: the HUD canvases, the popup
// canvas and its popups, the description panel, the countdown, the one-line message, the objective list,
// the cutscene skip button and the screen fader. Two ways of hiding are used on purpose: a disabled
// canvas stops drawing while its objects keep running; a deactivated object stops altogether.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class Button;
class Canvas;
class Dropdown;
class ScreenFader;
class Text;
} // namespace lp

namespace game {

class GameManager;

class HUD_PopupManager : public lp::SceneBehaviour {
public:
  static inline lp::Ref<HUD_PopupManager> Instance;

  // ---- designer data ----
  lp::Ref<lp::SceneObject> controlss; ///< the on-foot movement joystick
  lp::Ref<lp::Canvas> HUD;
  lp::Ref<lp::Canvas> VehicleCanvas;
  lp::Ref<lp::Canvas> PlayerControls;
  lp::Ref<lp::SceneObject> Minimap;
  lp::Ref<lp::Text> TimeText;
  lp::Ref<lp::Text> SpecialMessage;
  lp::Ref<lp::Button> PauseButton;
  lp::Ref<lp::Button> SitInCar;
  lp::Ref<lp::Button> GetOutOfCar;
  lp::Ref<lp::Button> ActionButton;
  lp::Ref<lp::Button> Equalizar;
  lp::Ref<lp::Button> coin1;
  lp::Ref<lp::Canvas> PopCanvas;
  lp::Ref<lp::SceneObject> PausePopup;
  lp::Ref<lp::SceneObject> LevelUpPopup;
  lp::Ref<lp::SceneObject> LevelFailPopup;
  lp::Ref<lp::Text> FailReason; ///< the fail popup's line saying why the level was lost
  lp::Ref<lp::SceneObject> RateUsPopup;
  lp::Ref<lp::SceneObject> rewardpopup;
  lp::Ref<lp::Button> StartOKButton;
  lp::Ref<lp::Text> LevelDescptionT;
  lp::Ref<lp::SceneObject> LD;
  std::string faderPrefab; ///< the screen fader template made when the scene has none
  lp::Ref<lp::Dropdown> ObjectiveList;
  lp::Ref<lp::Button> CutSceneSkip;

  // ---- run-time state ----
  lp::Ref<lp::ScreenFader> fader;

  static void describe(lp::TypeBuilder<HUD_PopupManager>& t);

  void start() override;

  // ---- the five switches ----
  void onHideHUD();
  void onShowHUD();
  void onhideControl();
  void onshowcontrol();
  /// True while the level's outcome is on screen (or about to be); showing the HUD or the controls then
  /// does nothing.
  [[nodiscard]] bool outcomeShowing() const;
  /// A panel that owns the screen while it is shown (a quiz, a sorting board): the controls stay away until
  /// every such panel is hidden, and a show asked for meanwhile happens when the last one closes. Holding
  /// puts the controls away.
  void holdControls(lp::SceneObject& panel);
  void releaseControls(lp::SceneObject& panel);
  [[nodiscard]] bool controlsHeld() const;
  /// True while the player's controls (on foot or in the car) are on screen and no panel holds them.
  [[nodiscard]] bool controlsShown() const;
  /// Shows `Message` and hides it after `time` seconds of scaled time; each call schedules its own hide.
  void ShowMessage(std::string Message, float time);
  /// Only changes the text; whether the line shows is left as it is.
  void ShowMessage(std::string Message);
  void HideMessage();

  /// Fills the objective list with `l` and selects option `Val`.
  void setObjectiveList(const std::vector<std::string>& l, int Val);

  /// Covers or uncovers the screen over `seconds`; without a fader nothing happens.
  void coverScreen(float seconds);
  void uncoverScreen(float seconds);
  /// Points the minimap overlay at a camera rig: the first camera in it, following the rig.
  void pointMinimapAt(lp::SceneObject& cameraRig);

private:
  std::vector<lp::Ref<lp::SceneObject>> m_holders;
  bool m_showPending = false;

  /// The player's state through the GameManager on this object, or -1 when it cannot be read.
  [[nodiscard]] int playerState() const;
  void findOrCreateFader();
};

} // namespace game
