#pragma once
// Tapping mini-games on a draining bar. The bar is a UI image whose fill amount is the whole score; the
// image keeps it in [0, 1]. Every frame the bar loses one hundredth of the frame time plus a constant and
// every tap adds one hundredth of the frame time plus a larger one, so both depend on the frame rate, as
// the exercises were tuned. Each activity decides its outcome once and ends the level through the
// GameManager on its `gm` object.
//
// The four gym twins share their mechanics and differ only in their constants (GymConstants); each stays
// a class of its own because scenes name them.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class Image;
class RigidBody;
} // namespace lp

namespace game {

/// What the fail popup says when a tapping bar has drained empty.
inline constexpr const char* kBarEmptied = "The bar ran empty";

/// What sets one gym exercise apart from its twins.
struct GymConstants {
  float drain;            ///< lost per frame on top of frame time / 100
  float gain;             ///< added per tap on top of frame time / 100
  double winAbove;        ///< the fill must exceed it
  bool compareInDouble;   ///< compares the float fill with winAbove as a double (gymcontrols4)
  const char* wonTrigger; ///< set on the dummy when won; nullptr for none
  const char* exerciseTrigger;
  float nextButtonDelay; ///< seconds until the next exercise button shows; 0 is the next frame
};

/// A gym exercise: fill the bar by tapping before it drains empty. The exercise buttons only play the
/// character's animation and lead from one button to the next; they never touch the score.
class GymExercise : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> gm;    ///< carries the level's GameManager
  lp::Ref<lp::SceneObject> curbt; ///< the first exercise button
  lp::Ref<lp::Image> Mask;        ///< the bar's fill image
  lp::Ref<lp::SceneObject> gm2;   ///< carries the level's HUD_PopupManager
  lp::Ref<lp::SceneObject> bar;   ///< the panel with the bar and the tap button
  lp::Ref<lp::SceneObject> birthcamera;
  lp::Ref<lp::SceneObject> btnext;
  lp::Ref<lp::SceneObject> btnext2;
  lp::Ref<lp::SceneObject> dummy; ///< the exercising character, with its AnimationController

  static constexpr float kStartFill = 0.3f;
  static constexpr float kOutcomeDelay = 1;

  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  // ---- buttons ----
  void btn1();
  void btex();
  void btpreex();

  [[nodiscard]] const GymConstants& constants() const { return m_k; }
  /// True once the bar has won or lost; later taps only move the bar.
  [[nodiscard]] bool decided() const { return m_decided; }

protected:
  explicit GymExercise(const GymConstants& k) : m_k(k) {}

  template <class T>
  static void describeGym(lp::TypeBuilder<T>& t) {
    t.field("gm", &GymExercise::gm)
        .field("curbt", &GymExercise::curbt)
        .field("Mask", &GymExercise::Mask)
        .field("gm2", &GymExercise::gm2)
        .field("bar", &GymExercise::bar)
        .field("birthcamera", &GymExercise::birthcamera)
        .field("btnext", &GymExercise::btnext)
        .field("btnext2", &GymExercise::btnext2)
        .field("dummy", &GymExercise::dummy)
        .op("btn1", &GymExercise::btn1)
        .op("btex", &GymExercise::btex)
        .op("btpreex", &GymExercise::btpreex);
  }

private:
  [[nodiscard]] bool won(float fill) const;
  void setTrigger(const char* trigger);
  lp::TimedRoutine outcome(bool success);
  lp::TimedRoutine showLater(lp::Ref<lp::SceneObject> button, const char* field);

  const GymConstants& m_k;
  bool m_decided = false;
};

class gymcontrols final : public GymExercise {
public:
  static constexpr GymConstants kConstants{0.0007f, 0.1f, 0.95f, false, "idle", "ex1", 0};
  gymcontrols() : GymExercise(kConstants) {}
  static void describe(lp::TypeBuilder<gymcontrols>& t) { describeGym(t); }
};

class gymcontrols2 final : public GymExercise {
public:
  static constexpr GymConstants kConstants{0.00001f, 0.1f, 0.95f, false, nullptr, "ex2", 1.5f};
  gymcontrols2() : GymExercise(kConstants) {}
  static void describe(lp::TypeBuilder<gymcontrols2>& t) { describeGym(t); }
};

class gymcontrols3 final : public GymExercise {
public:
  static constexpr GymConstants kConstants{0.0001f, 0.2f, 0.95f, false, nullptr, "ex3", 4};
  gymcontrols3() : GymExercise(kConstants) {}
  static void describe(lp::TypeBuilder<gymcontrols3>& t) { describeGym(t); }
};

class gymcontrols4 final : public GymExercise {
public:
  static constexpr GymConstants kConstants{0.0004f, 0.12f, 0.97, true, "idle2", "ex4", 1.5f};
  gymcontrols4() : GymExercise(kConstants) {}
  static void describe(lp::TypeBuilder<gymcontrols4>& t) { describeGym(t); }
};

/// A castle built in three stages as the bar fills; filling it wins, emptying it loses. A stage once
/// shown stays shown when the bar falls back.
class tapcontrols : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> gm; ///< carries the GameManager and the HUD_PopupManager
  lp::Ref<lp::SceneObject> bar;
  lp::Ref<lp::SceneObject> castlehalf, castlehalf2, castlefull;
  lp::Ref<lp::SceneObject> buildcam;
  lp::Ref<lp::RigidBody> rb;

  static constexpr float kStartFill = 0.1f;
  static constexpr float kDrain = 0.001f;
  static constexpr float kGain = 0.03f;
  static constexpr float kHalfAbove = 0.3f;
  static constexpr float kHalf2Above = 0.5f;
  static constexpr float kFullAbove = 0.9f;
  static constexpr float kFailDelay = 1;
  static constexpr float kWinDelay = 2;

  static void describe(lp::TypeBuilder<tapcontrols>& t);

  void start() override;
  void update() override;

  void btn1();
  void unstop();

  [[nodiscard]] bool decided() const { return m_decided; }

private:
  lp::TimedRoutine failure();
  lp::TimedRoutine success();

  bool m_decided = false;
};

/// Holds a physics body in place (by a high drag) until the bar is filled, then lets it go. It cannot be
/// lost.
class tap : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> bar;
  lp::Ref<lp::RigidBody> rb;

  static constexpr float kStartFill = 0.1f;
  static constexpr float kHoldDrag = 20;
  static constexpr float kDrain = 0.001f;
  static constexpr float kGain = 0.08f;
  static constexpr float kReleaseAbove = 0.9f;

  static void describe(lp::TypeBuilder<tap>& t);

  void start() override;
  void update() override;

  void btn1();
  void unstop();

  /// True once the body was let go.
  [[nodiscard]] bool decided() const { return m_decided; }

private:
  bool m_decided = false;
};

/// Fishing: the catch button wins 7 s after the press, the danger button loses at once. The first press
/// decides the outcome; any later press of either button is ignored, so a catch after a danger (or the
/// other way round) cannot report a second, contrary outcome.
class gymcontrolsnew : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dummy; ///< the angler, with its AnimationController
  lp::Ref<lp::SceneObject> fish;
  lp::Ref<lp::SceneObject> birthcamera;
  lp::Ref<lp::SceneObject> btncur;
  lp::Ref<lp::SceneObject> btnnext;
  lp::Ref<lp::SceneObject> gm;  ///< carries the GameManager and the HUD_PopupManager
  lp::Ref<lp::SceneObject> gm2; ///< carries the HUD_PopupManager hidden on entry
  lp::Ref<lp::SceneObject> gym; ///< the activity panel
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> map;
  lp::Ref<lp::SceneObject> systemcont, systemcont2;

  static constexpr float kStartFill = 0.01f;
  static constexpr float kDrain = 0.00001f;
  static constexpr float kWinAbove = 0.95f;
  static constexpr float kFishDelay = 2;
  static constexpr float kWinDelay = 7;
  static constexpr float kButtonsBackDelay = 2;

  static void describe(lp::TypeBuilder<gymcontrolsnew>& t);

  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  void btn();
  void btndanger();

  [[nodiscard]] bool decided() const { return m_decided; }

private:
  lp::TimedRoutine success();
  lp::TimedRoutine showFish();
  lp::TimedRoutine buttonsBack();

  bool m_decided = false;
};

} // namespace game
