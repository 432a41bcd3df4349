#pragma once
// Small show-and-hide helpers the levels are dressed with: volumes that switch things on or off as
// something walks or drives in, buttons that close a picture or put a character away, a cage dropped on
// a prankster's target, a dressing change at a wardrobe, dust from a broom, and the shop's owned items
// shown by a saved choice.

#include "game/progress/Material.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AnimationController;
class Button;
class Canvas;
} // namespace lp

namespace game {

/// Anything entering puts `obj` away.
class DeActivator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> obj;

  static void describe(lp::TypeBuilder<DeActivator>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Holds the behaviour `toActivate` off until something enters (a lamp that comes on as the car passes).
class LightActivator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneBehaviour> toActivate;

  static void describe(lp::TypeBuilder<LightActivator>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
};

/// Switches on every light of `lights` when the level starts.
class DynamicLightsActivator : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> lights;

  static void describe(lp::TypeBuilder<DynamicLightsActivator>& t);
  void start() override;
};

/// Buttons that send a character away and bring it back.
class aioff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> aichar;

  static void describe(lp::TypeBuilder<aioff>& t);
  void aioofcah();
  void aionfcah();
};

/// The cage prank: its button drops the cage. The target standing under it (within 1 m of the cage spot)
/// while the player keeps more than 3 m away wins, in every frame it holds; the target staying in the
/// volume wins too, every physics step. The player walking into the volume gives the prank away and fails.
class cageon : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< unset: the scene's live GameManager ("the singleton")
  lp::Ref<lp::SceneObject> cage;
  lp::Ref<lp::SceneObject> pedop;   ///< the target
  lp::Ref<lp::SceneObject> cubep;   ///< the cage spot
  lp::Ref<lp::SceneObject> mplayer; ///< the player
  lp::Ref<lp::SceneObject> eventcam, gameplaymusic, laugh, moral;

  static constexpr float kUnderCage = 1;
  static constexpr float kPlayerClear = 3;

  static void describe(lp::TypeBuilder<cageon>& t);
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerStay(lp::Collider& other) override;
  void cageoon();
};

/// A puff of effect that clears itself away 1 s after it appears.
class destroyeffect : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<destroyeffect>& t);
  void start() override;

private:
  lp::TimedRoutine vanish();
};

/// The close button of a picture.
class piclose : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> lvimg;

  static void describe(lp::TypeBuilder<piclose>& t);
  void closepix();
};

/// A button that plays its animation once when pressed and is gone a second later.
class play_anim_on_ui_button : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> Text; ///< carries the button
  lp::Ref<lp::AnimationController> ani;
  lp::Ref<lp::Canvas> yourcanvas;

  static void describe(lp::TypeBuilder<play_anim_on_ui_button>& t);
  void start() override;
  void Press();

private:
  lp::TimedRoutine removeButton();
  lp::Ref<lp::Button> m_button;
};

/// Puts the player's controls away when the level starts (a level played on its panel's own buttons).
class forbtnslidercheck : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<forbtnslidercheck>& t);
  void start() override;
};

/// A finish line: a boy ("b") or girl ("g") reaching it goes, and a box ("boxx") takes the line with it.
class setoff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> boy, girl;

  static void describe(lp::TypeBuilder<setoff>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Dust from a broom, called by the sweep's animation events: each call lays a puff of the template
/// `effects` at `pos`; the last call also stops the puffs laid so far.
class broomparticles : public lp::SceneBehaviour {
public:
  std::string effects; ///< the dust template
  lp::Ref<lp::SceneObject> pos;

  static void describe(lp::TypeBuilder<broomparticles>& t);
  void dustefect();
  void dustefectoff();

private:
  std::vector<lp::Ref<lp::SceneObject>> m_puffs;
};

/// A wardrobe: walking up offers "Dress", which glows for a second and dresses the player in
/// `ChanegMaterial`.
class Kap : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> dressbtn, aura;
  std::vector<lp::Ref<lp::SceneObject>> PlayerMaterial;
  /// Paths below the live player (the object tagged "Player"), dressed along with `PlayerMaterial`: a level
  /// file cannot name the body of the player that the gameplay scene instances, so they are found when
  /// dressing.
  std::vector<std::string> playerParts;
  Material ChanegMaterial;

  static void describe(lp::TypeBuilder<Kap>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void dress();

private:
  lp::TimedRoutine dressing();
};

/// Shows the one of `gameObjects` whose index is saved under the preferences key `key` (0 when nothing
/// is saved yet, and 0 is saved then).
class IAPItemManager : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> gameObjects;
  std::string key;

  static void describe(lp::TypeBuilder<IAPItemManager>& t);
  void start() override;
};

} // namespace game
