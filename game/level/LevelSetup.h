#pragma once
// Setting up and presenting a level: picking the played level's root in a scene that holds several, the
// look-ups of an early level script, level 1's dressing, the orbiting camera shown when a level is done, and
// the objective popup that keeps the objective list open.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class Dropdown;
class MeshRenderer;
} // namespace lp

namespace game {

class GameManager;
class HUD_PopupManager;
class levelmanager;

/// Each level's objects sit under their own inactive root; this switches on the one being played.
class lvl : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> lvls; ///< one root per level, index 0 for level 1
  bool UseMyKey = false;                      ///< play level `key` whatever the saved selection is
  int key = 0;

  static void describe(lp::TypeBuilder<lvl>& t);
  void awake() override;
};

class Level1 : public lp::SceneBehaviour {
public:
  lp::Ref<GameManager> GM;
  lp::Ref<levelmanager> LM;
  lp::Ref<HUD_PopupManager> hudM;

  static void describe(lp::TypeBuilder<Level1>& t);
  void start() override;
};

/// Level 1's dressing: before its first frame each material of `chmats` gets the texture at the same
/// index of `chtexts`.
class lvl1scr : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::MeshRenderer>> chmats;
  std::vector<std::string> chtexts; ///< content paths or built-in sprite names

  static void describe(lp::TypeBuilder<lvl1scr>& t);
  void start() override;
};

class EventCamera : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> StartPoint; ///< optional start pose
  lp::Ref<lp::SceneObject> Target;     ///< orbited and looked at
  lp::Vec3 Offset{0, 0, 0};
  float RotateSpeed = 0; ///< degrees per frame, scaled by the time scale

  static void describe(lp::TypeBuilder<EventCamera>& t);
  void start() override;
  void update() override;
};

class ControlObjectives : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Dropdown> ObjectiveList;
  std::string sp; ///< the sprite given to the list's first item

  static void describe(lp::TypeBuilder<ControlObjectives>& t);
  void start() override;
  void update() override;
  void closeObjectivePopUp();

private:
  void openList();
};

} // namespace game
