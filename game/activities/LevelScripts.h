#pragma once
// Scripts that belong to one level each: the door the player must not take, the last mission's rescue,
// the press-to-work task with its slider, the burning floor, the draining hint bar, the rating panel,
// the second page of a list of ten, and the minimap's indoor zoom.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class Button;
class Image;
class Slider;
} // namespace lp

namespace game {

/// Level 6: a spot the player walks into on foot; it wins the level when `go` is set and loses it
/// otherwise (a door the player must not take).
class Lvl6scr : public lp::SceneBehaviour {
public:
  bool go = false;
  lp::Ref<lp::SceneObject> gm; ///< carries the level's GameManager

  static void describe(lp::TypeBuilder<Lvl6scr>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// The last mission's end: reaching the hurt brother with the first-aid kit in hand brings up the "Help"
/// button; the button patches him up, plays the rescue on the level's event camera for `waittime`
/// seconds and wins the level.
class lastmission : public lp::SceneBehaviour {
public:
  static inline lp::Ref<lastmission> instance;

  // ---- designer data ----
  lp::Ref<lp::Button> firstaidpanelbtn;     ///< the item panel's first-aid entry
  lp::Ref<lp::SceneObject> firstaidinhandd; ///< active while the kit is in hand
  lp::Ref<lp::SceneObject> lastbtn;         ///< the "Help" button
  lp::Ref<lp::SceneObject> bro1;            ///< the brother lying hurt
  lp::Ref<lp::SceneObject> bro2, bro3;      ///< the brother up again, and the family with him
  lp::Ref<lp::SceneObject> ingamecutscene;
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD; unset: the scene's live one
  float waittime = 3;

  static void describe(lp::TypeBuilder<lastmission>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
  void lastbtnn();

private:
  lp::TimedRoutine playcutscene();
};

/// A list of ten shown five at a time: the down button turns to the second page.
class levelgenerator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> lv1, lv2, lv3, lv4, lv5, lv6, lv7, lv8, lv9, lv10;
  lp::Ref<lp::SceneObject> btnup, btndwn;

  static void describe(lp::TypeBuilder<levelgenerator>& t);
  void down();
};

/// A job done by pressing its button: each press moves the slider on by 0.05 (the controls stay away
/// meanwhile); the 20th press finishes it, gives the controls back and clears the task away.
class levelthingsworking : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::Slider> slide;
  lp::Ref<lp::SceneObject> playtask, workinganim;
  bool a = true;

  // ---- run-time state ----
  bool b = false; ///< the task was started
  float currentValue = 0;

  static constexpr float kStep = 0.05f;

  static void describe(lp::TypeBuilder<levelthingsworking>& t);
  void starttask();
};

/// Burning ground: whatever enters fails the level.
class lvfaburn : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  std::string reason = "You got burnt";

  static void describe(lp::TypeBuilder<lvfaburn>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A bar that starts a third full and runs down by frame time / 100 + 0.001 every frame (so faster at a
/// higher frame rate); it only shows, nothing reads it.
class progresbar : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Image> mask;

  static constexpr float kStart = 0.3f;

  static void describe(lp::TypeBuilder<progresbar>& t);
  void start() override;
  void update() override;
};

/// The rating panel: more than three stars offers the store's rating page, fewer the feedback form.
class barManager : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Slider> slider; ///< the stars
  lp::Ref<lp::SceneObject> RateusButton, FeedBack;

  static void describe(lp::TypeBuilder<barManager>& t);
  void FillValue();
};

/// Walking indoors zooms the minimap in to a radius of 20 m.
class radiuschanger : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> rad; ///< carries the HUD whose Minimap is zoomed; unset: the live one

  static constexpr float kRadius = 20;

  static void describe(lp::TypeBuilder<radiuschanger>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
