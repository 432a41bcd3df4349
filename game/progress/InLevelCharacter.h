#pragma once
// Showing the chosen character inside a level: the chosen body and its companion with their rigs, a
// costume for the chosen character, and a swap of bodies at a place in the level.

#include "game/progress/Material.h"
#include "platform/animation/AnimationDescription.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
}

namespace game {

/// Shows the chosen character ("char") and gives the player and the companion their rigs; a level with
/// UseMyKey shows its own fixed character instead.
class characterselection : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> players; ///< the characters; entries 2 and 3 are the companion bodies
  bool UseMyKey = false;
  int key = 0;                                  ///< the fixed character of this level, with UseMyKey
  lp::Ref<lp::AnimationController> character;   ///< the player body
  lp::Ref<lp::AnimationController> aicharacter; ///< the companion body
  lp::AnimationDescription boy, girl;

  static void describe(lp::TypeBuilder<characterselection>& t);

  void awake() override;

private:
  lp::SceneObject* player(int index, const char* why);
};

/// Dresses the chosen character in this level's costume.
class characterselectpoint : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> players; ///< the body whose renderer is dressed
  bool UseMyKey = false;
  int key = 0;
  Material changecostume1;
  lp::Ref<lp::SceneObject> player; ///< the object tagged "Player", found before the first frame

  static void describe(lp::TypeBuilder<characterselectpoint>& t);

  void start() override;
};

/// Anything entering its volume turns the student into the runner, with the boss rig.
class avatarswap : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> character;
  lp::AnimationDescription boss;
  lp::Ref<lp::SceneObject> student, runner;

  static void describe(lp::TypeBuilder<avatarswap>& t);

  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
