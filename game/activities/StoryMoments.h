#pragma once
// Short scripted moments of the levels: the teacher's talk that leads into the maths quiz, the market
// stall where the player buys the shopping with the money earned in earlier levels, and the one-off
// scenes a volume or a button sets off (a selfie, a birthday prank, a cash machine, a swim, a night sky).
// Most hide the player's controls while they play and give them back when they end; the few that do not
// are followed in their level by a step that does.

#include "game/progress/Material.h"
#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AudioSource;
class Button;
class ScreenDistortion;
} // namespace lp

namespace game {

/// The lesson before the quiz: the teacher talks for 12 seconds, then stops, the quiz comes up and the
/// camera moves in with the level's cutscene motion.
class Lvl3scr : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> teacher;  ///< carries the AnimationController of the talk
  lp::Ref<lp::SceneObject> quizgame; ///< the quiz panel
  lp::Ref<lp::SceneObject> cam;      ///< carries a LevelStartCutscene, switched on for the quiz

  static constexpr float kTalkTime = 12;

  static void describe(lp::TypeBuilder<Lvl3scr>& t);
  void start() override;

private:
  lp::TimedRoutine startg();
};

/// A stall that sells one item at a time for 20 of the money ("MoneyAmount"); the third purchase fills
/// the bag and completes the objective. A purchase the player cannot afford is refused and leaves the
/// offer open.
class shopping : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> buypopup; ///< the offer: "Buy it for 20?"
  lp::Ref<lp::SceneObject> p1, p2;   ///< hidden with the offer
  lp::Ref<lp::SceneObject> bag;      ///< the full bag, shown after the third purchase
  std::string ObjectiveName = "3";

  // ---- run-time state ----
  int a = 0; ///< purchases made

  static constexpr int kPrice = 20;
  static constexpr int kPurchases = 3;

  static void describe(lp::TypeBuilder<shopping>& t);
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  void yesbtn();
  void nobtn();

private:
  void hideOffer();
};

// ---- moments a volume sets off ---------------------------------------------------------------------------

/// A photo: the shutter clicks, the player's speech bubble comes up over the picture for 4 s, then the
/// spot is used up.
class selfie : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> camclick;
  lp::Ref<lp::SceneObject> player; ///< AnimationController with the triggers "texton" and "textoff"
  lp::Ref<lp::SceneObject> gm;     ///< carries the HUD; unset: the scene's live one
  lp::Ref<lp::SceneObject> selfiecanvas;
  lp::Ref<lp::SceneObject> selfietrig; ///< the spot, put away when the photo is done

  static constexpr float kShowTime = 4;

  static void describe(lp::TypeBuilder<selfie>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine camoff();
};

/// The birthday prank: walking up brings the prank's panel and camera; its button sets the cake off, and
/// a second later it bursts, leaving the target in cake; two seconds after that the prank has worked.
class birthdayblast : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> birthcanvas, bircam;
  lp::Ref<lp::SceneObject> playerai; ///< AnimationController with the trigger "blast"
  lp::Ref<lp::SceneObject> fire, btn, blast;
  std::vector<lp::Ref<lp::SceneObject>> PlayerMaterial; ///< every renderer on these is given the material
  Material ChanegMaterial;

  static void describe(lp::TypeBuilder<birthdayblast>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void vlast();

private:
  lp::TimedRoutine pranksuc();
};

/// A present: walking up shows the "Open" panel; the button opens both boxes and shows what was inside.
/// It gives no controls back: the level's next step does.
class giftopeninmg : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> system;          ///< the panel with the button
  lp::Ref<lp::SceneObject> dummy, dummy2;   ///< AnimationControllers with the trigger "open"
  lp::Ref<lp::SceneObject> dummy3, trigobj; ///< what was inside; the volume, put away

  static void describe(lp::TypeBuilder<giftopeninmg>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void giftopen();
};

/// A fire in a bin: standing near it shows the "Put it out" button, which sprays water for 3 s, puts the
/// fire out and, 2 s later, clears the burnt-out bin away.
class steal : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> firecanvas, water, fire, fireobj;

  static void describe(lp::TypeBuilder<steal>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void fireoff();

private:
  lp::TimedRoutine watering();
};

/// Coming home: 1.2 s after the player walks in the first greeting plays, the second 2 s later.
class homecoming : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> clip1, clip2;

  static void describe(lp::TypeBuilder<homecoming>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine home();
};

/// Into the water: the player's swim starts and the swim panel goes.
class swimming : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player; ///< AnimationController with the trigger "swim"
  lp::Ref<lp::SceneObject> swimcontrols;

  static void describe(lp::TypeBuilder<swimming>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Out of the water: the swim ends.
class swimoffcnt : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player; ///< AnimationController with the trigger "swimoff"
  lp::Ref<lp::SceneObject> swimcontrols;

  static void describe(lp::TypeBuilder<swimoffcnt>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Cloth that rustles when something bumps it.
class Cloth : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> cloth;

  static void describe(lp::TypeBuilder<Cloth>& t);
  void onCollisionEnter(const lp::CollisionInfo& c) override;
};

/// A news report on the big screen: 3 s of the baby's report, then the screen and its volume go. The
/// controls stay put away; the level's next step gives them back.
class report : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> babyrep, reptrig;

  static constexpr float kShowTime = 3;

  static void describe(lp::TypeBuilder<report>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine reps();
};

// ---- moments a button sets off ----------------------------------------------------------------------------

/// The cash machine: the button pays out, the player picks the notes up, and 2 s later the machine's
/// panel and the note go.
class atmdraw : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> atm;   ///< AnimationController with the trigger "money"
  lp::Ref<lp::SceneObject> dummy; ///< AnimationController with the trigger "pick"
  lp::Ref<lp::SceneObject> money, canatm, dollar;

  static void describe(lp::TypeBuilder<atmdraw>& t);
  void btnmoney();

private:
  lp::TimedRoutine exitatm();
};

/// Swimming goggles that blur the eyes: the button can be pressed for 3 s, then rests for 15 s. A press
/// sways the picture and shows the splash for 3 s.
class gogles : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> canv;
  lp::Ref<lp::Button> goglebtn;
  lp::Ref<lp::SceneObject> myparticle;

  static constexpr float kOpenTime = 3;
  static constexpr float kRestTime = 15;
  static constexpr float kSwayTime = 3;

  static void describe(lp::TypeBuilder<gogles>& t);
  void start() override;
  void update() override;
  void gogle();

private:
  lp::TimedRoutine intrectbtn();
  lp::TimedRoutine dunkmod();
  lp::RoutineHandle m_cycle;
  lp::Ref<lp::ScreenDistortion> m_sway;
};

/// Gives the renderers of its own object one of `mats`, by operations the designer binds.
class MaterialChange : public lp::SceneBehaviour {
public:
  std::vector<Material> mats;
  int index = 0;

  static void describe(lp::TypeBuilder<MaterialChange>& t);
  void startMaterial(); ///< `mats[index]`; bound as "start"
  void custom();        ///< `mats[0]`
  void unlit();         ///< `mats[1]`

private:
  void give(int i);
};

/// Night falls: before the first frame every camera of the scene draws `secondskybox` behind the world,
/// and the distance fog fades to it.
class changeskybox : public lp::SceneBehaviour {
public:
  lp::Color secondskybox{0.05f, 0.07f, 0.16f, 1};

  static void describe(lp::TypeBuilder<changeskybox>& t);
  void start() override;
};

/// Controls that come back a moment after the level starts, and are kept on: they are asked for again
/// 0.1 s after each time they were last asked for, so whatever put them away in between is overruled.
class mobc : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> mobcontrols;

  static constexpr float kDelay = 0.1f;

  static void describe(lp::TypeBuilder<mobc>& t);
  void start() override;
  void update() override;

private:
  lp::TimedRoutine showLater();
  lp::RoutineHandle m_pending;
};

/// An instruction shown over the start of a level: the controls stay away until its button closes it.
class footageexit : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> footage;

  static void describe(lp::TypeBuilder<footageexit>& t);
  void start() override;
  void instructionoff();
};

} // namespace game
