/*
 * Drives tapping exercises around a fill bar: update() drains the bar every frame, a tap through
 * btn1() raises it, and crossing a threshold decides the exercise. m_decided is the shared latch
 * in each script: it is set before an outcome routine starts, so an exercise is decided once even
 * though the bar goes on draining. The file-local helpers do the bar arithmetic and skip missing
 * references, and without its Mask image update() does nothing. GymExercise reads its tuning from
 * m_k, while the others use constants of their own.
 */
#include "game/activities/TapExercises.h"

#include "game/activities/ActivityRefs.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <string>

namespace game {

namespace {

// The bar image, or nullptr (logged once) when the designer left it out.
lp::Image* barImage(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask) {
  return present(b, mask, "Mask") ? mask.get() : nullptr;
}

// Only the dt part scales with time; constant comes off in full on every call, which here means
// every frame. With dt at 0.02 the first part is just 0.0002, so constant largely sets the pace.
void drain(lp::Image& bar, float dt, float constant) {
  bar.setFillAmount(bar.fillAmount() - (dt / 100 + constant));
}

// Called per tap, with the same dt term as drain() but added. In a frame with one tap the two
// terms cancel, leaving the gain constant minus the drain constant.
void gain(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask, float constant) {
  if (lp::Image* bar = barImage(b, mask))
    bar->setFillAmount(bar->fillAmount() + (b.world().time().deltaTime / 100 + constant));
}

// Has to run before the first update() of a script that can lose, since a fill of 0 is read there
// as a loss.
void setBarStart(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask, float fill) {
  if (lp::Image* bar = barImage(b, mask)) bar->setFillAmount(fill);
}

// Shared by the scripts that hold a body back with drag and let it go by setting 0.
void setDrag(const lp::SceneBehaviour& b, const lp::Ref<lp::RigidBody>& rb, float drag) {
  if (present(b, rb, "rb")) rb->drag = drag;
}

void trigger(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& dummy, const char* name) {
  if (auto* animator = activity::on<lp::AnimationController>(b, dummy, "dummy", "AnimationController"))
    animator->setTrigger(name);
}

} // namespace

// ---- the gym twins
// ------------------------------------------------------------------------------------------

void GymExercise::start() {
  // Fills the bar before update() judges it, so the exercise does not open on whatever fill the
  // image was saved with.
  setBarStart(*this, Mask, kStartFill);
  activity::setActive(*this, birthcamera, "birthcamera", true);
}

// Draining comes before the m_decided test, so the bar keeps sinking through the outcome delay,
// but reaching 0 by then no longer counts as a loss.
void GymExercise::update() {
  lp::Image* image = barImage(*this, Mask);
  if (!image) return;
  drain(*image, world().time().deltaTime, m_k.drain);
  if (m_decided) return;
  const float fill = image->fillAmount();
  // Tests for exactly 0, so losing relies on setFillAmount() holding the fill at 0 and not letting
  // it go negative.
  if (fill == 0) {
    m_decided = true;
    startRoutine(outcome(false));
  } else if (won(fill)) {
    m_decided = true;
    lp::log("asdasd");
    // wonTrigger may be null for an exercise that has no winning animation.
    if (m_k.wonTrigger) setTrigger(m_k.wonTrigger);
    startRoutine(outcome(true));
  }
}

// The precision matters at the threshold itself. If winAbove were 0.8, a fill of 0.8f widens to
// about 0.80000001 and wins in double, but compared as float the two are equal and it does not.
bool GymExercise::won(float fill) const {
  if (m_k.compareInDouble) return static_cast<double>(fill) > m_k.winAbove;
  return fill > static_cast<float>(m_k.winAbove);
}

// The bar stays visible during the delay and goes only after the result has been reported, for a
// win and a loss alike.
lp::TimedRoutine GymExercise::outcome(bool success) {
  co_await lp::wait::seconds(kOutcomeDelay);
  if (success)
    activity::reportSuccess(*this, gm);
  else
    activity::reportFailure(*this, gm, kBarEmptied);
  activity::setActive(*this, bar, "bar", false);
  lp::log("asdasdasd");
}

void GymExercise::onTriggerEnter(lp::Collider&) {
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm2, "gm2")) hud->onHideHUD();
  activity::setActive(*this, bar, "bar", true);
}

void GymExercise::btn1() { gain(*this, Mask, m_k.gain); }

// One step in a chain of buttons: this one hides curbt and brings btnext later, then btpreex()
// hides btnext and brings btnext2. Hiding at once keeps a button from being pressed twice.
void GymExercise::btex() {
  setTrigger(m_k.exerciseTrigger);
  activity::setActive(*this, curbt, "curbt", false);
  startRoutine(showLater(btnext, "btnext"));
}

void GymExercise::btpreex() {
  setTrigger(m_k.exerciseTrigger);
  activity::setActive(*this, btnext, "btnext", false);
  startRoutine(showLater(btnext2, "btnext2"));
}

void GymExercise::setTrigger(const char* name) { trigger(*this, dummy, name); }

// The reference is taken by value so the routine owns its copy across the wait. field is only a
// pointer, so callers must pass text that outlives the wait, such as the literals used above.
lp::TimedRoutine GymExercise::showLater(lp::Ref<lp::SceneObject> button, const char* field) {
  co_await lp::wait::seconds(m_k.nextButtonDelay); // a wait of 0 still resumes only in the next frame
  activity::setActive(*this, button, field, true);
}

// ---- tapcontrols
// --------------------------------------------------------------------------------------------

void tapcontrols::describe(lp::TypeBuilder<tapcontrols>& t) {
  // Mask and bar are separate: Mask is the image whose fill is measured, bar the object that is
  // hidden on a win.
  t.field("Mask", &tapcontrols::Mask)
      .field("gm", &tapcontrols::gm)
      .field("bar", &tapcontrols::bar)
      .field("castlehalf", &tapcontrols::castlehalf)
      .field("castlehalf2", &tapcontrols::castlehalf2)
      .field("castlefull", &tapcontrols::castlefull)
      .field("buildcam", &tapcontrols::buildcam)
      .field("rb", &tapcontrols::rb)
      .op("btn1", &tapcontrols::btn1)
      .op("unstop", &tapcontrols::unstop);
}

void tapcontrols::start() {
  activity::setActive(*this, buildcam, "buildcam", true);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
  setBarStart(*this, Mask, kStartFill);
}

// The fill is read once after draining, so all the tests below judge the same value. The castle
// stages are not taken back when the bar sinks again.
void tapcontrols::update() {
  lp::Image* image = barImage(*this, Mask);
  if (!image) return;
  drain(*image, world().time().deltaTime, kDrain);
  if (m_decided) return;
  const float fill = image->fillAmount();
  if (fill == 0) {
    m_decided = true;
    startRoutine(failure());
  }
  if (fill > kHalfAbove) {
    lp::log("asdasd");
    activity::setActive(*this, castlehalf, "castlehalf", true);
  }
  if (fill > kHalf2Above) {
    lp::log("asdasd");
    activity::setActive(*this, castlehalf2, "castlehalf2", true);
  }
  // Must come after the two half stages: a fill this high can also switch them on in the same
  // frame, and this block then hides them in favour of the full castle.
  if (fill > kFullAbove) {
    m_decided = true;
    lp::log("asdasd");
    activity::setActive(*this, bar, "bar", false);
    activity::setActive(*this, castlefull, "castlefull", true);
    activity::setActive(*this, castlehalf, "castlehalf", false);
    activity::setActive(*this, castlehalf2, "castlehalf2", false);
    startRoutine(success());
  }
}

// The bar stays on screen behind the failure popup.
lp::TimedRoutine tapcontrols::failure() {
  co_await lp::wait::seconds(kFailDelay);
  activity::reportFailure(*this, gm, "The castle crumbled");
  lp::log("asdasdasd");
}

// The castle is already complete when this starts; the delay lets it be seen before the success
// report.
lp::TimedRoutine tapcontrols::success() {
  co_await lp::wait::seconds(kWinDelay);
  activity::reportSuccess(*this, gm);
  lp::log("asdasdasd");
}

void tapcontrols::btn1() { gain(*this, Mask, kGain); }

// Drops the drag on its own, without touching the bar or m_decided.
void tapcontrols::unstop() { setDrag(*this, rb, 0); }

// ---- tap
// ----------------------------------------------------------------------------------------------------

void tap::describe(lp::TypeBuilder<tap>& t) {
  t.field("Mask", &tap::Mask)
      .field("bar", &tap::bar)
      .field("rb", &tap::rb)
      .op("btn1", &tap::btn1)
      .op("unstop", &tap::unstop);
}

// The body is held by a high drag from the start and released when the bar passes kReleaseAbove or
// unstop() is called.
void tap::start() {
  setDrag(*this, rb, kHoldDrag);
  setBarStart(*this, Mask, kStartFill);
}

// There is no way to lose here: an empty bar just waits for more taps. The latch makes the release
// happen once.
void tap::update() {
  lp::Image* image = barImage(*this, Mask);
  if (!image) return;
  drain(*image, world().time().deltaTime, kDrain);
  if (m_decided || !(image->fillAmount() > kReleaseAbove)) return;
  m_decided = true;
  lp::log("asdasd");
  activity::setActive(*this, bar, "bar", false);
  setDrag(*this, rb, 0);
}

void tap::btn1() { gain(*this, Mask, kGain); }

void tap::unstop() { setDrag(*this, rb, 0); }

// ---- gymcontrolsnew
// -----------------------------------------------------------------------------------------

void gymcontrolsnew::describe(lp::TypeBuilder<gymcontrolsnew>& t) {
  t.field("dummy", &gymcontrolsnew::dummy)
      .field("fish", &gymcontrolsnew::fish)
      .field("birthcamera", &gymcontrolsnew::birthcamera)
      .field("btncur", &gymcontrolsnew::btncur)
      .field("btnnext", &gymcontrolsnew::btnnext)
      .field("gm", &gymcontrolsnew::gm)
      .field("gm2", &gymcontrolsnew::gm2)
      .field("gym", &gymcontrolsnew::gym)
      .field("Mask", &gymcontrolsnew::Mask)
      .field("map", &gymcontrolsnew::map)
      .field("systemcont", &gymcontrolsnew::systemcont)
      .field("systemcont2", &gymcontrolsnew::systemcont2)
      .op("btn", &gymcontrolsnew::btn)
      .op("btndanger", &gymcontrolsnew::btndanger);
}

// Clears the HUD and the map away before the exercise camera takes over.
void gymcontrolsnew::start() {
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onHideHUD();
  setBarStart(*this, Mask, kStartFill);
  activity::setActive(*this, map, "map", false);
  activity::setActive(*this, birthcamera, "birthcamera", true);
}

// Nothing here raises the bar; only another writer of the same image can push it over.
void gymcontrolsnew::update() {
  lp::Image* image = barImage(*this, Mask);
  if (!image) return;
  drain(*image, world().time().deltaTime, kDrain);
  if (m_decided || !(image->fillAmount() > kWinAbove)) return;
  m_decided = true;
  lp::log("asdasd");
  activity::setActive(*this, systemcont, "systemcont", false);
  activity::setActive(*this, systemcont2, "systemcont2", false);
  startRoutine(success());
}

void gymcontrolsnew::onTriggerEnter(lp::Collider&) {
  activity::setActive(*this, gym, "gym", true);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm2, "gm2")) hud->onHideHUD();
}

// The win by button. It shares m_decided with btndanger() and the bar, so whichever comes first
// settles the exercise and later presses are ignored.
void gymcontrolsnew::btn() {
  if (m_decided) return;
  m_decided = true;
  trigger(*this, dummy, "fishing");
  // The two routines run side by side, each counting its own delay from the press, so neither
  // waits for the other.
  startRoutine(showFish());
  startRoutine(success());
}

// Reports the failure immediately, unlike the wins, which wait for kWinDelay. Both buttons are
// hidden until buttonsBack() runs.
void gymcontrolsnew::btndanger() {
  if (m_decided) return;
  m_decided = true;
  activity::reportFailure(*this, gm);
  activity::setActive(*this, systemcont, "systemcont", false);
  activity::setActive(*this, systemcont2, "systemcont2", false);
  activity::setActive(*this, btnnext, "btnnext", false);
  activity::setActive(*this, btncur, "btncur", false);
  startRoutine(buttonsBack());
}

// Shared by btn() and the full bar. gym is hidden after the report, so the scene stays up until
// the result is known.
lp::TimedRoutine gymcontrolsnew::success() {
  co_await lp::wait::seconds(kWinDelay);
  activity::reportSuccess(*this, gm);
  activity::setActive(*this, gym, "gym", false);
  lp::log("asdasdasd");
}

lp::TimedRoutine gymcontrolsnew::showFish() {
  co_await lp::wait::seconds(kFishDelay);
  activity::setActive(*this, fish, "fish", true);
}

// Only btncur returns; btnnext is kept hidden even if something else showed it during the wait.
lp::TimedRoutine gymcontrolsnew::buttonsBack() {
  co_await lp::wait::seconds(kButtonsBackDelay);
  activity::setActive(*this, btnnext, "btnnext", false);
  activity::setActive(*this, btncur, "btncur", true);
}

LP_REGISTER(gymcontrols);
LP_REGISTER(gymcontrols2);
LP_REGISTER(gymcontrols3);
LP_REGISTER(gymcontrols4);
LP_REGISTER(tapcontrols);
LP_REGISTER(tap);
LP_REGISTER(gymcontrolsnew);

} // namespace game
