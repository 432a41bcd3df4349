#pragma once
// Cooking an order by pressing ingredient buttons: four of the eight belong in the dish and four do not.
// A time bar (a UI image's fill, kept in [0, 1] by the image) drains every frame by a constant plus a
// sliver of the frame time, so it empties faster at higher frame rates. Four right ingredients show the
// dish; the third wrong one fails the level; meanwhile one to three stars and a happy, neutral or sad
// scene follow the bar. The activity reports no success: the level goes on by its own means once the
// dish shows. Each behaviour sits on or under its cooking canvas, so hiding the canvas ends its work.
//
// The three dishes share one mechanism and differ by a constants record: the two kitchen versions also
// hide the level's own controls while cooking, fail on an empty bar and rate the bar in other bands; the
// burger only closes its canvas when the bar runs out, and never hides a mood once shown.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class AudioSource;
class Image;
class Text;
} // namespace lp

namespace game {

struct CookingConstants {
  bool kitchen; ///< the cooking levels' own controls, the instruction card and the empty-bar failure
};

class CookingOrder : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> cookcanvas;
  lp::Ref<lp::SceneObject> star, star2, star3;
  lp::Ref<lp::SceneObject> happyscene, normalscene, sadscene;
  lp::Ref<lp::Image> Mask; ///< the time bar
  lp::Ref<lp::SceneObject> milkbtn, waterbtn, cerelacbtn, fruitsbtn, bunbtn, cheesebtn, kababbtn, tomatobtn;
  lp::Ref<lp::SceneObject> gm;   ///< carries the GameManager and the HUD_PopupManager (gm2 for the burger)
  lp::Ref<lp::SceneObject> book; ///< the instruction card
  lp::Ref<lp::AudioSource> rite, wrong;
  lp::Ref<lp::SceneObject> cerelacdish; ///< the finished dish
  lp::Ref<lp::SceneObject> joystick, map, trackpad, dropdown, pause, sprint;

  // ---- run-time state ----
  int count = 0;      ///< right ingredients pressed
  int wrongcount = 0; ///< wrong ingredients pressed
  int countstar = 0;  ///< the rating shown: 0 none yet, 1 to 3

  static constexpr float kDrain = 0.0007f;
  static constexpr float kPenalty = 0.0003f;
  static constexpr int kRightNeeded = 4;
  static constexpr int kWrongAllowed = 2;

  void start() override;
  void update() override;

  void instructionoff();

protected:
  explicit CookingOrder(const CookingConstants& k) : m_k(k) {}

  template <class T>
  static void describeCommon(lp::TypeBuilder<T>& t) {
    t.field("cookcanvas", &CookingOrder::cookcanvas)
        .field("star", &CookingOrder::star)
        .field("star2", &CookingOrder::star2)
        .field("star3", &CookingOrder::star3)
        .field("happyscene", &CookingOrder::happyscene)
        .field("normalscene", &CookingOrder::normalscene)
        .field("sadscene", &CookingOrder::sadscene)
        .field("Mask", &CookingOrder::Mask)
        .field("milkbtn", &CookingOrder::milkbtn)
        .field("waterbtn", &CookingOrder::waterbtn)
        .field("cerelacbtn", &CookingOrder::cerelacbtn)
        .field("fruitsbtn", &CookingOrder::fruitsbtn)
        .field("bunbtn", &CookingOrder::bunbtn)
        .field("cheesebtn", &CookingOrder::cheesebtn)
        .field("kababbtn", &CookingOrder::kababbtn)
        .field("tomatobtn", &CookingOrder::tomatobtn)
        .field("rite", &CookingOrder::rite)
        .field("wrong", &CookingOrder::wrong)
        .field("cerelacdish", &CookingOrder::cerelacdish)
        .field("count", &CookingOrder::count)
        .field("wrongcount", &CookingOrder::wrongcount)
        .field("countstar", &CookingOrder::countstar);
  }
  template <class T>
  static void describeKitchen(lp::TypeBuilder<T>& t) {
    describeCommon(t);
    t.field("gm", &CookingOrder::gm)
        .field("book", &CookingOrder::book)
        .field("joystick", &CookingOrder::joystick)
        .field("map", &CookingOrder::map)
        .field("trackpad", &CookingOrder::trackpad)
        .field("dropdown", &CookingOrder::dropdown)
        .field("pause", &CookingOrder::pause)
        .field("sprint", &CookingOrder::sprint)
        .op("instructionoff", &CookingOrder::instructionoff);
  }

  /// A right ingredient: counted once, its button hidden.
  void right(const lp::Ref<lp::SceneObject>& button, const char* field);
  /// A wrong ingredient: counted, its button hidden, a sliver off the bar.
  void wrongPick(const lp::Ref<lp::SceneObject>& button, const char* field);

private:
  void showControls(bool on);
  void rate(float fill);
  void setRating(int stars);
  void showMood();

  const CookingConstants& m_k;
};

/// The cereal meal: milk, water, cereal and fruit.
class cookingorderwater final : public CookingOrder {
public:
  static constexpr CookingConstants kConstants{true};
  cookingorderwater() : CookingOrder(kConstants) {}
  static void describe(lp::TypeBuilder<cookingorderwater>& t);

  void milk() { right(milkbtn, "milkbtn"); }
  void water() { right(waterbtn, "waterbtn"); }
  void cerelac() { right(cerelacbtn, "cerelacbtn"); }
  void fruits() { right(fruitsbtn, "fruitsbtn"); }
  void burgrbun() { wrongPick(bunbtn, "bunbtn"); }
  void chesseslice() { wrongPick(cheesebtn, "cheesebtn"); }
  void kabab() { wrongPick(kababbtn, "kababbtn"); }
  void veges() { wrongPick(tomatobtn, "tomatobtn"); }
};

/// The kitchen burger: bun, cheese, salad and the patty.
class newcooking final : public CookingOrder {
public:
  static constexpr CookingConstants kConstants{true};
  newcooking() : CookingOrder(kConstants) {}
  static void describe(lp::TypeBuilder<newcooking>& t);

  void bun() { right(bunbtn, "bunbtn"); }
  void cheese() { right(cheesebtn, "cheesebtn"); }
  void salad() { right(tomatobtn, "tomatobtn"); }
  void tiki() { right(kababbtn, "kababbtn"); }
  void milk() { wrongPick(milkbtn, "milkbtn"); }
  void fruits() { wrongPick(fruitsbtn, "fruitsbtn"); }
  void water() { wrongPick(waterbtn, "waterbtn"); }
  void cerelac() { wrongPick(cerelacbtn, "cerelacbtn"); }
};

/// The diner's burger: bun, cheese slice, kebab patty and salad.
class burgerprepare final : public CookingOrder {
public:
  static constexpr CookingConstants kConstants{false};
  burgerprepare() : CookingOrder(kConstants) {}
  static void describe(lp::TypeBuilder<burgerprepare>& t);

  void burgrbun() { right(bunbtn, "bunbtn"); }
  void chesseslice() { right(cheesebtn, "cheesebtn"); }
  void kabab() { right(kababbtn, "kababbtn"); }
  void veges() { right(tomatobtn, "tomatobtn"); }
  void milk() { wrongPick(milkbtn, "milkbtn"); }
  void water() { wrongPick(waterbtn, "waterbtn"); }
  void cerelac() { wrongPick(cerelacbtn, "cerelacbtn"); }
  void fruits() { wrongPick(fruitsbtn, "fruitsbtn"); }
};

/// The kitchen clock: counts down from `starttime` and fails the level at zero (again every frame while
/// it stays active at zero).
class countdown : public lp::SceneBehaviour {
public:
  float currenttime = 0;
  float starttime = 60;
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> cookcanvas;
  lp::Ref<lp::Text> timer;

  static void describe(lp::TypeBuilder<countdown>& t);

  void start() override;
  void update() override;
};

/// A two-step drink bar: milk raises it, the other three lower it; any of the four then swaps the first
/// set of buttons for the second. It decides nothing.
class cookingorder : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> parkcanvas;
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> milkset, milkbtn, milkbtn2, milkbtn3, milkbtn4, waterset;

  static constexpr float kStep = 0.05f;

  static void describe(lp::TypeBuilder<cookingorder>& t);

  void milk();
  void water();
  void cerelac();
  void fruits();

private:
  void step(float sign);
};

/// The oven button: plays the player's oven move.
class oven : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player;

  static void describe(lp::TypeBuilder<oven>& t);

  void btnoven();
};

/// The bowl's drop place: arriving there with the bowl in hand (the carried items' in-hand bowl active)
/// brings out the drop button. Leaving does not take it away again.
class bloodbowldrop : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> btn; ///< the drop button

  static void describe(lp::TypeBuilder<bloodbowldrop>& t);

  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
