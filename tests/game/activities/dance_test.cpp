// The dance-off: a new move lights every 4 s (the first after 3 s); the lit one scores, any other press or
// a light that goes by costs a life; ten hits win, no lives left loses, and only the first outcome counts.
#include "ActivityKit.h"

#include "game/activities/DanceGame.h"
#include "platform/ui/Text.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

struct DanceFloor : ActivityLevel {
  lp::SceneObject* panel = nullptr;
  game::Lvl7scr* dance = nullptr;
  std::vector<lp::Image*> pads;
  lp::Text *livesLabel = nullptr, *scoreLabel = nullptr;
  double started = 0;

  DanceFloor() {
    startPlay();
    lp::World& w = world;
    lp::SceneObject* canvas = w.createObject("DanceCanvas");
    canvas->addBehaviour<lp::Canvas>();
    panel = leveltest::uiObject(w, "Dance", canvas, false);
    dance = panel->addBehaviour<game::Lvl7scr>();
    for (int i = 0; i < 4; ++i) {
      auto* button = leveltest::widget<lp::Button>(w, "Move" + std::to_string(i), panel);
      button->onClick.add(*dance, "dance" + std::to_string(i));
      pads.push_back(button->object().get<lp::Image>());
      dance->buttons.push_back(button);
    }
    livesLabel = leveltest::widget<lp::Text>(w, "Lives", panel);
    scoreLabel = leveltest::widget<lp::Text>(w, "Score", panel);
    dance->livesnscore = {livesLabel, scoreLabel};
    dance->AM = audio;
    audio->correct = lp::SoundClip("correct");
    audio->wrong = lp::SoundClip("wrong");
    panel->setActive(true);
    started = now();
    world.frame(0.01f);
  }

  /// Runs to `seconds` after the game came up.
  void at(double seconds) { runTo(started + seconds); }
  void press(int button) { dance->buttons[static_cast<size_t>(button)]->press(); }
  [[nodiscard]] int lit() const { return dance->currentval; }
  [[nodiscard]] float alpha(int button) const { return pads[static_cast<size_t>(button)]->color.a; }
};

constexpr float kDim = 120.0f / 255.0f;

} // namespace

TEST(DanceOff, aLightNobodyPressesCostsALifeWhenTheNextLightsAndTheThirdLossFailsOnce) {
  DanceFloor d;
  d.at(2.9);
  EXPECT_FALSE(d.dance->canpress) << "nothing lights in the first 3 s";
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d.alpha(i), kDim);
  d.at(3.1);
  ASSERT_TRUE(d.dance->canpress);
  EXPECT_FLOAT_EQ(d.alpha(d.lit()), 1.0f);
  EXPECT_EQ(d.livesLabel->text, "3");
  d.at(7.1);
  EXPECT_EQ(d.dance->lives, 2);
  EXPECT_EQ(d.played("wrong"), 1u);
  EXPECT_EQ(d.livesLabel->text, "2");
  d.at(11.1);
  EXPECT_EQ(d.dance->lives, 1);
  EXPECT_FALSE(d.reported());
  d.at(15.1);
  EXPECT_EQ(d.dance->lives, 0);
  EXPECT_TRUE(d.dance->runonce);
  d.at(17.5);
  EXPECT_TRUE(d.failPopup());
  EXPECT_EQ(d.hud->FailReason->text, "Out of lives");
  EXPECT_FALSE(d.unlocked());
  // The lights go on and lives go below zero; a second failure would bring the popup back.
  d.hud->LevelFailPopup->setActive(false);
  d.at(24);
  EXPECT_LT(d.dance->lives, 0);
  EXPECT_FALSE(d.failPopup());
  EXPECT_FALSE(d.unlocked());
}

TEST(DanceOff, tenHitsWinOnceAndAPressAfterTheHitScoresNothing) {
  DanceFloor d;
  for (int round = 0; round < 10; ++round) {
    d.at(3.1 + 4 * round);
    ASSERT_TRUE(d.dance->canpress) << "round " << round;
    d.press(d.lit());
    d.press(d.lit()); // the light is spent: neither a second hit nor a lost life
    EXPECT_EQ(d.dance->score, round + 1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d.alpha(i), kDim) << "a press dims every move";
    if (round < 9) {
      EXPECT_FALSE(d.reported()) << "round " << round;
    }
  }
  d.at(39.2);
  EXPECT_EQ(d.dance->lives, 3);
  EXPECT_EQ(d.played("correct"), 10u);
  EXPECT_EQ(d.scoreLabel->text, "10");
  EXPECT_TRUE(d.unlocked());
  EXPECT_TRUE(d.dance->runonce);
  // Losing every life afterwards changes nothing.
  d.at(60);
  EXPECT_LE(d.dance->lives, 0);
  EXPECT_FALSE(d.failPopup());
  EXPECT_FALSE(d.drawing(d.hud->HUD)) << "the dance keeps the HUD hidden";
}

TEST(DanceOff, aWrongMoveCostsALifeAndSpendsTheLight) {
  DanceFloor d;
  d.at(3.1);
  const int wrong = (d.lit() + 1) % 4;
  d.press(wrong);
  EXPECT_EQ(d.dance->lives, 2);
  EXPECT_EQ(d.dance->score, 0);
  EXPECT_FALSE(d.dance->canpress);
  d.at(7.1);
  EXPECT_EQ(d.dance->lives, 2) << "the spent light is not counted again as a miss";
  d.press(d.lit());
  EXPECT_EQ(d.dance->score, 1);
  EXPECT_EQ(d.played("wrong"), 1u);
}
