#pragma once
// The fist fight: the player's fight button throws a three-blow combo whose hit boxes (tagged "punch")
// the attack animations switch on and off at their contact frames; the opponent counts the hit boxes
// that reach it and is knocked out at a fixed count; the opponent's own fists (tagged "ehit") drain the
// player's health bar, and an empty bar loses the level. A weak first opponent can hand the fight to the
// boss and free a hostage; a trap can fell an intruder instead.
//
// A hit box that leaves the opponent and comes back while it is still switched on counts once: a blow is
// one activation of the box, so a box counts again only after the animation has switched it off.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
class AudioSource;
class Image;
class NavAgent;
} // namespace lp

namespace game {

/// Steers the opponent towards its target over the navigation mesh, walks its legs while it moves and,
/// once there, keeps it facing `faces` (the target itself when unset): an opponent walks to a spot in
/// front of the player and squares up to the player.
class AICharacterControl : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> target;
  lp::Ref<lp::SceneObject> faces;

  static constexpr float kWalkSpeed = 1.5f; ///< metres per second at which the legs take full strides

  static void describe(lp::TypeBuilder<AICharacterControl>& t);

  void update() override;
};

class fight : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::AnimationController> playeranim;
  lp::Ref<lp::SceneObject> attackcube, attackcube2, attackcube3, attackcube4; ///< tagged "punch"
  lp::Ref<lp::SceneObject> pos; ///< kept for the scenes; no role

  // ---- run-time state ----
  bool combopossible = false;
  int combostep = 0; ///< 0 idle, 1 the first blow playing, 2 and more follow-up presses

  static void describe(lp::TypeBuilder<fight>& t);

  // ---- the fight button ----
  void fightbtn();

  // ---- animation events ----
  void ComboPossible() { combopossible = true; }
  void combo();
  void comboreset();
  void attacktrig() { setCubes(true); }
  void attacktrigoff() { setCubes(false); }
  void efect() {}

private:
  void setCubes(bool on);
  void playState(const char* state);
};

/// What a knocked-out opponent and its counting share.
class OpponentHealth : public lp::SceneBehaviour {
public:
  int count = 0; ///< hits taken
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> enemy; ///< the opponent, with its AnimationController

  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

protected:
  explicit OpponentHealth(int knockoutAt) : m_knockoutAt(knockoutAt) {}
  virtual void knockedOut() = 0;
  /// Switches off the opponent's steering, navigation agent and box collider and plays its fall.
  void fallDown();

private:
  const int m_knockoutAt;
  std::vector<lp::Ref<lp::SceneObject>> m_boxesIn; ///< hit boxes counted in their current blow
};

/// The opponent knocked out at 14 hits, which wins the level 3 s later.
class enemyheath final : public OpponentHealth {
public:
  lp::Ref<lp::SceneObject> knockoutcam;

  static constexpr int kKnockoutAt = 14;

  enemyheath() : OpponentHealth(kKnockoutAt) {}
  static void describe(lp::TypeBuilder<enemyheath>& t);

private:
  void knockedOut() override;
  lp::TimedRoutine dead();
};

/// The first, weaker opponent: knocked out at 10 hits, it hands the fight to the boss and frees the
/// hostage.
class enemyweakhealth final : public OpponentHealth {
public:
  lp::Ref<lp::SceneObject> boss, bossdummy, hostage;

  static constexpr int kKnockoutAt = 10;

  enemyweakhealth() : OpponentHealth(kKnockoutAt) {}
  static void describe(lp::TypeBuilder<enemyweakhealth>& t);

private:
  void knockedOut() override;
};

/// The opponent's reach: the player walking into it makes the opponent punch, and a player who stays in
/// reach is punched again every `kSwingEvery` seconds. A knocked-out opponent (its steering switched off)
/// throws no more punches.
class enemyattack : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> enemy;
  lp::Ref<lp::SceneObject> clipcaam, clipcaam2; ///< the follow cameras

  static constexpr double kSwingEvery = 1.1; ///< seconds; a little longer than the punch itself

  static void describe(lp::TypeBuilder<enemyattack>& t);

  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerStay(lp::Collider& other) override;

private:
  [[nodiscard]] bool standing() const;
  void swing();

  double m_lastSwing = -1e9;
};

/// The player's health bar: each opponent blow takes a fiftieth or so; at 0.01 the player is knocked out
/// and the level is lost.
class playerhealth : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player;
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::Image> Mask;

  static constexpr float kBlow = 0.02f;
  static constexpr float kKnockedOutAt = 0.01f;

  static void describe(lp::TypeBuilder<playerhealth>& t);

  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  [[nodiscard]] bool knockedOut() const { return m_out; }

private:
  bool m_out = false;
};

/// A trap that fells the intruder (tagged "enemy") and wins the level 3 s later. It springs once: the
/// sprung trap trips nobody again (the felled intruder's own feet may pass through its volume).
class kneehurt : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> aiplayer, trap, trap2, hurtcam, gm;
  lp::Ref<lp::AudioSource> audioclip;

  static constexpr float kWinDelay = 3;

  static void describe(lp::TypeBuilder<kneehurt>& t);

  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine kneetrap();

  bool m_sprung = false;
};

/// What an opponent sees; a record for the scenes, read by nothing in the fight.
class enemysight : public lp::SceneBehaviour {
public:
  float fieldofview = 110;
  bool playerinsight = false;
  lp::Vec3 lostoersonalsight{0, 0, 0};

  static void describe(lp::TypeBuilder<enemysight>& t);
};

} // namespace game
