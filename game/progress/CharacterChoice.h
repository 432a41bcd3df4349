#pragma once
// The character screen before play: previewing a character with its own camera, choosing it, and
// choosing an avatar outfit.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
}

namespace game {

/// Two preview characters, each with its own camera and confirm button; one is shown at a time.
class charcam : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> boydummy, girldummy; ///< greet on the triggers "boy" and "girl"
  lp::Ref<lp::SceneObject> boycam, girlcam;
  lp::Ref<lp::SceneObject> boybtn, girlbtn;

  static void describe(lp::TypeBuilder<charcam>& t);

  void camboy();
  void camgirl();
};

/// Stores the chosen character and, two seconds later, opens level selection.
class assignchar : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<assignchar>& t);

  lp::TimedRoutine SetCharacter(int key);

  static constexpr float kDelay = 2.0f;
};

/// Stores the chosen avatar outfit and shows it: of `previews` (one per outfit) only the chosen one is
/// active, from the stored choice before the first frame on.
class selectavatar : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> previews;

  static void describe(lp::TypeBuilder<selectavatar>& t);

  void start() override;

  void pinewick(int a);

private:
  void showOutfit(int a);
};

} // namespace game
