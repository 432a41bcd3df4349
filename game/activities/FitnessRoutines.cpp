/*
 * Runs four workouts in which button presses change state that the per-frame updates read to move
 * a score, a bar or a clock. The drill, the gym hold and the jog are won in their updates, the
 * yoga at the end of its second routine; the hold is lost on the release itself. Delays are
 * coroutines that resume later, so a flag cleared or a button switched off before the wait keeps a
 * second run from starting.
 */
#include "game/activities/FitnessRoutines.h"

#include "game/activities/ActivityRefs.h"
#include "game/audio/AudioManager.h"
#include "game/level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdio>
#include <string>

namespace game {

namespace {

lp::Image* barImage(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask) {
  return present(b, mask, "Mask") ? mask.get() : nullptr;
}

// The time part is that of the current frame only, so a press adds little more than the constant.
// With a frame of 0.02 s and a constant of 0.01 the bar gains 0.0002 + 0.01 = 0.0102.
void addToBar(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask, float constant) {
  if (lp::Image* bar = barImage(b, mask))
    bar->setFillAmount(bar->fillAmount() + (b.world().time().deltaTime / 100 + constant));
}

void hidePlayerControls(const lp::SceneBehaviour& b) {
  if (HUD_PopupManager* hud = activity::hudOf(b, {})) hud->onhideControl();
}

// The clip is named by a pointer to member so that AM is read only after the check; passing the
// clip itself would dereference AM in the caller first.
void playSlot(const lp::SceneBehaviour& b, const lp::Ref<AudioManager>& am,
              lp::SoundClip AudioManager::*slot) {
  if (present(b, am, "AM")) am->PlaySound((*am).*slot);
}

} // namespace

// ---- forcePT
// ------------------------------------------------------------------------------------------------

void forcePT::describe(lp::TypeBuilder<forcePT>& t) {
  t.field("anim", &forcePT::anim)
      .field("btns", &forcePT::btns)
      .field("IsActiveNot", &forcePT::IsActiveNot)
      .field("a", &forcePT::a)
      .field("b", &forcePT::b)
      .field("countt", &forcePT::countt)
      .field("scorevalue", &forcePT::scorevalue)
      .field("score", &forcePT::score)
      .field("GM", &forcePT::GM)
      .field("btnsss", &forcePT::btnsss)
      .field("controlss", &forcePT::controlss)
      .op("situpss", &forcePT::situpss)
      .op("pushups", &forcePT::pushups)
      .op("circless", &forcePT::circless)
      .op("bellys", &forcePT::bellys);
}

void forcePT::start() {
  hidePlayerControls(*this);
  activity::setActive(*this, controlss, "controlss", false);
}

void forcePT::update() {
  // The equality holds because scorevalue grows in steps of 10 and is tested before the loop below
  // adds the next step. A starting value must be a multiple of 10 no greater than 100: from 5 the
  // score would go from 95 to 105 and miss the win.
  if (scorevalue == kWinScore && !m_won) {
    m_won = true;
    if (present(*this, score, "score")) score->setText("100");
    activity::reportSuccess(*this, GM);
    lp::log("200");
    lp::log("Mission Clear");
    activity::setActive(*this, btnsss, "btnsss", false);
  }
  // A lit button is recognised by being interactable. The credit sets a, which skips the other
  // buttons and the following frames until a press clears it, so an unanswered light gives 10
  // points once, however many frames it stays lit.
  for (int i = 0; i < kButtons && i < static_cast<int>(btns.size()); ++i) {
    if (!btns[i] || !btns[i]->interactable() || a) continue;
    lp::log("Button 1 pressed 1 time");
    a = true;
    scorevalue += kPerLight;
    showScore();
  }
  if (IsActiveNot) startRoutine(lightCycle());
}

lp::TimedRoutine forcePT::lightCycle() {
  const int r = world().random().range(0, kButtons);
  // Cleared before the first wait: the updates during the 4 dark and 2 lit seconds must not find
  // it set, or each of them would start another cycle.
  IsActiveNot = false;
  co_await lp::wait::seconds(kDark);
  // Writes all four buttons, not just the drawn one, so no other stays lit. With r = 2 the calls
  // are off, off, on, off.
  for (int i = 0; i < kButtons; ++i) setClickable(i, i == r);
  co_await lp::wait::seconds(kLit);
  for (int i = 0; i < kButtons; ++i) setClickable(i, false);
  IsActiveNot = true;
  lp::log("case" + std::to_string(r));
}

// The light cycle always runs through four indices, so a shorter list is reported here instead of
// being read past its end. If the drawn index is a missing one, nothing lights in that cycle.
void forcePT::setClickable(int button, bool on) {
  if (button >= static_cast<int>(btns.size())) {
    designerError(*this, "btns has no button " + std::to_string(button));
    return;
  }
  if (present(*this, btns[button], "btns")) btns[button]->setInteractable(on);
}

void forcePT::showScore() {
  if (present(*this, score, "score")) score->setText(std::to_string(scorevalue));
}

void forcePT::situpss() { press(0, "situps"); }
void forcePT::pushups() { press(1, "push"); }
void forcePT::circless() { press(2, "circle"); }
void forcePT::bellys() { press(3, "Belly"); }

// The trainees move only while a is set, that is for the first press after a credit or after the
// drill begins. Clearing a then lets update credit the next lit button it finds. countt rises with
// every press, whether or not anyone moves.
void forcePT::press(int button, const char* trigger) {
  activity::setActive(*this, controlss, "controlss", false);
  ++countt;
  if (a) {
    for (const lp::Ref<lp::AnimationController>& trainee : anim)
      if (trainee) trainee->setTrigger(trigger);
  }
  a = false;
  // The further handler put the lights out on the press itself; each press adds one more, which only
  // repeats the same switch.
  std::vector<int> guarded{button};
  // Button 3 gives {3, 1, 2}; button 2 gives {2, 1, 2} and so gets two handlers itself. Indices
  // without a button are passed over silently.
  if (button >= 2) guarded = {button, 1, 2};
  for (int i : guarded) {
    if (i >= static_cast<int>(btns.size()) || !btns[i]) continue;
    // The handler stays on the button after this call, so it holds a Ref and checks it at each
    // click; a captured this would dangle if the drill were destroyed before the button.
    lp::Ref<forcePT> self(this);
    btns[i]->onClick.add([self] {
      if (forcePT* drill = self.get())
        for (int k = 0; k < kButtons; ++k) drill->setClickable(k, false);
    });
  }
}

// ---- gyn
// ----------------------------------------------------------------------------------------------------

void gyn::describe(lp::TypeBuilder<gyn>& t) {
  t.field("Mask", &gyn::Mask)
      .field("myplayer", &gyn::myplayer)
      .field("btn", &gyn::btn)
      .field("btn1", &gyn::btn1)
      .field("weighlong", &gyn::weighlong)
      .field("timeText", &gyn::timeText)
      .field("timeRemaining", &gyn::timeRemaining)
      .field("timerIsRunning", &gyn::timerIsRunning)
      .field("GM", &gyn::GM)
      .field("AM", &gyn::AM)
      .field("LM", &gyn::LM)
      .op("gym1", &gyn::gym1)
      .op("gym2", &gyn::gym2)
      .op("gym3", &gyn::gym3)
      .op("gym4", &gyn::gym4)
      .op("gym5", &gyn::gym5)
      .op("gym5fail", &gyn::gym5fail);
}

void gyn::start() {
  hidePlayerControls(*this);
  if (lp::Image* bar = barImage(*this, Mask)) bar->setFillAmount(kStartFill);
}

void gyn::update() {
  // The text is left alone until gym5 sets a. It is written before the clock moves, so it shows
  // the previous frame's value, rounded to two decimals: 9.876 appears as 9.88.
  if (a && present(*this, timeText, "timeText")) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(timeRemaining));
    timeText->setText(shown);
  }
  if (lp::Image* bar = barImage(*this, Mask)) {
    // At 0.02 s a frame the drain is 0.0002 + 0.00005 = 0.00025, so without a press the starting
    // 0.3 lasts 1200 frames, or 24 s.
    bar->setFillAmount(bar->fillAmount() - (world().time().deltaTime / 100 + kDrain));
    if (bar->fillAmount() >= kFullAt) {
      setTrigger("Idle");
      activity::setActive(*this, btn1, "btn1", false);
    }
  }
  // The hold ends one update after the clock crosses zero: the crossing frame still returns early.
  // Clearing timerIsRunning keeps the success from being reported every frame, and the exact 0
  // makes gym5fail ignore the finger leaving the button afterwards.
  if (!timerIsRunning) return;
  if (timeRemaining > 0) {
    timeRemaining -= world().time().deltaTime;
    return;
  }
  setTrigger("Idle");
  lp::log("Time has run out!");
  timerIsRunning = false;
  timeRemaining = 0;
  activity::reportSuccess(*this, GM);
  if (present(*this, LM, "LM")) activity::setActive(*this, LM->EventCamera, "LM.EventCamera", true);
  if (!d) {
    d = true;
    playSlot(*this, AM, &AudioManager::Win);
  }
}

void gyn::gym1() { exercise("gym1"); }
void gyn::gym2() { exercise("gym2"); }
void gyn::gym4() { exercise("gym4"); }

void gyn::gym3() {
  // c is cleared before the routine runs, so only the first press fades, even if fade then finds
  // no HUD_PopupManager. The bar gain does not wait for the fade.
  if (c) {
    c = false;
    startRoutine(fade());
  }
  activity::setActive(*this, weighlong, "weighlong", true);
  exercise("gym3");
}

void gyn::gym5() {
  a = true;
  setTrigger("gym5");
  timerIsRunning = true;
}

void gyn::gym5fail() {
  // A release between the clock crossing zero and the next update is ignored too, and the win
  // still follows because timerIsRunning stays set.
  if (!(timeRemaining > 0)) return;
  playSlot(*this, AM, &AudioManager::Lose);
  timerIsRunning = false;
  activity::reportFailure(*this, GM, "You let go too early");
  if (present(*this, timeText, "timeText")) timeText->object().setActive(false);
  activity::setActive(*this, btn, "btn", false);
}

void gyn::exercise(const char* trigger) {
  addToBar(*this, Mask, kGain);
  setTrigger(trigger);
}

void gyn::setTrigger(const char* trigger) { activity::setTrigger(*this, myplayer, "myplayer", trigger); }

// The heavy weight appears behind a short black-out.
lp::TimedRoutine gyn::fade() {
  HUD_PopupManager* hud = nullptr;
  if (present(*this, LM, "LM") && LM->gameManager) hud = LM->gameManager->hudPopupManager.get();
  if (!hud) {
    designerError(*this, "LM has no game manager with a HUD_PopupManager for the fade");
    co_return;
  }
  // The raw pointer may not outlive the two-second wait, so a Ref is taken before it and tested
  // again after it.
  lp::Ref<HUD_PopupManager> fader(hud);
  fader->coverScreen(kFade);
  co_await lp::wait::seconds(2 * kFade);
  if (fader) fader->uncoverScreen(kFade);
}

// ---- joging
// -------------------------------------------------------------------------------------------------

void joging::describe(lp::TypeBuilder<joging>& t) {
  t.field("Mask", &joging::Mask)
      .field("myPlayer", &joging::myPlayer)
      .field("y1", &joging::y1)
      .field("y2", &joging::y2)
      .field("y3", &joging::y3)
      .field("GM", &joging::GM)
      .field("AM", &joging::AM)
      .op("btn", &joging::btn);
}

void joging::start() {
  hidePlayerControls(*this);
  if (lp::Image* bar = barImage(*this, Mask)) bar->setFillAmount(kStartFill);
}

void joging::btn() {
  // At 0.02 s a frame a tap adds 0.0102 while each second drains 50 x 0.00025 = 0.0125, so the bar
  // rises only above about 1.2 taps a second.
  addToBar(*this, Mask, kGain);
  setTriggers(a ? "yoga" : "yoga1");
  a = !a;
}

void joging::update() {
  lp::Image* bar = barImage(*this, Mask);
  // Without a bar the jog is neither won nor lost.
  if (!bar) return;
  bar->setFillAmount(bar->fillAmount() - (world().time().deltaTime / 100 + kDrain));
  const float fill = bar->fillAmount();
  // The exact comparison works because the image clamps its fill: draining 0.00025 from 0.0001
  // reads back as 0. This block repeats in every frame with an empty bar; m_lost and d limit the
  // report and the sound to one each.
  if (fill == 0) {
    activity::setTrigger(*this, myPlayer, "myPlayer", "Idle");
    if (!m_lost && !m_won) {
      m_lost = true;
      activity::reportFailure(*this, GM, "You ran out of breath");
    }
    lp::log("level fail");
    if (!d) {
      d = true;
      playSlot(*this, AM, &AudioManager::Lose);
    }
  }
  // Compared as double: the float nearest to 0.95 is about 0.94999999 and does not win yet, the
  // next float above it does. Since m_won and m_lost are both tested, the first outcome reported
  // stands.
  if (static_cast<double>(fill) >= kWinAt) {
    activity::setTrigger(*this, myPlayer, "myPlayer", "Idle");
    if (!m_won && !m_lost) {
      m_won = true;
      activity::reportSuccess(*this, GM);
    }
    if (!e) {
      e = true;
      playSlot(*this, AM, &AudioManager::Win);
    }
    lp::log("level clear");
  }
}

void joging::setTriggers(const char* trigger) {
  activity::setTrigger(*this, myPlayer, "myPlayer", trigger);
  activity::setTrigger(*this, y1, "y1", trigger);
  activity::setTrigger(*this, y2, "y2", trigger);
  activity::setTrigger(*this, y3, "y3", trigger);
}

// ---- yogamoves
// ----------------------------------------------------------------------------------------------

void yogamoves::describe(lp::TypeBuilder<yogamoves>& t) {
  t.field("dummy", &yogamoves::dummy)
      .field("d1", &yogamoves::d1)
      .field("d2", &yogamoves::d2)
      .field("btnnext", &yogamoves::btnnext)
      .field("yogacam", &yogamoves::yogacam)
      .field("yogasystem", &yogamoves::yogasystem)
      .field("realcontrols", &yogamoves::realcontrols)
      .field("gm", &yogamoves::gm)
      .op("btn", &yogamoves::btn)
      .op("btn1", &yogamoves::btn1);
}

void yogamoves::start() { activity::setActive(*this, yogacam, "yogacam", true); }

void yogamoves::btn() {
  activity::setTrigger(*this, dummy, "dummy", "yoga1");
  // Switched off at the press so that another tap cannot start the delay again; btn1 does the same
  // with d2.
  if (present(*this, d1, "d1")) d1->setInteractable(false);
  startRoutine(nextPose());
}

void yogamoves::btn1() {
  activity::setTrigger(*this, dummy, "dummy", "yoga1");
  if (present(*this, d2, "d2")) d2->setInteractable(false);
  startRoutine(finish());
}

lp::TimedRoutine yogamoves::nextPose() {
  co_await lp::wait::seconds(kNextPoseDelay);
  activity::setActive(*this, btnnext, "btnnext", true);
  activity::setActive(*this, yogacam, "yogacam", false);
}

// This delay alone wins the level, and nothing here can lose it. The panels are swapped before the
// report, so the player controls are requested before the GameManager hears of the win.
lp::TimedRoutine yogamoves::finish() {
  co_await lp::wait::seconds(kWinDelay);
  activity::setActive(*this, yogasystem, "yogasystem", false);
  activity::setActive(*this, realcontrols, "realcontrols", true);
  activity::reportSuccess(*this, gm);
}

LP_REGISTER(forcePT);
LP_REGISTER(gyn);
LP_REGISTER(joging);
LP_REGISTER(yogamoves);

} // namespace game
