#pragma once
// Characters that walk the navigation mesh: townspeople wandering between pavement points, pupils sent
// to a spot or along a patrol, and the volumes that stop or put back whoever walks into them.
//
// The surprising facts: NavigateToTarget never draws the last of its targets (one or two targets always
// mean the first), and after its first test it tests every frame, so with a pause it leaves for a new
// target once per pause and without one as soon as it is within a metre of the old one.

#include "platform/core/Random.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
class NavAgent;
} // namespace lp

namespace game {

/// A townsperson wandering between designer-placed points, pausing at each one.
class NavigateToTarget : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::vector<lp::Ref<lp::SceneObject>> targets;
  float testInterval = 1;
  bool rotationFix = false; ///< faces the target turned a quarter about up (a model built sideways)
  float pauseAtDestinationDuration = 0;

  // ---- run-time state ----
  float elapsedInterval = 0;
  bool isPaused = false;
  float pauseElapsed = 0;

  /// The walker's own generator, seeded from the world's seed and its name: adding a walker never shifts
  /// the draws the rest of the scene makes, and the same world draws the same walks (a replay matches).
  lp::Random& random() { return m_random; }

  static void describe(lp::TypeBuilder<NavigateToTarget>& t);
  void awake() override;
  void start() override;
  void update() override;

  /// Draws a target (never the last) and walks there if the walker has all but arrived.
  void pickDestination();

private:
  lp::Random m_random;
  lp::Ref<lp::NavAgent> m_agent;
};

/// Walks once to `goal`, feeding its velocity to the animation.
class NM_MoveToDes : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> goal;

  static void describe(lp::TypeBuilder<NM_MoveToDes>& t);
  void start() override;
  void update() override;

private:
  lp::Ref<lp::NavAgent> m_agent;
  lp::Ref<lp::AnimationController> m_anim;
};

/// Walks a patrol of `points`, one leg 4 s after arriving at the last.
class NM_Patrol : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::vector<lp::Ref<lp::SceneObject>> points;
  int destPoint = 0;
  bool MoveToStart = false; ///< advance destPoint after each leg, wrapping to 0
  bool isRandom = false;    ///< draw the point instead (never the last one)

  // ---- run-time state ----
  bool go = false; ///< a leg has been asked for and its wait runs

  static constexpr float kLegWait = 4;
  static constexpr float kArrived = 0.5f;

  static void describe(lp::TypeBuilder<NM_Patrol>& t);
  void update() override;

private:
  lp::TimedRoutine GotoNextPoint();
  lp::Ref<lp::NavAgent> m_agent;
};

/// Walks straight at one spot drawn from `movespots`, in the x-y plane and off the navigation mesh.
class patrol : public lp::SceneBehaviour {
public:
  float speed = 1;
  std::vector<lp::Ref<lp::SceneObject>> movespots;
  int randomspot = 0;

  static void describe(lp::TypeBuilder<patrol>& t);
  void start() override;
  void update() override;
};

/// Starts the walkers on its object when the player presses the level's OK.
class startNavmesh : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> GM; ///< the object tagged "GameManager", found at set-up

  static void describe(lp::TypeBuilder<startNavmesh>& t);
  void start() override;
  void startWalking();
};

/// Sets its agent's speed and sends it to `desti` once.
class navmesh : public lp::SceneBehaviour {
public:
  float speed = 1;
  lp::Ref<lp::SceneObject> desti;

  static void describe(lp::TypeBuilder<navmesh>& t);
  void start() override;
};

/// Sends `Agent` after `Target` every frame: a follower.
class SampleNavMesh : public lp::SceneBehaviour {
public:
  lp::Ref<lp::NavAgent> Agent;
  lp::Ref<lp::SceneObject> Target;

  static void describe(lp::TypeBuilder<SampleNavMesh>& t);
  void update() override;
};

/// A volume that puts the player back at `SpawnPoint` and gives the controls back.
class spawnpoint : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> SpawnPoint;
  lp::Ref<lp::SceneObject> gm; ///< unset: the scene's HUD

  static void describe(lp::TypeBuilder<spawnpoint>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A volume where the player plays a police siren: the man sitting there jumps up and runs, and the
/// prank wins the level 9 s later.
class followeroff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> policebtn;      ///< the siren button, offered inside the volume
  lp::Ref<lp::SceneObject> gameplaymusic;  ///< silenced by the siren
  lp::Ref<lp::SceneObject> policesoundobj; ///< the siren
  lp::Ref<lp::SceneObject> pedosit, pedorun;
  lp::Ref<lp::SceneObject> myplayer; ///< carries the AnimationController with "SkiDanceLoop"
  lp::Ref<lp::SceneObject> moral;    ///< the closing line

  static constexpr float kStep = 3;

  static void describe(lp::TypeBuilder<followeroff>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void policesound();

private:
  lp::TimedRoutine pedorunn();
};

/// A volume that stops the walking pupils ("ped") that reach it and stands them idle.
class stop_kids : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<stop_kids>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
