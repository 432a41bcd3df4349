#pragma once
// Sneaking past a watcher. A teacher walks a patrol over the navigation mesh between designer-placed
// waypoints, one leg every 4 s; close to the player she turns, follows at 1 m/s and finally catches her,
// which fails the level. Two watchers exist: teachercaught reacts only while the player shows her back
// (a player walking straight at her is never chased), teachercaught11 catches within a radius set by the
// chosen difficulty and lets the player continue from a respawn point. teacherview is a watched zone,
// teacheranim a delayed animation start, catchplayer a 60-second survival challenge.
//
// The surprising facts: with isRandom the last waypoint is never drawn, and the chase of teachercaught
// needs the watcher's and the player's heights added (not subtracted) to stay below 3 m.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
class Image;
class NavAgent;
class Text;
} // namespace lp

namespace game {

class AudioManager;

/// The patrol both watchers walk, and their turning and following.
class WatcherPatrol : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> teacher;
  lp::Ref<lp::SceneObject> mplayer;             ///< the player; unset: the object tagged "Player"
  lp::Ref<lp::SceneObject> fAILSOUND;           ///< switched off at the catch
  std::vector<lp::Ref<lp::SceneObject>> points; ///< the patrol waypoints
  int destPoint = 0;
  bool MoveToStart = false; ///< advance destPoint after each leg, wrapping to 0
  bool isRandom = false;    ///< draw the waypoint instead (never the last one)

  // ---- run-time state ----
  lp::Ref<lp::NavAgent> agent;
  lp::Ref<lp::AnimationController> anim;
  bool go = false; ///< a patrol leg has been requested and its wait is running
  bool a = false;  ///< the player has been caught
  int level = 0;
  int x = 0; ///< the chase or catch radius in metres

  static constexpr float kLegWait = 4;
  static constexpr float kArrived = 0.5f;
  static constexpr float kTurnRate = 15;   ///< radians per second
  static constexpr float kFollowSpeed = 1; ///< metres per second
  static constexpr float kNear = 2;

  /// Straight-line distance between the watcher and the player; infinite without a player.
  [[nodiscard]] float distanceToPlayer() const;
  /// The waypoint index the next leg goes to.
  [[nodiscard]] int chooseWaypoint();

protected:
  template <class T>
  static void describePatrol(lp::TypeBuilder<T>& t) {
    t.field("teacher", &WatcherPatrol::teacher)
        .field("mplayer", &WatcherPatrol::mplayer)
        .field("fAILSOUND", &WatcherPatrol::fAILSOUND)
        .field("points", &WatcherPatrol::points)
        .field("destPoint", &WatcherPatrol::destPoint)
        .field("MoveToStart", &WatcherPatrol::MoveToStart)
        .field("isRandom", &WatcherPatrol::isRandom)
        .field("x", &WatcherPatrol::x);
  }

  void takeAgentAndAnimator();
  void patrolTest();
  void turnTowardsPlayer();
  void followPlayer();
  void setAnimationFloats();
  void trigger(const char* name);
  lp::TimedRoutine GotoNextPoint();
};

/// The watcher of the school yard: chases a player who has her back turned and catches her within 2 m.
class teachercaught final : public WatcherPatrol {
public:
  lp::Ref<lp::SceneObject> playe;
  lp::Ref<lp::SceneObject> Sound1; ///< the calm sound
  lp::Ref<lp::SceneObject> sound2; ///< the chase sound

  static constexpr float kBackTurned = 0.8f;
  static constexpr float kFreezeDelay = 4;
  static constexpr float kMaxHeights = 3;

  static void describe(lp::TypeBuilder<teachercaught>& t);

  void start() override;
  void update() override;

  /// How far the player shows her back: her forward against the direction from the watcher to her.
  [[nodiscard]] float facing() const;
  /// The chase radius on the selected level: 7 m on level 4, else 5 m.
  [[nodiscard]] static int chaseRadius(int level) { return level == 4 ? 7 : 5; }

private:
  lp::TimedRoutine timescale0();
};

/// The watcher of detention: catches within a radius set by the difficulty and offers a continue.
class teachercaught11 final : public WatcherPatrol {
public:
  static inline lp::Ref<teachercaught11> instacce;

  lp::Ref<lp::SceneObject> failcam;               ///< the camera that shows the catch
  lp::Ref<lp::SceneObject> playerrespwanposition; ///< where the player is put back
  lp::Ref<lp::SceneObject> failpopup;             ///< this level's own fail panel

  static constexpr float kFollowFar = 7;

  static void describe(lp::TypeBuilder<teachercaught11>& t);

  void start() override;
  void update() override;

  /// The continue button of the fail panel.
  void onfailresume();

  /// The catch radius for a difficulty ("clowns": 2 easy, 3 medium, 4 difficult).
  [[nodiscard]] static int catchRadius(int difficulty);

private:
  lp::TimedRoutine holdUntilStart();
  void moveToRespawn();
};

/// A watched zone: walking in shows the caught scene, then fails the level.
class teacherview final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> caughtscene;
  lp::Ref<lp::SceneObject> gm; ///< carries the GameManager and the HUD_PopupManager
  lp::Ref<lp::SceneObject> enemy;
  lp::Ref<lp::SceneObject> player;

  static constexpr float kShowDelay = 1;
  static constexpr float kSceneTime = 8;

  static void describe(lp::TypeBuilder<teacherview>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine caught();
  bool m_seen = false;
};

/// Starts its object's animation (the trigger "a") 5 s after the level starts.
class teacheranim final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> anim;
  static constexpr float kDelay = 5;

  static void describe(lp::TypeBuilder<teacheranim>& t);
  void start() override;

private:
  lp::TimedRoutine playanimm();
};

/// Stay untouched until the timer runs out: each touch takes a fifth of the bar, an empty bar loses.
class catchplayer final : public lp::SceneBehaviour {
public:
  bool timerIsRunning = false;
  float timeRemaining = 60;
  lp::Ref<lp::Text> timeText;
  lp::Ref<lp::Image> Mask; ///< the health bar
  lp::Ref<game::AudioManager> AM;
  lp::Ref<lp::SceneObject> progresBarr;
  lp::Ref<lp::SceneObject> moral;
  lp::Ref<lp::SceneObject> timeeText;
  bool d = false; ///< the win sound has played

  static constexpr float kTouch = 0.2f;

  static void describe(lp::TypeBuilder<catchplayer>& t);

  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onCollisionEnter(const lp::CollisionInfo& c) override;

private:
  void touched();
};

/// The flag ceremony that closes the assembly: the flag goes up, and 12 s later the level is won.
class Lvl4scr final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> flaganimator;
  static constexpr float kCeremony = 12;

  static void describe(lp::TypeBuilder<Lvl4scr>& t);
  void start() override;
  void win();
};

} // namespace game
