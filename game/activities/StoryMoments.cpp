/*
 * Runs short scripted scenes in two steps: an engine callback or a bound operation makes the
 * immediate changes, then, in most of the scripts, a timed routine waits and finishes the scene.
 * Much of the state lives in the scene objects that are switched on and off; beyond that, the
 * stall counts purchases and spends the saved balance, and two scripts keep a routine handle so
 * that their cycles do not overlap. Scene references mostly go through the activity helpers
 * together with the field's own name. selfie and footageexit show the controls again themselves,
 * so their hide and show calls must stay paired.
 */
#include "game/activities/StoryMoments.h"

#include "game/activities/ActivityRefs.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelStartCutscene.h"
#include "game/progress/LookSwaps.h"
#include "game/progress/PrefsKeys.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/ScreenDistortion.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"

namespace game {

// ---- the lesson ----------------------------------------------------------------------------------------

void Lvl3scr::describe(lp::TypeBuilder<Lvl3scr>& t) {
  // startg is published as an operation as well as being launched by start(), so binding it in a
  // scene runs the sequence once more on top of the automatic one.
  t.field("teacher", &Lvl3scr::teacher)
      .field("quizgame", &Lvl3scr::quizgame)
      .field("cam", &Lvl3scr::cam)
      .op("startg", &Lvl3scr::startg);
}

void Lvl3scr::start() { startNamedRoutine("startg", startg()); }

// After the wait each step is guarded on its own: if the teacher carries no AnimationController,
// the quiz still comes up and the camera motion is still tried.
lp::TimedRoutine Lvl3scr::startg() {
  co_await lp::wait::seconds(kTalkTime);
  if (auto* talk = activity::on<lp::AnimationController>(*this, teacher, "teacher", "AnimationController"))
    talk->setEnabled(false);
  activity::setActive(*this, quizgame, "quizgame", true);
  if (auto* shot = activity::on<LevelStartCutscene>(*this, cam, "cam", "LevelStartCutscene"))
    shot->setEnabled(true);
}

// ---- the market stall ------------------------------------------------------------------------------------

void shopping::describe(lp::TypeBuilder<shopping>& t) {
  // The purchase count a is not published: it is run-time state that begins at 0 with each new
  // stall object, while the money already spent stays spent in the prefs.
  t.field("buypopup", &shopping::buypopup)
      .field("p1", &shopping::p1)
      .field("p2", &shopping::p2)
      .field("bag", &shopping::bag)
      .field("ObjectiveName", &shopping::ObjectiveName)
      .op("yesbtn", &shopping::yesbtn)
      .op("nobtn", &shopping::nobtn);
}

// The tag check keeps other colliders from opening the offer. Walking in spends nothing; the
// balance changes only in yesbtn().
void shopping::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) activity::setActive(*this, buypopup, "buypopup", true);
}

// Sells one item per press. Starting from 60, three presses leave 40, 20 and 0 and bring a to 3,
// which update() then picks up.
void shopping::yesbtn() {
  // The money is the saved balance, which the money labels of the HUD mirror every frame.
  lp::PrefsStore& prefs = world().prefs();
  // A balance that was never saved reads as 0, so the purchase is refused.
  const int money = prefs.getInt(keys::kMoney, 0);
  // Leaving before hideOffer() is what keeps the popup up after a refusal. A balance of exactly 20
  // passes and drops to 0, 19 does not, so a purchase cannot take the balance below zero.
  if (money < kPrice) return;
  a += 1;
  prefs.setInt(keys::kMoney, money - kPrice);
  hideOffer();
}

void shopping::nobtn() { hideOffer(); }

// Shared by both answers. The stall's own volume is left alone, so walking in again reopens the
// offer for the next item.
void shopping::hideOffer() {
  activity::setActive(*this, buypopup, "buypopup", false);
  activity::setActive(*this, p1, "p1", false);
  activity::setActive(*this, p2, "p2", false);
}

// Polls the count instead of reacting inside yesbtn(), so the bag appears and the objective is
// reported from the next update() after the third purchase. A scene without a LevelManager still
// gets its bag.
void shopping::update() {
  if (a != kPurchases) return;
  activity::setActive(*this, bag, "bag", true);
  // Reported every frame while it holds; the level counts an objective once.
  if (LevelManager* lm = LevelManager::instance.get()) lm->TaskCompleted(ObjectiveName);
}

// ---- shared steps
// -------------------------------------------------------------------------------------------

namespace {

using activity::setActive;
using activity::setTrigger;

// Does nothing when no HUD is found, so a scene can run without one. showControls() is the
// counterpart and must be given the same gm to reach the same HUD.
void hideControls(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (HUD_PopupManager* hud = activity::hudOf(b, gm)) hud->onhideControl();
}

void showControls(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (HUD_PopupManager* hud = activity::hudOf(b, gm)) hud->onshowcontrol();
}

} // namespace

// ---- selfie
// -------------------------------------------------------------------------------------------------

void selfie::describe(lp::TypeBuilder<selfie>& t) {
  t.field("camclick", &selfie::camclick)
      .field("player", &selfie::player)
      .field("gm", &selfie::gm)
      .field("selfiecanvas", &selfie::selfiecanvas)
      .field("selfietrig", &selfie::selfietrig);
}

// The collider is not checked, unlike in shopping and homecoming, so whatever the volume reports
// sets the photo off. Everything switched on here is undone by camoff(), which therefore has to be
// started on every entry.
void selfie::onTriggerEnter(lp::Collider&) {
  activity::play(*this, camclick, "camclick");
  setTrigger(*this, player, "player", "texton");
  hideControls(*this, gm);
  setActive(*this, selfiecanvas, "selfiecanvas", true);
  startNamedRoutine("camoff", camoff());
}

// Mirrors onTriggerEnter() after 4 s. The spot goes last, once the bubble, the controls and the
// canvas are already back to normal.
lp::TimedRoutine selfie::camoff() {
  co_await lp::wait::seconds(kShowTime);
  setTrigger(*this, player, "player", "textoff");
  showControls(*this, gm);
  setActive(*this, selfiecanvas, "selfiecanvas", false);
  setActive(*this, selfietrig, "selfietrig", false);
}

// ---- birthdayblast
// --------------------------------------------------------------------------------------------

void birthdayblast::describe(lp::TypeBuilder<birthdayblast>& t) {
  t.field("gm", &birthdayblast::gm)
      .field("birthcanvas", &birthdayblast::birthcanvas)
      .field("bircam", &birthdayblast::bircam)
      .field("playerai", &birthdayblast::playerai)
      .field("fire", &birthdayblast::fire)
      .field("btn", &birthdayblast::btn)
      .field("blast", &birthdayblast::blast)
      .field("PlayerMaterial", &birthdayblast::PlayerMaterial)
      .field("ChanegMaterial", &birthdayblast::ChanegMaterial)
      .op("vlast", &birthdayblast::vlast);
}

// Only sets the stage: the prank waits for the panel's button, which calls vlast().
void birthdayblast::onTriggerEnter(lp::Collider&) {
  hideControls(*this, gm);
  setActive(*this, birthcanvas, "birthcanvas", true);
  setActive(*this, bircam, "bircam", true);
}

// The button is hidden in the same step that starts the routine, so it cannot be pressed a second
// time while the fuse burns.
void birthdayblast::vlast() {
  setTrigger(*this, playerai, "playerai", "blast");
  setActive(*this, fire, "fire", true);
  setActive(*this, btn, "btn", false);
  startNamedRoutine("pranksuc", pranksuc());
}

// Timed from the press: the burst comes at 1 s and the success report at 3 s, because the second
// wait starts when the first part is done.
lp::TimedRoutine birthdayblast::pranksuc() {
  co_await lp::wait::seconds(1);
  setActive(*this, blast, "blast", true);
  // Swapped in the same step as the burst appears, so the change of look coincides with it.
  applyMaterial(PlayerMaterial, ChanegMaterial);
  setActive(*this, fire, "fire", false);
  co_await lp::wait::seconds(2);
  activity::reportSuccess(*this, gm);
}

// ---- giftopeninmg
// ---------------------------------------------------------------------------------------------

void giftopeninmg::describe(lp::TypeBuilder<giftopeninmg>& t) {
  t.field("gm", &giftopeninmg::gm)
      .field("system", &giftopeninmg::system)
      .field("dummy", &giftopeninmg::dummy)
      .field("dummy2", &giftopeninmg::dummy2)
      .field("dummy3", &giftopeninmg::dummy3)
      .field("trigobj", &giftopeninmg::trigobj)
      .op("giftopen", &giftopeninmg::giftopen);
}

// Shows the panel and takes the controls away; nothing opens until giftopen() is called by its
// button.
void giftopeninmg::onTriggerEnter(lp::Collider&) {
  setActive(*this, system, "system", true);
  hideControls(*this, gm);
}

// Runs in one go without a routine, so the contents appear as the boxes begin to open. Putting
// trigobj away keeps the panel from coming back when the player walks up again.
void giftopeninmg::giftopen() {
  lp::log("asdsd");
  setTrigger(*this, dummy, "dummy", "open");
  setTrigger(*this, dummy2, "dummy2", "open");
  setActive(*this, dummy3, "dummy3", true);
  setActive(*this, system, "system", false);
  setActive(*this, trigobj, "trigobj", false);
}

// ---- steal
// ------------------------------------------------------------------------------------------------------

void steal::describe(lp::TypeBuilder<steal>& t) {
  t.field("firecanvas", &steal::firecanvas)
      .field("water", &steal::water)
      .field("fire", &steal::fire)
      .field("fireobj", &steal::fireobj)
      .op("fireoff", &steal::fireoff);
}

// The panel follows the player's presence: shown on entry, hidden on exit. Leaving does not stop a
// watering() that is already running.
void steal::onTriggerEnter(lp::Collider&) { setActive(*this, firecanvas, "firecanvas", true); }
void steal::onTriggerExit(lp::Collider&) { setActive(*this, firecanvas, "firecanvas", false); }

// Only the spray starts at once; the fire keeps burning until watering() ends it.
void steal::fireoff() {
  setActive(*this, water, "water", true);
  startNamedRoutine("watering", watering());
}

// Measured from the press, the fire, the panel and the water go at 3 s and fireobj at 5 s. The
// panel is hidden here too because the player may still be standing in the volume.
lp::TimedRoutine steal::watering() {
  co_await lp::wait::seconds(3);
  setActive(*this, fire, "fire", false);
  setActive(*this, firecanvas, "firecanvas", false);
  setActive(*this, water, "water", false);
  co_await lp::wait::seconds(2);
  setActive(*this, fireobj, "fireobj", false);
}

// ---- homecoming, swimming, swimoffcnt, Cloth
// ------------------------------------------------------------------

void homecoming::describe(lp::TypeBuilder<homecoming>& t) {
  t.field("clip1", &homecoming::clip1).field("clip2", &homecoming::clip2);
}

// Only the player is greeted; other colliders with a different tag are ignored.
void homecoming::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) startNamedRoutine("home", home());
}

// The second wait counts from the start of clip1, not its end, so clip2 begins 3.2 s after entry
// and overlaps a first clip longer than 2 s.
lp::TimedRoutine homecoming::home() {
  co_await lp::wait::seconds(1.2f);
  activity::play(*this, clip1, "clip1");
  co_await lp::wait::seconds(2);
  activity::play(*this, clip2, "clip2");
}

void swimming::describe(lp::TypeBuilder<swimming>& t) {
  t.field("player", &swimming::player).field("swimcontrols", &swimming::swimcontrols);
}

// Differs from swimoffcnt only in the animation trigger it sends; both put swimcontrols away.
void swimming::onTriggerEnter(lp::Collider&) {
  setTrigger(*this, player, "player", "swim");
  setActive(*this, swimcontrols, "swimcontrols", false);
}

void swimoffcnt::describe(lp::TypeBuilder<swimoffcnt>& t) {
  t.field("player", &swimoffcnt::player).field("swimcontrols", &swimoffcnt::swimcontrols);
}

// Ends the swim that swimming began, so both scripts need the same player object for the triggers
// to pair up.
void swimoffcnt::onTriggerEnter(lp::Collider&) {
  setTrigger(*this, player, "player", "swimoff");
  setActive(*this, swimcontrols, "swimcontrols", false);
}

void Cloth::describe(lp::TypeBuilder<Cloth>& t) { t.field("cloth", &Cloth::cloth); }

// A bump during the sound is ignored instead of restarting it, so repeated contacts do not make it
// stutter. The presence test comes first because the next one dereferences cloth.
void Cloth::onCollisionEnter(const lp::CollisionInfo&) {
  if (present(*this, cloth, "cloth") && !cloth->isPlaying()) cloth->play();
}

// ---- report
// -------------------------------------------------------------------------------------------------------

void report::describe(lp::TypeBuilder<report>& t) {
  t.field("gm", &report::gm).field("babyrep", &report::babyrep).field("reptrig", &report::reptrig);
}

// The screen comes up at once and reps() takes it down, so the routine must be started whenever
// the screen is shown.
void report::onTriggerEnter(lp::Collider&) {
  setActive(*this, babyrep, "babyrep", true);
  hideControls(*this, gm);
  startNamedRoutine("reps", reps());
}

// Putting reptrig away along with the screen means that walking back does not replay the report.
lp::TimedRoutine report::reps() {
  co_await lp::wait::seconds(kShowTime);
  setActive(*this, babyrep, "babyrep", false);
  setActive(*this, reptrig, "reptrig", false);
}

// ---- atmdraw
// ------------------------------------------------------------------------------------------------------

void atmdraw::describe(lp::TypeBuilder<atmdraw>& t) {
  t.field("atm", &atmdraw::atm)
      .field("dummy", &atmdraw::dummy)
      .field("money", &atmdraw::money)
      .field("canatm", &atmdraw::canatm)
      .field("dollar", &atmdraw::dollar)
      .op("btnmoney", &atmdraw::btnmoney);
}

// Both animations and the notes start together. The panel stays up until exitatm(), leaving 2 s
// for them to be seen.
void atmdraw::btnmoney() {
  setTrigger(*this, atm, "atm", "money");
  setTrigger(*this, dummy, "dummy", "pick");
  setActive(*this, money, "money", true);
  startNamedRoutine("exitatm", exitatm());
}

// Clears canatm and dollar only; money, switched on by btnmoney(), is left as it is.
lp::TimedRoutine atmdraw::exitatm() {
  co_await lp::wait::seconds(2);
  setActive(*this, canatm, "canatm", false);
  setActive(*this, dollar, "dollar", false);
}

// ---- gogles
// ------------------------------------------------------------------------------------------------------

void gogles::describe(lp::TypeBuilder<gogles>& t) {
  t.field("canv", &gogles::canv)
      .field("goglebtn", &gogles::goglebtn)
      .field("myparticle", &gogles::myparticle)
      .op("gogle", &gogles::gogle);
}

// Keeping the handle of this first cycle is what stops update() from starting a second one beside
// it in the opening frames.
void gogles::start() {
  setActive(*this, canv, "canv", true);
  activity::setInteractable(*this, goglebtn, "goglebtn", true);
  m_cycle = startRoutine(intrectbtn());
}

void gogles::update() {
  // One open-and-rest cycle at a time: a new one begins once the button is open again after its rest.
  if (goglebtn && goglebtn->interactable() && !routineRunning(m_cycle)) m_cycle = startRoutine(intrectbtn());
}

// One cycle lasts 18 s: open from 0 to 3, resting from 3 to 18, then open again. That last step
// matters, because update() begins the next cycle only when it finds the button interactable.
lp::TimedRoutine gogles::intrectbtn() {
  activity::setInteractable(*this, goglebtn, "goglebtn", true);
  co_await lp::wait::seconds(kOpenTime);
  activity::setInteractable(*this, goglebtn, "goglebtn", false);
  co_await lp::wait::seconds(kRestTime);
  activity::setInteractable(*this, goglebtn, "goglebtn", true);
}

// Closes the button early without touching the running cycle: pressed at 1 s, it still opens at 18
// s. One opening therefore gives one press.
void gogles::gogle() {
  startNamedRoutine("dunkmod", dunkmod());
  activity::setInteractable(*this, goglebtn, "goglebtn", false);
}

// A press made at the very end of the open time sways until about 6 s, well before the button
// returns at 18 s, so two presses do not share m_sway.
lp::TimedRoutine gogles::dunkmod() {
  m_sway = lp::Ref<lp::ScreenDistortion>(lp::ScreenDistortion::switchOn(world()));
  setActive(*this, myparticle, "myparticle", true);
  co_await lp::wait::seconds(kSwayTime);
  setActive(*this, myparticle, "myparticle", false);
  // The reference is tested again because the distortion may have gone during the 3 s wait.
  if (m_sway) m_sway->setEnabled(false);
}

// ---- MaterialChange, changeskybox
// ------------------------------------------------------------------------------

void MaterialChange::describe(lp::TypeBuilder<MaterialChange>& t) {
  // startMaterial is published as "start" under another C++ name because a method called start()
  // would override the engine callback and run unasked.
  t.field("mats", &MaterialChange::mats)
      .field("index", &MaterialChange::index)
      .op("start", &MaterialChange::startMaterial)
      .op("custom", &MaterialChange::custom)
      .op("unlit", &MaterialChange::unlit);
}

void MaterialChange::startMaterial() { give(index); }
void MaterialChange::custom() { give(0); }
void MaterialChange::unlit() { give(1); }

// The index is checked before any renderer is touched, so a bad one changes nothing. With a single
// entry in mats, custom() works while unlit() asks for 1, fails the range test and reports it.
void MaterialChange::give(int i) {
  if (i < 0 || i >= static_cast<int>(mats.size())) {
    designerError(*this, "mats has no entry " + std::to_string(i));
    return;
  }
  for (lp::MeshRenderer* r : object().getAll<lp::MeshRenderer>()) mats[static_cast<size_t>(i)].applyTo(*r);
}

void changeskybox::describe(lp::TypeBuilder<changeskybox>& t) {
  t.field("secondskybox", &changeskybox::secondskybox);
}

// Applied once, so a camera or RenderSettings created later keeps its own colour.
void changeskybox::start() {
  // The sky is what every camera clears to behind the world; the distance fog is its horizon, so it
  // takes the same colour (a day-blue haze under a night sky would read as a glowing wall).
  for (lp::Camera* camera : world().findAllBehaviours<lp::Camera>(true)) camera->background = secondskybox;
  // The fog lives in separate objects from the cameras, hence a second pass with the same colour.
  for (lp::RenderSettings* look : world().findAllBehaviours<lp::RenderSettings>(true))
    look->fogColor = secondskybox;
}

// ---- mobc, footageexit
// ------------------------------------------------------------------------------------------

void mobc::describe(lp::TypeBuilder<mobc>& t) { t.field("mobcontrols", &mobc::mobcontrols); }

// Lasts only until the first showLater() finishes, about 0.1 s later.
void mobc::start() { setActive(*this, mobcontrols, "mobcontrols", false); }

void mobc::update() {
  // One call back at a time: while the game is paused or frozen the 0.1 s never pass, and a new one begun
  // every frame would pile up for as long as the freeze lasts.
  if (!routineRunning(m_pending)) m_pending = startRoutine(showLater());
}

// Sets the controls active whether or not they already are. When it ends, m_pending is no longer
// running, and that lets update() start the next one.
lp::TimedRoutine mobc::showLater() {
  co_await lp::wait::seconds(kDelay);
  setActive(*this, mobcontrols, "mobcontrols", true);
}

void footageexit::describe(lp::TypeBuilder<footageexit>& t) {
  t.field("gm", &footageexit::gm)
      .field("footage", &footageexit::footage)
      .op("instructionoff", &footageexit::instructionoff);
}

// Hidden from the start with no timer: the controls return only through instructionoff().
void footageexit::start() { hideControls(*this, gm); }

// Closes the instruction first, then undoes the hide made in start() through the same gm.
void footageexit::instructionoff() {
  setActive(*this, footage, "footage", false);
  showControls(*this, gm);
}

LP_REGISTER(Lvl3scr);
LP_REGISTER(shopping);
LP_REGISTER(selfie);
LP_REGISTER(birthdayblast);
LP_REGISTER(giftopeninmg);
LP_REGISTER(steal);
LP_REGISTER(homecoming);
LP_REGISTER(swimming);
LP_REGISTER(swimoffcnt);
LP_REGISTER(Cloth);
LP_REGISTER(report);
LP_REGISTER(atmdraw);
LP_REGISTER(gogles);
LP_REGISTER(MaterialChange);
LP_REGISTER(changeskybox);
LP_REGISTER(mobc);
LP_REGISTER(footageexit);

} // namespace game
