#pragma once
// One checkpoint of a story chain: a trigger volume that, when the right body enters, stays in or leaves
// it, offers the HUD's action button (or acts at once) and runs its action: an objective task, a
// cutscene, a dialogue, object switches, an animation, a screen fade or a wait. When the action is done it
// activates the next sibling and removes itself; the last checkpoint of a chain stays and can run again.
//
// A chain is a set of sibling objects in story order with only the first active. Each checkpoint tags
// itself "CP" before its first frame, so the guidance arrow points at the current one.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AnimationController;
class Button;
class Collider;
class Text;
} // namespace lp

namespace game {

class HUD_PopupManager;
class LevelManager;

/// One line of a checkpoint dialogue.
struct Dilouges {
  std::string dialoguestrng;
  float dialoguetime = 0;           ///< seconds the line stays up
  lp::Ref<lp::SceneObject> Speaker; ///< shown while the line is up

  static void describe(lp::RecordBuilder<Dilouges>& r);
};

/// One switch of a SetActive checkpoint.
struct SetActiveObjects {
  lp::Ref<lp::SceneObject> gameObject;
  bool state = false;

  static void describe(lp::RecordBuilder<SetActiveObjects>& r);
};

class CheckPointSystem : public lp::SceneBehaviour {
public:
  /// Which body may trigger: the on-foot player ("Player") or the player's vehicle ("PlayerVehicle").
  enum class Trigger { Player, Vehicle };
  enum class TriggerType { Enter, Stay, Exit };
  enum class CheckPoint { Simple, ObjectiveTask, Cutscene, Dialogue, SetActive, animation, fader, waiting };
  enum class ObjectiveTaskType { None, PickORPlace, OnlyAnimation, CallAFunction };

  /// The checkpoint that started last.
  static inline lp::Ref<CheckPointSystem> instance;

  // ---- designer data: every checkpoint ----
  Trigger trigger = Trigger::Player;
  TriggerType triggerType = TriggerType::Enter;
  CheckPoint checkPointType = CheckPoint::Simple;
  bool AutoAction = false; ///< act at once instead of offering the action button
  lp::Ref<lp::SceneObject> playercontrol;
  lp::Ref<lp::SceneObject> playercam;
  bool PostionToCheckpoint = false;
  bool RotationToCheckpoint = false;

  // ---- designer data: ObjectiveTask ----
  std::string ObjectiveName;
  ObjectiveTaskType objectiveTaskType = ObjectiveTaskType::None;
  float ObjectiveCompletionDelay = 0;
  std::string ActionAnimationName;
  float ActionDelay = 0;
  lp::Ref<lp::SceneObject> BeforeActionObject;
  lp::Ref<lp::SceneObject> AfterActionObject;
  std::string ActionParticle; ///< the particle-effect template made by the swap; empty for none

  // ---- designer data: Cutscene ----
  lp::Ref<lp::SceneObject> ingamecutscene;
  int waittime = 0;
  lp::Ref<lp::SceneObject> dropdown;
  lp::Ref<lp::SceneObject> map;

  // ---- designer data: Dialogue ----
  std::vector<Dilouges> dilogues;
  lp::Ref<lp::Text> diolugeopos;
  lp::Ref<lp::SceneObject> dialougeposimage;
  lp::Ref<lp::SceneObject> Tasskbarr;
  bool usetimer = false; ///< false: the level's countdown is switched on after the dialogue

  // ---- designer data: SetActive, animation, waiting ----
  std::vector<SetActiveObjects> Objects;
  std::string animationname;
  int layerno = 0;
  std::string paraname; ///< a bool parameter set before and after the animation; empty for none
  bool val = false;
  int timebeforeanim = 0;
  int timeafteranim = 0;
  float waittimeval = 0;

  // ---- run-time state ----
  lp::Ref<LevelManager> LM;
  lp::Ref<lp::AnimationController> PlayerAnimator; ///< taken from LM when first needed
  lp::Ref<lp::Button> ActionTriggerButton;         ///< the HUD's shared action button
  lp::Ref<lp::Collider> otherTrigger;              ///< the collider that last passed the trigger check

  static void describe(lp::TypeBuilder<CheckPointSystem>& t);

  void start() override;
  void onDisable() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerStay(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

  // ---- the chain ----
  /// Whether `other` may trigger this checkpoint; the wrong body gets a HUD message.
  bool CheckTriggerType(lp::Collider& other);
  /// Acts at once with AutoAction, otherwise offers the action button.
  void Triggered();
  /// Starts the configured action; the click action of the offered button.
  void PerformAction();
  /// Activates the next sibling and removes this checkpoint at the end of the frame; the last one stays.
  void ActivateNextCheckPoint();
  /// Reports the objective and hands over; scheduled by name by the objective tasks.
  void TaskOK();

  // ---- bound to buttons ----
  /// Ends the in-game cutscene at once.
  void sceneskip();
  void changescene();
  void function1();

private:
  [[nodiscard]] HUD_PopupManager* hud() const;
  [[nodiscard]] lp::AnimationController* animator();
  [[nodiscard]] bool offerShowing() const;
  void withdrawOffer();
  void moveOther(bool keepHeight);
  void turnOther();
  void endCutscene();
  void applySwitches();
  void swapObjects();

  lp::TimedRoutine placement();
  lp::TimedRoutine objectiveTask();
  lp::TimedRoutine cutscene();
  lp::TimedRoutine dialogue();
  lp::TimedRoutine animation();
  lp::TimedRoutine fade();
  lp::TimedRoutine waiting();

  lp::RoutineHandle m_cutscene;
};

} // namespace game

template <>
struct lp::EnumNames<game::CheckPointSystem::Trigger> {
  static inline const std::vector<std::string> names{"Player", "Vehicle"};
};
template <>
struct lp::EnumNames<game::CheckPointSystem::TriggerType> {
  static inline const std::vector<std::string> names{"Enter", "Stay", "Exit"};
};
template <>
struct lp::EnumNames<game::CheckPointSystem::CheckPoint> {
  static inline const std::vector<std::string> names{"Simple",    "ObjectiveTask", "Cutscene", "Dialogue",
                                                     "SetActive", "animation",     "fader",    "waiting"};
};
template <>
struct lp::EnumNames<game::CheckPointSystem::ObjectiveTaskType> {
  static inline const std::vector<std::string> names{"None", "PickORPlace", "OnlyAnimation", "CallAFunction"};
};
