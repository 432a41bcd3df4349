#pragma once
// Chases and vehicle damage: the player's car rams a fleeing vehicle and every new entry into its volume
// adds to a damage bar; above 0.7 the vehicle burns, above 0.95 it is braked hard and the level is won
// (two seconds later for the pursuit twins, at once for `carchase`). The same bar serves smashing a car
// or a door by button. Around it sit the zones that fail the level, brake or release the player's car,
// and the crash and scrape sounds.
//
// The surprising fact: the bar gains frame time / 100 plus a constant per hit, so a hit on a slow frame
// is worth a little more. Staying in contact adds nothing: only a new entry counts.

#include "platform/core/SceneBehaviour.h"
#include "platform/core/TimedRoutine.h"

namespace lp {
class AnimationController;
class AudioSource;
class Image;
class MeshRenderer;
class ParticleEmitter;
class RigidBody;
class Slider;
} // namespace lp

namespace game {

/// What differs between the two pursuit twins: the worth of one ram.
struct PursuitConstants {
  float ram; ///< added per ram, on top of frame time / 100
};

/// A chase told on the fleeing vehicle: rams fill the bar, fire above 0.7, stopped and won above 0.95.
class PursuitChase : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> gm;             ///< carries the level's GameManager
  lp::Ref<lp::SceneObject> player;         ///< no role
  lp::Ref<lp::SceneObject> fire;           ///< fire and smoke on the fleeing vehicle
  lp::Ref<lp::SceneObject> chasecarsystem; ///< the chase's own objects (bar panel, helpers)
  lp::Ref<lp::RigidBody> rb, rb2;          ///< the fleeing vehicle's bodies, braked at the end
  lp::Ref<lp::Image> Mask;                 ///< the damage bar

  template <class T>
  static void describeFields(lp::TypeBuilder<T>& t) {
    t.field("gm", &T::gm)
        .field("player", &T::player)
        .field("fire", &T::fire)
        .field("chasecarsystem", &T::chasecarsystem)
        .field("rb", &T::rb)
        .field("rb2", &T::rb2)
        .field("Mask", &T::Mask);
  }

  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  [[nodiscard]] bool ended() const { return m_ended; }

protected:
  explicit PursuitChase(PursuitConstants k) : m_k(k) {}

private:
  lp::TimedRoutine winLater();
  PursuitConstants m_k;
  bool m_ended = false;
};

class carchasesystem3 : public PursuitChase {
public:
  carchasesystem3() : PursuitChase({0.15f}) {}
  static void describe(lp::TypeBuilder<carchasesystem3>& t) { describeFields(t); }
};

class chasecarforenemy : public PursuitChase {
public:
  chasecarforenemy() : PursuitChase({0.2f}) {}
  static void describe(lp::TypeBuilder<chasecarforenemy>& t) { describeFields(t); }
};

/// The plain chase: the bar as placed, no fire while it fills, won at once.
class carchase : public lp::SceneBehaviour {
public:
  lp::Ref<lp::RigidBody> rb;
  lp::Ref<lp::SceneObject> goal; ///< no role
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> arrow; ///< the guidance arrow, hidden at the end
  lp::Ref<lp::SceneObject> fire;
  lp::Ref<lp::SceneObject> healthcanvas; ///< no role

  static void describe(lp::TypeBuilder<carchase>& t);
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

private:
  bool m_ended = false;
};

/// Walking up to a car starts an attack phase: the attack button smashes it, two smashes wreck it.
class carchasehealth : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> player; ///< the attacking character, with the trigger "attack"
  lp::Ref<lp::SceneObject> fire;
  lp::Ref<lp::SceneObject> chasecarsystem;
  lp::Ref<lp::SceneObject> sysobj;
  lp::Ref<lp::SceneObject> attackbtn;
  lp::Ref<lp::Image> Mask;

  static void describe(lp::TypeBuilder<carchasehealth>& t);
  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void smash();

private:
  lp::TimedRoutine buttonBack();
};

/// Walking up to a door starts the breaking: seven presses of the button open it.
class carhealthcom : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> doorbreakobj;
  lp::Ref<lp::SceneObject> player; ///< with the trigger "hit"
  lp::Ref<lp::SceneObject> doorbreaksystem;
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> dummdoor; ///< with the trigger "open"

  static void describe(lp::TypeBuilder<carhealthcom>& t);
  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void smashdoor();
};

/// The fleeing car's driver: once the chase on its object has begun it drives the car through the
/// children of `route` in order, at up to `speedKmh`, and stops when the chase ends. Reaching the last
/// one, the thief has got away and the level is lost.
class aicar : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> route; ///< waypoints, its children in order
  lp::Ref<lp::SceneObject> gm;    ///< carries the level's GameManager
  float speedKmh = 35;            ///< slower than the player's car, so it can be caught
  float reach = 4;                ///< metres from a waypoint that count as passing it

  static void describe(lp::TypeBuilder<aicar>& t);
  void start() override;
  void fixedUpdate() override;

  [[nodiscard]] int waypoint() const { return m_next; }
  [[nodiscard]] bool escaped() const { return m_escaped; }

private:
  int m_next = 0;
  bool m_escaped = false;
};

/// A placeholder car swapped for the pursuing one after a short camera shot.
class CHARCHASEactive : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> plocam, plosys, aicar, dumaicar;
  static void describe(lp::TypeBuilder<CHARCHASEactive>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine swap();
  bool m_swapping = false;
};

/// Driving up to the thief starts the chase on it.
class lifeactivator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> carenemy; ///< carries the carchasesystem3 to enable
  lp::Ref<lp::SceneObject> tgpoint;  ///< the target marker
  static void describe(lp::TypeBuilder<lifeactivator>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Counts hits by the criminal's vehicle down from 100: the fifth wins.
class collisionchase : public lp::SceneBehaviour {
public:
  int32_t health = 100;
  lp::Ref<lp::Slider> slid;
  lp::Ref<lp::SceneObject> levelupp; ///< carries the GameManager or a step of it; unset: the running one
  static void describe(lp::TypeBuilder<collisionchase>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
};

class roadblock : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  static void describe(lp::TypeBuilder<roadblock>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Cargo falling off the truck bed into the volume fails the level.
class truckload : public lp::SceneBehaviour {
public:
  lp::Ref<lp::RigidBody> car;
  lp::Ref<lp::SceneObject> gm; ///< the level's GameManager or a step of it; unset: the running one
  static void describe(lp::TypeBuilder<truckload>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Holds the car at the start for `time_` seconds, optionally behind a camera shot.
class carstop : public lp::SceneBehaviour {
public:
  lp::Ref<lp::RigidBody> car;
  int32_t time_ = 0;
  lp::Ref<lp::SceneObject> cam;
  static void describe(lp::TypeBuilder<carstop>& t);
  void start() override;

private:
  lp::TimedRoutine release();
};

/// A brake zone: the car is held for a second.
class rigi : public lp::SceneBehaviour {
public:
  lp::Ref<lp::RigidBody> rb;
  float drag_ = 0; ///< no role
  bool a = false;  ///< set before the first frame, no other role
  static void describe(lp::TypeBuilder<rigi>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine release();
};

/// A release zone.
class rigizero : public lp::SceneBehaviour {
public:
  lp::Ref<lp::RigidBody> rb;
  float drag_ = 0;
  bool a = false;
  static void describe(lp::TypeBuilder<rigizero>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
};

class cardrag : public lp::SceneBehaviour {
public:
  lp::Ref<lp::RigidBody> car;
  static void describe(lp::TypeBuilder<cardrag>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A burst tyre lying at its fixed angle.
class tyrebrust : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> car; ///< no role
  static void describe(lp::TypeBuilder<tyrebrust>& t);
  void start() override;
};

/// A marker that turns green when the player or the car reaches it.
class spritecolorshift : public lp::SceneBehaviour {
public:
  lp::Ref<lp::MeshRenderer> m_SpriteRenderer; ///< set on use: the renderer on this object
  lp::Color m_NewColor{1, 1, 1, 1};           ///< no role
  float m_Red = 0, m_Blue = 0, m_Green = 0;   ///< no role
  static void describe(lp::TypeBuilder<spritecolorshift>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Lights that come on when anything drives through.
class CarLights : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> lightToActivate;
  lp::Ref<lp::AnimationController> anim; ///< taken from `lightToActivate` before the first frame
  static void describe(lp::TypeBuilder<CarLights>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
};

/// A crash sound on impact, then a beep while the contact lasts beyond 0.8 s.
class Collisions : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> crash, beep;
  bool collided = false;
  float timer = 0;
  static void describe(lp::TypeBuilder<Collisions>& t);
  void update() override;
  void onCollisionEnter(const lp::CollisionInfo& c) override;
  void onCollisionExit(const lp::CollisionInfo& c) override;
};

/// A beep while a contact lasts a second or more.
class CollisionStay : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> beep;
  float StartTime = 0;
  bool CollidCheck = false;
  static void describe(lp::TypeBuilder<CollisionStay>& t);
  void update() override;
  void onCollisionEnter(const lp::CollisionInfo& c) override;
  void onCollisionExit(const lp::CollisionInfo& c) override;
};

} // namespace game
