/*
 * Runs security checks in which the player fills a scan bar and then, for people, judges the
 * result. ScanStation holds the shared flow: start sets the bar, entering the zone opens the
 * screen, scan raises the fill, and update hands each frame with a full bar to whileFull.
 * scancontrols answers with a timed success; PersonScan offers two decisions whose outcome the
 * derived scanners settle in onClear and onReject. Results leave through succeed and fail.
 * pedofilesidentify and thiefdetector stand apart from this flow and call a GameManager
 * themselves.
 */
#include "game/activities/Scanning.h"

#include "game/activities/ActivityRefs.h"
#include "game/level/LevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

constexpr std::string_view kInnocent = "You turned away an innocent traveller";
constexpr std::string_view kDangerous = "You let a dangerous bag through";

} // namespace

// ---- every scanner
// ------------------------------------------------------------------------------------------

void ScanStation::start() {
  if (present(*this, Mask, "Mask")) Mask->setFillAmount(kStartFill);
  activity::setActive(*this, scancam, "scancam", true);
  activity::setActive(*this, nav, "nav", false);
  // Comes last so that a derived scanner's own changes land on top of the shared set-up.
  prepare();
}

// Accepts any collider. zoneEntered runs once the screen is open, which is where scancontrols
// swaps the cars.
void ScanStation::onTriggerEnter(lp::Collider&) {
  hideControls();
  activity::setActive(*this, scansystem, "scansystem", true);
  zoneEntered();
}

// The fixed kGain outweighs the frame time by far. At 0.02 s per frame a call adds 0.1502, so six
// calls bring the bar from 0.01 to 0.9112, still short of kFull. Six would be enough only if the
// frames averaged more than about 0.67 s.
void ScanStation::scan() {
  if (present(*this, Mask, "Mask"))
    Mask->setFillAmount(Mask->fillAmount() + (world().time().deltaTime / 100 + kGain));
}

// The comparison is strict, so a fill of exactly kFull is not yet full. An unset Mask reads as not
// full, which lets update ask every frame without a guard of its own.
bool ScanStation::full() const { return Mask && Mask->fillAmount() > kFull; }

void ScanStation::update() {
  // Nothing in these classes lowers the bar again, so whileFull keeps being called frame after
  // frame. An override has to cope with repeated calls.
  if (!full()) return;
  lp::log("asdasd");
  whileFull();
}

void ScanStation::showControls() {
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
}

void ScanStation::hideControls() {
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
}

// A set `gm` may be one step of a longer level (an ActivityObjective): the scan then completes the step.
void ScanStation::succeed() {
  // The early return keeps a result from being reported twice: gameOf is asked only when gm is
  // unset. fail follows the same rule.
  if (gm) return activity::reportSuccess(*this, gm);
  if (GameManager* g = activity::gameOf(*this, gm)) g->onSuccess();
}

void ScanStation::fail(std::string_view reason) {
  if (gm) return activity::reportFailure(*this, gm, reason);
  if (GameManager* g = activity::gameOf(*this, gm)) g->onFail(reason);
}

// Leaves the decision buttons, the bar and the HUD controls as they are; callers bring the
// controls back with showControls.
void ScanStation::closeScreen() {
  activity::setActive(*this, scansystem, "scansystem", false);
  activity::setActive(*this, scanobj, "scanobj", false);
  activity::setActive(*this, scancam, "scancam", false);
  activity::setActive(*this, nav, "nav", true);
}

// ---- scancontrols
// -------------------------------------------------------------------------------------------

void scancontrols::describe(lp::TypeBuilder<scancontrols>& t) {
  describeStation(t);
  t.field("dumpl", &scancontrols::dumpl)
      .field("dumcar", &scancontrols::dumcar)
      .field("plcar", &scancontrols::plcar)
      .op("scancomp", &scancontrols::scancomp);
}

void scancontrols::zoneEntered() {
  activity::setActive(*this, dumcar, "dumcar", true);
  activity::setActive(*this, plcar, "plcar", false);
  activity::setActive(*this, dumpl, "dumpl", false);
}

void scancontrols::whileFull() {
  activity::setActive(*this, btnscan, "btnscan", false);
  startRoutine(scancomp());
}

// The waits run in series, so success comes 1 + 2 = 3 seconds after the routine starts. whileFull
// has already hidden btnscan; the hide between the waits counts when the routine is started on its
// own as a registered operation.
lp::TimedRoutine scancontrols::scancomp() {
  co_await lp::wait::seconds(kHideDelay);
  activity::setActive(*this, btnscan, "btnscan", false);
  co_await lp::wait::seconds(kSuccessDelay);
  succeed();
}

// ---- the person scans
// ---------------------------------------------------------------------------------------

void PersonScan::whileFull() {
  // These calls set fixed states and toggle nothing, so repeating them each frame gives the same
  // result. It also means that a decision button hidden elsewhere comes back in the next full
  // frame.
  activity::setActive(*this, btnscan, "btnscan", false);
  activity::setActive(*this, btnclear, "btnclear", true);
  activity::setActive(*this, btnreject, "btnreject", true);
}

// humanscan and scancontrols2 call this on either decision; fw and NextInQueue decide without it.
void PersonScan::scanTrigger() {
  if (auto* anim = activity::on<lp::AnimationController>(*this, dummy, "dummy", "AnimationController"))
    anim->setTrigger("scan");
}

// The registered operations are these two non-virtual entries. Each forwards to the derived
// scanner's private override, so a new person scanner supplies just onClear and onReject.
void PersonScan::clear() { onClear(); }
void PersonScan::reject() { onReject(); }

void humanscan::describe(lp::TypeBuilder<humanscan>& t) {
  describePerson(t);
  t.field("aidummy", &humanscan::aidummy)
      .field("action", &humanscan::action)
      .field("aidummy2", &humanscan::aidummy2);
}

void humanscan::prepare() {
  activity::setActive(*this, dummy, "dummy", false);
  activity::setActive(*this, aidummy, "aidummy", true);
}

// Clearing reports neither a win nor a failure. The steps are those of closeScreen, with the swap
// of aidummy for aidummy2 placed before the camera goes off.
void humanscan::onClear() {
  scanTrigger();
  activity::setActive(*this, scansystem, "scansystem", false);
  activity::setActive(*this, scanobj, "scanobj", false);
  activity::setActive(*this, aidummy, "aidummy", false);
  activity::setActive(*this, aidummy2, "aidummy2", true);
  activity::setActive(*this, scancam, "scancam", false);
  activity::setActive(*this, nav, "nav", true);
  showControls();
}

void humanscan::onReject() {
  showControls();
  scanTrigger();
  fail(kInnocent);
  closeScreen();
}

void scancontrols2::onReject() {
  showControls();
  scanTrigger();
  succeed();
  closeScreen();
}

// Here the screen closes before the failure is reported, while fw reports first. The calls reach
// the HUD and the GameManager, so check how those react to the order before folding the variants
// together.
void scancontrols2::onClear() {
  scanTrigger();
  closeScreen();
  fail(kDangerous);
  showControls();
}

void fw::onReject() {
  showControls();
  succeed();
  closeScreen();
}

void fw::onClear() {
  fail(kDangerous);
  closeScreen();
  showControls();
}

void NextInQueue::onReject() {
  showControls();
  fail(kInnocent);
  closeScreen();
}

// A clearance passes the turn on: nxtscan goes on before this station closes, and no result is
// reported. ff and ff1 both inherit these handlers unchanged.
void NextInQueue::onClear() {
  activity::setActive(*this, nxtscan, "nxtscan", true);
  closeScreen();
  showControls();
}

// ---- pedofilesidentify
// --------------------------------------------------------------------------------------

void pedofilesidentify::describe(lp::TypeBuilder<pedofilesidentify>& t) {
  t.field("btn", &pedofilesidentify::btn)
      .field("Tip", &pedofilesidentify::Tip)
      .field("canvass", &pedofilesidentify::canvass)
      .field("moralimage", &pedofilesidentify::moralimage)
      .op("rightbtn", &pedofilesidentify::rightbtn)
      .op("wrongbtn", &pedofilesidentify::wrongbtn)
      .op("Tipp", &pedofilesidentify::Tipp)
      .op("mytipp", &pedofilesidentify::mytipp);
}

void pedofilesidentify::start() { activity::setActive(*this, canvass, "canvass", true); }

void pedofilesidentify::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player") && present(*this, btn, "btn")) btn->object().setActive(true);
}

void pedofilesidentify::onTriggerExit(lp::Collider& other) {
  if (other.object().compareTag("Player") && present(*this, btn, "btn")) btn->object().setActive(false);
}

void pedofilesidentify::rightbtn() {
  activity::setActive(*this, moralimage, "moralimage", true);
  // The camera is optional. With no LevelManager or no EventCamera the step is skipped and the
  // success still goes out.
  if (LevelManager* lm = LevelManager::instance.get(); lm && lm->EventCamera)
    lm->EventCamera->setActive(true);
  if (GameManager* g = GameManager::Instance.get()) g->onSuccess();
}

void pedofilesidentify::wrongbtn() {
  if (GameManager* g = GameManager::Instance.get()) g->onFail("That was not the suspect");
}

void pedofilesidentify::Tipp() { startRoutine(mytipp()); }

// Hiding the hint depends on this routine resuming; if it were stopped during the wait, Tip would
// stay on.
lp::TimedRoutine pedofilesidentify::mytipp() {
  activity::setActive(*this, Tip, "Tip", true);
  co_await lp::wait::seconds(kTipTime);
  activity::setActive(*this, Tip, "Tip", false);
}

// ---- thiefdetector
// ------------------------------------------------------------------------------------------

void thiefdetector::describe(lp::TypeBuilder<thiefdetector>& t) {
  t.field("gm", &thiefdetector::gm).field("alert", &thiefdetector::alert);
}

void thiefdetector::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // The three steps are independent, so a missing AudioSource or HUD does not keep the failure
  // from being reported.
  if (present(*this, alert, "alert")) alert->play();
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
  if (GameManager* g = activity::gameOf(*this, gm)) g->onFail("You set off the alarm");
}

// The shared bases ScanStation, PersonScan and NextInQueue are not registered; a new concrete
// scanner needs its own line here.
LP_REGISTER(scancontrols);
LP_REGISTER(humanscan);
LP_REGISTER(scancontrols2);
LP_REGISTER(ff);
LP_REGISTER(ff1);
LP_REGISTER(fw);
LP_REGISTER(pedofilesidentify);
LP_REGISTER(thiefdetector);

} // namespace game
