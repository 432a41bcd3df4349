/*
 * Plays a reaction game: a repeating timer lights a random button, and the player must press it
 * before the next one lights. A right press scores; a wrong or missed one costs a life. The flag
 * canpress ties the timer to the presses, marking a light that is still unanswered. update() shows
 * both totals and reports the win or the loss to the GameManager once.
 */
#include "game/activities/DanceGame.h"

#include "game/activities/ActivityRefs.h"
#include "game/audio/AudioManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

void Lvl7scr::describe(lp::TypeBuilder<Lvl7scr>& t) {
  t.field("gamemanager", &Lvl7scr::gamemanager)
      .field("AM", &Lvl7scr::AM)
      .field("buttons", &Lvl7scr::buttons)
      .field("livesnscore", &Lvl7scr::livesnscore)
      .field("playeranimator", &Lvl7scr::playeranimator)
      .field("lives", &Lvl7scr::lives)
      .field("score", &Lvl7scr::score)
      .op("chooserand", &Lvl7scr::chooserand)
      .op("dance0", &Lvl7scr::dance0)
      .op("dance1", &Lvl7scr::dance1)
      .op("dance2", &Lvl7scr::dance2)
      .op("dance3", &Lvl7scr::dance3);
}

void Lvl7scr::start() {
  scheduleRepeating("chooserand", kFirstLight, kLightEvery);
  lives = kLives;
  dimAll();
  if (playeranimator) {
    playeranimator->crossFade("dan", 0.1f);
    playeranimator->play("dan");
  }
}

void Lvl7scr::chooserand() {
  // Still set means the last light went unanswered, which counts as a miss. This must be tested
  // before the new light sets the flag again.
  if (canpress) {
    lives -= 1;
    playSound(false);
  }
  dimAll();
  currentval = world().random().range(0, 4);
  setAlpha(currentval, 1);
  canpress = true;
}

void Lvl7scr::press(int number) {
  // Only the first press after a light is judged: with button 2 lit, pressing 1 costs a life, and
  // pressing 2 afterwards neither scores nor costs anything.
  if (canpress) {
    if (number == currentval) {
      score += 1;
      playSound(true);
    } else {
      lives -= 1;
      playSound(false);
    }
    canpress = false;
  }
  dimAll();
}

void Lvl7scr::update() {
  if (livesnscore.size() >= 2) {
    if (livesnscore[0]) livesnscore[0]->setText(std::to_string(lives));
    if (livesnscore[1]) livesnscore[1]->setText(std::to_string(score));
  } else {
    designerError(*this, "livesnscore needs the lives and the score labels");
  }
  HUD_PopupManager* hud = activity::hudOf(*this, gamemanager);
  if (hud && hud->HUD) hud->HUD->setEnabled(false);
  // The labels and the HUD above are still refreshed after the end; only the result is held back.
  // Lives are tested first, so running out of them beats a winning score reached in the same
  // frame.
  if (runonce) return;
  if (lives <= 0) {
    runonce = true;
    if (GameManager* g = activity::gameOf(*this, gamemanager)) g->onFail("Out of lives");
  } else if (score >= kWinningScore) {
    runonce = true;
    if (GameManager* g = activity::gameOf(*this, gamemanager)) g->onSuccess();
  }
}

void Lvl7scr::dimAll() {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) setAlpha(i, kDimAlpha);
}

void Lvl7scr::setAlpha(int number, float alpha) {
  if (number < 0 || number >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(number)]) {
    designerError(*this, "buttons has no button " + std::to_string(number));
    return;
  }
  lp::Button& button = *buttons[static_cast<size_t>(number)];
  lp::Image* image = button.object().get<lp::Image>();
  if (!image) {
    designerError(*this, "button " + button.object().name() + " has no Image to light");
    return;
  }
  // Replaces the whole colour, so a tint set on the image is lost.
  image->color = lp::Color{1, 1, 1, alpha};
}

void Lvl7scr::playSound(bool right) {
  // The AudioManager set in the scene takes precedence over the shared one.
  AudioManager* am = AM ? AM.get() : AudioManager::instance.get();
  if (!am) {
    designerError(*this, "AM is not set and no AudioManager has started");
    return;
  }
  am->PlaySound(right ? am->correct : am->wrong);
}

LP_REGISTER(Lvl7scr);

} // namespace game
