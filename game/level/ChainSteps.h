#pragma once
// Steps of a chain without a checkpoint's actions: two plain markers whose ActivateNext is bound by the
// designer, and the teleport, which fades out, sends the player to its target, swaps two environments,
// fades back in and steps on.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace game {

/// Hands over to the next sibling: if the parent has another child, activates its second child and
/// destroys `step`. The checkpoint hand-over without its rotation.
void activateNextStep(lp::SceneObject& step);

class SimpleCheckpoint : public lp::SceneBehaviour {
public:
  int triggerType = 0; ///< designer value; not read

  static void describe(lp::TypeBuilder<SimpleCheckpoint>& t);
  void ActivateNext() { activateNextStep(object()); }
};

class ObjectiveComplete : public lp::SceneBehaviour {
public:
  std::string ObjectiveName; ///< designer value; not read
  int triggerType = 0;       ///< designer value; not read

  static void describe(lp::TypeBuilder<ObjectiveComplete>& t);
  void ActivateNext() { activateNextStep(object()); }
};

class Transponder : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> TargetLocation; ///< where the player is sent, turned as it is
  lp::Ref<lp::SceneObject> OldEnv;
  lp::Ref<lp::SceneObject> NewEnv;

  static void describe(lp::TypeBuilder<Transponder>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void ActivateNext() { activateNextStep(object()); }

private:
  lp::TimedRoutine teleport(lp::Ref<lp::SceneObject> traveller);
  void swapEnvironments();
};

} // namespace game
