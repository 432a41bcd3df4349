#pragma once
// Showing the chosen character inside a level: the chosen body and its companion with their rigs, the
// chosen character's look on the one rigged player body, a costume for the chosen character, and a swap
// of bodies at a place in the level.

#include "game/progress/Material.h"
#include "platform/animation/AnimationDescription.h"
#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AnimationController;
class MeshRenderer;
} // namespace lp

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

/// One character's colours for the roles of the body, and which of the body's optional parts they wear.
struct Look {
  std::string name; ///< who this is, for designers
  lp::Color shirt{1, 1, 1, 1};
  lp::Color skin{1, 1, 1, 1};
  lp::Color hair{1, 1, 1, 1};
  lp::Color legs{1, 1, 1, 1}; ///< trousers, or the skin of bare legs
  lp::Color shoes{1, 1, 1, 1};
  lp::Color skirt{1, 1, 1, 1}; ///< only given to the skirt when showSkirt
  bool showLongHair = false;
  bool showPonytail = false;
  bool showSkirt = false;

  static void describe(lp::RecordBuilder<Look>& r);
};

/// Dresses the body it sits on as the chosen character ("char", an index into `looks`) before the first
/// frame is drawn: every part of a role takes the look's colour of that role, and the optional parts are
/// shown or hidden as the look wears them. The body stays the same rig; only its colours and parts change.
class CharacterLook : public lp::SceneBehaviour {
public:
  std::vector<Look> looks; ///< one per character of the character screen, in its order

  // The renderers that play each role.
  std::vector<lp::Ref<lp::MeshRenderer>> shirtParts, skinParts, hairParts, legParts, shoeParts, skirtParts;

  // The optional parts, each shown only for the looks that wear it.
  lp::Ref<lp::SceneObject> longHair, ponytail, skirt;

  static void describe(lp::TypeBuilder<CharacterLook>& t);

  void awake() override;

private:
  void paint(const std::vector<lp::Ref<lp::MeshRenderer>>& parts, const char* field, lp::Color color);
  void show(const lp::Ref<lp::SceneObject>& part, const char* field, bool shown);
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
