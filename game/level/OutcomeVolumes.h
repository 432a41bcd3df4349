#pragma once
// Trigger volumes that end a level: the finish line (success after a short celebration, or failure when
// a chaser gets there first), a failure spot, a goal, the race destination a rival must not reach first,
// and a marker that wins the level as soon as the designer switches it on.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class RigidBody;
}

namespace game {

class LevelManager;

class finishline : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player; ///< the player, whose walking input is switched off at the line
  lp::Ref<lp::SceneObject> gm;     ///< carries the level's GameManager
  lp::Ref<lp::SceneObject> sce;    ///< the celebration shown before the success

  static void describe(lp::TypeBuilder<finishline>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  void stopPlayerInput();
  lp::TimedRoutine finish();
};

class failtrig : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;  ///< carries GameManager and HUD_PopupManager
  lp::Ref<lp::SceneObject> cap; ///< the failure scene

  static void describe(lp::TypeBuilder<failtrig>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine fail();
};

class goalcompl : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::RigidBody> rb; ///< the vehicle braked on arrival

  static void describe(lp::TypeBuilder<goalcompl>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

class RaceDestination : public lp::SceneBehaviour {
public:
  lp::Ref<LevelManager> LM; ///< found before the first frame

  static void describe(lp::TypeBuilder<RaceDestination>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
};

class levelcomp : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<levelcomp>& t);
  void start() override;
};

} // namespace game
