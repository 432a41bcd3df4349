/*
 * Turns trigger entries and button presses into a damage fill on an image, which the chase and
 * smashing classes poll each frame to light the fire and finish. The fill is their shared state:
 * handlers add to it, updates compare it with fixed limits, and the outcome goes to the level's
 * manager or the HUD. The pursuit chase and the fleeing driver meet on one scene object, where the
 * driver moves only while the chase is enabled and not ended. The other behaviours are small and
 * independent, changing drag, visibility, colour or sound, some with a timed routine that undoes
 * the change.
 */
#include "game/vehicles/CarChase.h"

#include "game/activities/ActivityRefs.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionInfo.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <string>

namespace game {

using activity::addToBar;
using activity::fillOf;
using activity::setActive;
using activity::setDrag;
using activity::setFill;
using activity::setTrigger;

namespace {

// Both limits are tested with a strict comparison, so the fill has to pass them, not just reach
// them.
constexpr float kFireAbove = 0.7f;
constexpr float kDoneAbove = 0.95f;

// Uses the HUD on the given object when one is assigned, otherwise the shared instance. The result
// can be null, so callers test it before use.
HUD_PopupManager* hudOf(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  return gm ? activity::hudOn(b, gm, "gm") : HUD_PopupManager::Instance.get();
}

bool tagged(const lp::Collider& c, std::string_view tag) { return c.object().compareTag(tag); }

} // namespace

// ---- the pursuit twins ----------------------------------------------------------------------------------

void PursuitChase::start() {
  setActive(*this, chasecarsystem, "chasecarsystem", true);
  setFill(*this, Mask, 0.01f);
}

void PursuitChase::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "PlayerVehicle")) return;
  lp::log("smash");
  // Counting just the constants from the starting fill of 0.01, rams worth 0.15 sum to 0.76 on the
  // fifth, which lights the fire, to 0.91 on the sixth and to 1.06 on the seventh, which ends the
  // chase. At 0.2 each, the fourth gives 0.81 and the fifth 1.01.
  addToBar(*this, Mask, m_k.ram);
}

void PursuitChase::update() {
  // The bar stays full after the end, so without this test every later frame would start another
  // win routine.
  if (m_ended) return;
  const float f = fillOf(*this, Mask);
  if (f > kFireAbove) setActive(*this, fire, "fire", true);
  if (f <= kDoneAbove) return;
  lp::log("asdasd");
  setDrag(*this, rb, "rb", 200);
  setDrag(*this, rb2, "rb2", 200);
  setActive(*this, chasecarsystem, "chasecarsystem", false);
  // The fleeing driver reads this through ended() and gives up throttle and steering from its next
  // step on.
  m_ended = true;
  startRoutine(winLater());
}

lp::TimedRoutine PursuitChase::winLater() {
  // Success comes two seconds after the braking, so for that time ended() is already true while
  // the win has not been reported.
  co_await lp::wait::seconds(2);
  activity::reportSuccess(*this, gm);
}

// ---- carchase -----------------------------------------------------------------------------------------

void carchase::describe(lp::TypeBuilder<carchase>& t) {
  t.field("rb", &carchase::rb)
      .field("goal", &carchase::goal)
      .field("Mask", &carchase::Mask)
      .field("gm", &carchase::gm)
      .field("arrow", &carchase::arrow)
      .field("fire", &carchase::fire)
      .field("healthcanvas", &carchase::healthcanvas);
}

// Adds to whatever fill the scene placed, as this class has no start that resets the bar. From an
// empty bar the sixth entry gives 0.90 and the seventh 1.05, which wins.
void carchase::onTriggerEnter(lp::Collider& other) {
  if (tagged(other, "PlayerVehicle")) addToBar(*this, Mask, 0.15f);
}

void carchase::update() {
  if (m_ended || fillOf(*this, Mask) <= kDoneAbove) return;
  // Set ahead of the report so that success is told once, although the bar stays above the limit.
  m_ended = true;
  lp::log("asdasd");
  setDrag(*this, rb, "rb", 20);
  setActive(*this, fire, "fire", true);
  setActive(*this, arrow, "arrow", false);
  activity::reportSuccess(*this, gm);
}

// ---- carchasehealth, carhealthcom -----------------------------------------------------------------------

void carchasehealth::describe(lp::TypeBuilder<carchasehealth>& t) {
  t.field("gm", &carchasehealth::gm)
      .field("player", &carchasehealth::player)
      .field("fire", &carchasehealth::fire)
      .field("chasecarsystem", &carchasehealth::chasecarsystem)
      .field("sysobj", &carchasehealth::sysobj)
      .field("attackbtn", &carchasehealth::attackbtn)
      .field("Mask", &carchasehealth::Mask)
      .op("smash", &carchasehealth::smash);
}

void carchasehealth::start() { setFill(*this, Mask, 0.01f); }

// This class has no exit handler, so walking away does not end the phase: the controls hidden here
// return in update, once the bar has passed the upper limit.
void carchasehealth::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "Player")) return;
  if (HUD_PopupManager* hud = hudOf(*this, gm)) hud->onhideControl();
  setActive(*this, chasecarsystem, "chasecarsystem", true);
}

// Two presses are enough: 0.01 plus 0.5 gives 0.51, below both limits, and the second gives 1.01,
// above both, so the fire and the end of the phase come in the same update. Hiding the button
// until buttonBack has run spaces the presses a second apart.
void carchasehealth::smash() {
  lp::log("smash");
  setTrigger(*this, player, "player", "attack");
  addToBar(*this, Mask, 0.5f);
  setActive(*this, attackbtn, "attackbtn", false);
  startRoutine(buttonBack());
}

lp::TimedRoutine carchasehealth::buttonBack() {
  co_await lp::wait::seconds(1);
  setActive(*this, attackbtn, "attackbtn", true);
}

// Ends the attack phase on every frame the bar stays full; each step is idempotent.
void carchasehealth::update() {
  if (fillOf(*this, Mask) <= kFireAbove) return;
  setActive(*this, fire, "fire", true);
  if (fillOf(*this, Mask) <= kDoneAbove) return;
  lp::log("asdasd");
  // Nothing in this class empties the bar after start, so if the player enters again with a full
  // bar, the next update takes back what the entry switched on.
  setActive(*this, chasecarsystem, "chasecarsystem", false);
  if (HUD_PopupManager* hud = hudOf(*this, gm)) hud->onshowcontrol();
  setActive(*this, sysobj, "sysobj", false);
}

void carhealthcom::describe(lp::TypeBuilder<carhealthcom>& t) {
  t.field("gm", &carhealthcom::gm)
      .field("doorbreakobj", &carhealthcom::doorbreakobj)
      .field("player", &carhealthcom::player)
      .field("doorbreaksystem", &carhealthcom::doorbreaksystem)
      .field("Mask", &carhealthcom::Mask)
      .field("dummdoor", &carhealthcom::dummdoor)
      .op("smashdoor", &carhealthcom::smashdoor);
}

void carhealthcom::start() { setFill(*this, Mask, 0.01f); }

void carhealthcom::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "Player")) return;
  setActive(*this, doorbreaksystem, "doorbreaksystem", true);
  if (HUD_PopupManager* hud = hudOf(*this, gm)) hud->onhideControl();
}

// Unlike the car's attack button, this one has no pause between presses. From 0.01, six presses
// give 0.91 and the seventh 1.06, which opens the door in the next update.
void carhealthcom::smashdoor() {
  setTrigger(*this, player, "player", "hit");
  addToBar(*this, Mask, 0.15f);
}

void carhealthcom::update() {
  if (fillOf(*this, Mask) <= kDoneAbove) return;
  setTrigger(*this, dummdoor, "dummdoor", "open");
  setActive(*this, doorbreaksystem, "doorbreaksystem", false);
  setActive(*this, doorbreakobj, "doorbreakobj", false);
  if (HUD_PopupManager* hud = hudOf(*this, gm)) hud->onshowcontrol();
}

// ---- aicar ---------------------------------------------------------------------------------------------

void aicar::describe(lp::TypeBuilder<aicar>& t) {
  t.field("route", &aicar::route)
      .field("gm", &aicar::gm)
      .field("speedKmh", &aicar::speedKmh)
      .field("reach", &aicar::reach);
}

// The controller has to sit on this same object. Without one the error is raised here, and
// fixedUpdate then returns without a word on each step.
void aicar::start() {
  if (auto* car = object().get<lp::VehicleController>()) {
    car->externalInput = true;
    car->StartEngine();
  } else {
    designerError(*this, "no VehicleController on the fleeing car");
  }
}

void aicar::fixedUpdate() {
  auto* car = object().get<lp::VehicleController>();
  if (!car || m_escaped) return;
  const auto* chase = object().get<PursuitChase>();
  // The chase is looked up on this object in each step, so enabling it is all the driver needs to
  // set off. A missing, a disabled and an ended chase all count as not chasing.
  const bool chasing = chase && chase->enabled() && !chase->ended();
  // The route is looked at only during a chase, because the first test short-circuits. Otherwise
  // the car gets neither throttle nor steering, and the third argument is true only after an ended
  // chase, not while one is still to begin.
  if (!chasing || !present(*this, route, "route")) {
    car->setInput(0, 0, chase && chase->ended());
    return;
  }
  // An index past the last child gives null, which marks the end of the route. With three children
  // m_next runs through 0, 1 and 2, and 3 means escape; a route without children is finished at
  // once.
  lp::SceneObject* target =
      static_cast<size_t>(m_next) < route->childCount() ? route->child(static_cast<size_t>(m_next)) : nullptr;
  if (!target) {
    // Makes the early return at the top take every later step, so the failure is reported once and
    // the input below is the last one given.
    m_escaped = true;
    car->setInput(0, 0, true);
    activity::reportFailure(*this, gm, "The thief got away");
    return;
  }
  // In the car's own frame x is sideways and z is ahead; height is ignored. Squares are compared
  // to spare a root: with the default reach of 4, a point at x 3 and z 2 gives 13, less than 16,
  // and counts as passed.
  const lp::Vec3 to = object().inverseTransformPoint(target->position());
  if (to.x * to.x + to.z * to.z < reach * reach) {
    ++m_next;
    // The step that passes a waypoint sets no input; the next step aims at the new target.
    return;
  }
  constexpr float kFullLock = 0.5f; // radians off the nose that turn the wheel fully
  // A point 0.25 radians to one side gives half lock. Beyond 0.5 radians, and so also for a point
  // behind the car, the clamp holds the wheel at 1 or -1.
  const float steer = std::clamp(std::atan2(to.x, to.z) / kFullLock, -1.0f, 1.0f);
  // Throttle is all or nothing: full below speedKmh, none at or above it. Excess speed is left to
  // fade, as the brake argument stays false.
  const float throttle = car->speedKmh() < speedKmh ? 1.0f : 0.0f;
  car->setInput(throttle, steer, false);
}

// ---- CHARCHASEactive, lifeactivator ---------------------------------------------------------------------

void CHARCHASEactive::describe(lp::TypeBuilder<CHARCHASEactive>& t) {
  t.field("plocam", &CHARCHASEactive::plocam)
      .field("plosys", &CHARCHASEactive::plosys)
      .field("aicar", &CHARCHASEactive::aicar)
      .field("dumaicar", &CHARCHASEactive::dumaicar);
}

void CHARCHASEactive::onTriggerEnter(lp::Collider&) {
  // No tag is tested, so any collider that enters starts the shot.
  setActive(*this, plocam, "plocam", true);
  // A second collider of the same car arriving during the shot would only restart the same swap.
  if (m_swapping) return;
  m_swapping = true;
  startRoutine(swap());
}

lp::TimedRoutine CHARCHASEactive::swap() {
  co_await lp::wait::seconds(2);
  // Here aicar is this class's scene object field, not the driver class of the same name.
  setActive(*this, aicar, "aicar", true);
  setActive(*this, dumaicar, "dumaicar", false);
  setActive(*this, plocam, "plocam", false);
  setActive(*this, plosys, "plosys", false);
  // Clearing the flag lets a later entry run the whole swap again.
  m_swapping = false;
}

void lifeactivator::describe(lp::TypeBuilder<lifeactivator>& t) {
  t.field("carenemy", &lifeactivator::carenemy).field("tgpoint", &lifeactivator::tgpoint);
}

// An aicar on the same object sets off as well, since it polls whether the chase is enabled. The
// marker is hidden even when no chase was found.
void lifeactivator::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "PlayerVehicle")) return;
  if (auto* chase = activity::on<carchasesystem3>(*this, carenemy, "carenemy", "carchasesystem3"))
    chase->setEnabled(true);
  setActive(*this, tgpoint, "tgpoint", false);
}

// ---- collisionchase, roadblock, truckload -----------------------------------------------------------------

void collisionchase::describe(lp::TypeBuilder<collisionchase>& t) {
  t.field("health", &collisionchase::health)
      .field("slid", &collisionchase::slid)
      .field("levelupp", &collisionchase::levelupp);
}

void collisionchase::start() {
  // The time scale belongs to the world, not to this object, so a value set elsewhere would still
  // apply without this reset.
  world().time().timeScale = 1;
  // Overrides a value set in the designer and so keeps health a multiple of 20, which the test for
  // exactly zero relies on.
  health = 100;
}

void collisionchase::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "criminal")) return;
  health -= 20;
  if (present(*this, slid, "slid")) slid->setValue(static_cast<float>(health));
  lp::log(std::to_string(health));
  // Five hits give 80, 60, 40, 20 and 0. Testing for exactly zero lets the win through once: a
  // sixth hit gives -20 and stops here. A start value or step that skips zero would make the win
  // unreachable.
  if (health != 0) return;
  // A level file cannot name the HUD's GameManager: unset, the running one is told; a step of a longer
  // level is completed instead of winning the whole level.
  if (ActivityObjective* step = levelupp ? levelupp->get<ActivityObjective>() : nullptr)
    step->completed();
  else if (GameManager* g = levelupp ? activity::on<GameManager>(*this, levelupp, "levelupp", "GameManager")
                                     : activity::gameOf(*this, levelupp))
    g->onSuccess();
  lp::log("levelup");
}

void roadblock::describe(lp::TypeBuilder<roadblock>& t) { t.field("gm", &roadblock::gm); }

void roadblock::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "PlayerVehicle")) return;
  activity::reportFailure(*this, gm, "The road is blocked");
  if (HUD_PopupManager* hud = hudOf(*this, gm)) hud->onHideHUD();
}

void truckload::describe(lp::TypeBuilder<truckload>& t) {
  t.field("car", &truckload::car).field("gm", &truckload::gm);
}

void truckload::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "crate")) return;
  // Through the level's failure like every other loss, so the lose sound plays, the popup says why and
  // the run ends (a popup opened by hand left the countdown running and a later win possible).
  constexpr std::string_view kReason = "The cargo fell off";
  // With gm set, the failure goes through that object. Unset, the running manager is looked up,
  // and if there is none nothing is reported, though the HUD is still hidden and the drag still
  // raised.
  if (gm)
    activity::reportFailure(*this, gm, kReason);
  else if (GameManager* g = activity::gameOf(*this, gm))
    g->onFail(kReason);
  if (HUD_PopupManager* hud = hudOf(*this, gm)) hud->onHideHUD();
  setDrag(*this, car, "car", 10);
}

// ---- carstop, rigi, rigizero, cardrag ---------------------------------------------------------------------

void carstop::describe(lp::TypeBuilder<carstop>& t) {
  t.field("car", &carstop::car).field("time_", &carstop::time_).field("cam", &carstop::cam);
}

void carstop::start() {
  setDrag(*this, car, "car", 100);
  // The camera is tested by hand because a start without a shot is allowed.
  if (cam) cam->setActive(true);
  startRoutine(release());
}

lp::TimedRoutine carstop::release() {
  co_await lp::wait::seconds(static_cast<float>(time_));
  if (cam) cam->setActive(false);
  // A fixed value, not the drag the body had before start raised it to 100.
  setDrag(*this, car, "car", 0.05f);
}

void rigi::describe(lp::TypeBuilder<rigi>& t) {
  t.field("rb", &rigi::rb).field("drag_", &rigi::drag_).field("a", &rigi::a);
}

void rigi::start() { a = true; }

void rigi::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "PlayerVehicle")) return;
  setDrag(*this, rb, "rb", 20);
  lp::log("jhsgdjh");
  startRoutine(release());
}

lp::TimedRoutine rigi::release() {
  co_await lp::wait::seconds(1);
  // Sets zero instead of restoring the drag found on entry, so a body that came in with some drag
  // leaves with none.
  setDrag(*this, rb, "rb", 0);
}

void rigizero::describe(lp::TypeBuilder<rigizero>& t) {
  t.field("rb", &rigizero::rb).field("drag_", &rigizero::drag_).field("a", &rigizero::a);
}

void rigizero::start() { a = true; }

void rigizero::onTriggerEnter(lp::Collider& other) {
  // Needs no timer: the drag stays at zero until something else sets it, which makes this the
  // counterpart of a cardrag zone on the same body.
  if (tagged(other, "PlayerVehicle")) setDrag(*this, rb, "rb", 0);
}

void cardrag::describe(lp::TypeBuilder<cardrag>& t) { t.field("car", &cardrag::car); }

void cardrag::onTriggerEnter(lp::Collider& other) {
  // Nothing here lowers the drag again, so the slowdown outlasts the zone.
  if (tagged(other, "PlayerVehicle")) setDrag(*this, car, "car", 10);
}

// ---- tyrebrust, spritecolorshift, CarLights -------------------------------------------------------------

void tyrebrust::describe(lp::TypeBuilder<tyrebrust>& t) { t.field("car", &tyrebrust::car); }

// Replaces the rotation the object was placed with.
void tyrebrust::start() { object().setEulerAngles({1.791f, 179.191f, -5.095f}); }

void spritecolorshift::describe(lp::TypeBuilder<spritecolorshift>& t) {
  t.field("m_NewColor", &spritecolorshift::m_NewColor)
      .field("m_Red", &spritecolorshift::m_Red)
      .field("m_Blue", &spritecolorshift::m_Blue)
      .field("m_Green", &spritecolorshift::m_Green);
}

void spritecolorshift::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "Player") && !tagged(other, "PlayerVehicle")) return;
  // Looked up on entry, so a renderer assigned in the designer is overwritten by the one on this
  // object.
  m_SpriteRenderer = object().get<lp::MeshRenderer>();
  if (present(*this, m_SpriteRenderer, "m_SpriteRenderer")) m_SpriteRenderer->setColor({0, 1, 0, 1});
}

void CarLights::describe(lp::TypeBuilder<CarLights>& t) {
  t.field("lightToActivate", &CarLights::lightToActivate);
}

void CarLights::start() {
  setActive(*this, lightToActivate, "lightToActivate", false);
  // Stays null when the light carries no animation; the entry handler allows for that.
  if (lightToActivate) anim = lightToActivate->get<lp::AnimationController>();
}

void CarLights::onTriggerEnter(lp::Collider&) {
  setActive(*this, lightToActivate, "lightToActivate", true);
  if (anim) anim->setEnabled(true);
}

// ---- Collisions, CollisionStay --------------------------------------------------------------------------

void Collisions::describe(lp::TypeBuilder<Collisions>& t) {
  t.field("crash", &Collisions::crash).field("beep", &Collisions::beep);
}

void Collisions::onCollisionEnter(const lp::CollisionInfo&) {
  if (present(*this, crash, "crash")) crash->play();
  collided = true;
  // A new impact restarts the wait. After a hit at 10.0 seconds the beep can begin once the time
  // has passed 10.8.
  timer = static_cast<float>(world().time().time);
}

void Collisions::onCollisionExit(const lp::CollisionInfo&) { collided = false; }

void Collisions::update() {
  if (!collided || world().time().time <= timer + 0.8) return;
  // The isPlaying test lets each beep run to its end instead of restarting it every frame. Ending
  // the contact stops new beeps but does not cut off one already sounding.
  if (present(*this, beep, "beep") && !beep->isPlaying()) beep->play();
}

void CollisionStay::describe(lp::TypeBuilder<CollisionStay>& t) { t.field("beep", &CollisionStay::beep); }

void CollisionStay::onCollisionEnter(const lp::CollisionInfo&) {
  CollidCheck = true;
  StartTime = static_cast<float>(world().time().time);
}

void CollisionStay::onCollisionExit(const lp::CollisionInfo&) { CollidCheck = false; }

void CollisionStay::update() {
  // The comparison lets the beep start at exactly one second, while Collisions waits until its
  // limit has been passed.
  if (!CollidCheck || world().time().time < StartTime + 1.0) return;
  if (present(*this, beep, "beep") && !beep->isPlaying()) beep->play();
}

// PursuitChase is not registered itself: its constructor is protected and needs the ram constant,
// which the two derived classes supply.
LP_REGISTER(carchasesystem3);
LP_REGISTER(chasecarforenemy);
LP_REGISTER(carchase);
LP_REGISTER(carchasehealth);
LP_REGISTER(carhealthcom);
LP_REGISTER(aicar);
LP_REGISTER(CHARCHASEactive);
LP_REGISTER(lifeactivator);
LP_REGISTER(collisionchase);
LP_REGISTER(roadblock);
LP_REGISTER(truckload);
LP_REGISTER(carstop);
LP_REGISTER(rigi);
LP_REGISTER(rigizero);
LP_REGISTER(cardrag);
LP_REGISTER(tyrebrust);
LP_REGISTER(spritecolorshift);
LP_REGISTER(CarLights);
LP_REGISTER(Collisions);
LP_REGISTER(CollisionStay);

} // namespace game
