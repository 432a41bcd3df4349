/*
 * Drives the watchers, the watched zone, the survival timer and two delayed starts through
 * per-frame updates and timed routines. A watcher's update measures the distance to the player and
 * settles on one course for the frame: catch, follow or patrol, with the moves themselves shared
 * in the base class. The patrol passes back and forth between a test that notices arrival and a
 * routine that waits and sets the next destination, with the flag go keeping them from
 * overlapping. Both watchers depend on start having looked up the player, agent and animator. Two
 * routines set the world's time scale to 0, which affects everything that runs on scaled time, not
 * just the watcher.
 */
#include "game/activities/Sneaking.h"

#include "game/activities/ActivityRefs.h"
#include "game/audio/AudioManager.h"
#include "game/level/LevelManager.h"
#include "game/progress/PrefsKeys.h"
#include "game/progress/selectmode.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionInfo.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <limits>
#include <string>

namespace game {

namespace {

constexpr std::string_view kCaught = "You were caught";

bool isPlayer(const lp::SceneObject& o) { return o.compareTag("Player"); }

using activity::reportOnSingleton;

} // namespace

// ---- the patrol
// ---------------------------------------------------------------------------------------------

float WatcherPatrol::distanceToPlayer() const {
  // Infinity fails every "closer than" test, so a missing player can be neither caught nor
  // followed.
  if (!mplayer) return std::numeric_limits<float>::infinity();
  return lp::distance(object().position(), mplayer->position());
}

// A random draw leaves destPoint out of the choice; otherwise the leg goes to destPoint, which
// GotoNextPoint moves on. The result is not checked against the list here, so the caller has to do
// it.
int WatcherPatrol::chooseWaypoint() {
  const int count = static_cast<int>(points.size());
  if (isRandom) return world().random().range(0, count - 1);
  return destPoint;
}

// A level file that holds the watcher cannot name the gameplay scene's player, so a watcher left without
// one watches the object tagged "Player".
void WatcherPatrol::takeAgentAndAnimator() {
  // The lookup happens once, at the start. A player tagged later is not picked up, and update then
  // stops at its check of mplayer.
  if (!mplayer) mplayer = world().findWithTag("Player");
  agent = object().get<lp::NavAgent>();
  anim = object().get<lp::AnimationController>();
  // Without an agent only the patrol is lost: followPlayer moves the object directly and still
  // works.
  if (!agent) designerError(*this, "has no NavAgent on its object; it stands still");
}

// Requests the next leg once the agent is within 0.5 m of its destination. The remaining distance
// counts only when no path is still being worked out. go stays true through the 4 s wait; without
// it, a watcher standing at her waypoint would start another routine every frame.
void WatcherPatrol::patrolTest() {
  if (!agent || !agent->isActiveAndEnabled()) return;
  if (!agent->pathPending() && agent->remainingDistance() < kArrived && !go) {
    go = true;
    startRoutine(GotoNextPoint());
  }
}

lp::TimedRoutine WatcherPatrol::GotoNextPoint() {
  co_await lp::wait::seconds(kLegWait);
  const int count = static_cast<int>(points.size());
  const int index = chooseWaypoint();
  // Covers an empty list, a destPoint set out of range in the level data and an unset entry. The
  // routine still runs to its end, so go is cleared and the patrol tries again after another wait.
  if (index < 0 || index >= count || !points[static_cast<size_t>(index)]) {
    designerError(*this, "points has no waypoint " + std::to_string(index));
  } else if (agent) {
    agent->setDestination(points[static_cast<size_t>(index)]->position());
  }
  // Advanced only after the destination is set, so the first leg goes to the destPoint given in
  // the level data. With three points the index runs 0, 1, 2, 0. The count test prevents a modulo
  // by zero.
  if (MoveToStart && count > 0) destPoint = (destPoint + 1) % count;
  go = false;
}

void WatcherPatrol::turnTowardsPlayer() {
  if (!present(*this, mplayer, "mplayer")) return;
  const lp::Vec3 toPlayer = mplayer->position() - object().position();
  // Two objects at the same spot give no direction to look in, so the rotation is left as it is.
  if (glm::length(toPlayer) < 1e-5f) return;
  const float maxDegrees = kTurnRate * world().time().deltaTime * lp::kRad2Deg;
  const lp::Quat facing = lp::lookRotation(object().forward());
  object().setRotation(lp::rotateTowards(facing, lp::lookRotation(toPlayer), maxDegrees));
}

// Sets the position directly instead of giving the agent a destination, so the step is a straight
// line towards the player: 0.02 m in a frame of 0.02 s.
void WatcherPatrol::followPlayer() {
  if (!present(*this, mplayer, "mplayer")) return;
  object().setPosition(
      lp::moveTowards(object().position(), mplayer->position(), world().time().deltaTime * kFollowSpeed));
}

void WatcherPatrol::setAnimationFloats() {
  if (!anim || !agent) return;
  const lp::Vec3 v = agent->velocity();
  anim->setFloat("x", v.x);
  anim->setFloat("y", v.y);
}

void WatcherPatrol::trigger(const char* name) {
  if (anim) anim->setTrigger(name);
}

// ---- teachercaught
// ------------------------------------------------------------------------------------------

void teachercaught::describe(lp::TypeBuilder<teachercaught>& t) {
  describePatrol(t);
  t.field("playe", &teachercaught::playe)
      .field("Sound1", &teachercaught::Sound1)
      .field("sound2", &teachercaught::sound2)
      .op("GotoNextPoint", &teachercaught::GotoNextPoint)
      .op("timescale0", &teachercaught::timescale0);
}

void teachercaught::start() {
  a = false;
  takeAgentAndAnimator();
}

// The dot product is 1 when the player looks straight away from the watcher, 0 when side-on and -1
// when looking at her. The 0.8 threshold therefore accepts about 37 degrees either side of
// straight away. No player, or one at the same spot, gives 0 and so counts as not turned.
float teachercaught::facing() const {
  if (!mplayer) return 0;
  lp::Vec3 dir = mplayer->position() - object().position();
  const float len = glm::length(dir);
  dir = len < 0.00001f ? lp::Vec3{0, 0, 0} : dir / len;
  return glm::dot(mplayer->forward(), dir);
}

// The catch is tested first and ends the frame, then the chase, then the patrol. Level and radius
// are read anew each frame, so a value of x from the level data is overwritten.
void teachercaught::update() {
  level = world().prefs().getInt(keys::kSelectedLevel, 0);
  x = chaseRadius(level);
  if (!present(*this, mplayer, "mplayer")) return;
  const float facingValue = facing();
  const float dist = distanceToPlayer();
  if (facingValue > kBackTurned && dist < kNear) {
    trigger("talk");
    turnTowardsPlayer();
    reportOnSingleton(*this, false, kCaught);
    activity::setActive(*this, fAILSOUND, "fAILSOUND", false);
    startRoutine(timescale0());
    activity::setActive(*this, Sound1, "Sound1", true);
    activity::setActive(*this, sound2, "sound2", false);
    // A disabled agent makes patrolTest return at once, so no new patrol leg is requested after
    // the catch.
    if (agent) agent->setEnabled(false);
    // From now on the chase branch leaves the sounds alone, so the chase sound does not start
    // again after a catch.
    a = true;
    return;
  }
  const float heights = object().position().y + mplayer->position().y;
  // All limits are strict: at exactly 2 m she neither catches nor chases, but patrols. On a level
  // with a 5 m radius, a player 4 m away with her back turned is chased; at 6 m she is not.
  if (dist < static_cast<float>(x) && dist > kNear && facingValue > kBackTurned && heights < kMaxHeights) {
    followPlayer();
    turnTowardsPlayer();
    if (!a) {
      activity::setActive(*this, Sound1, "Sound1", false);
      activity::setActive(*this, sound2, "sound2", true);
    }
  } else {
    activity::setActive(*this, Sound1, "Sound1", true);
    activity::setActive(*this, sound2, "sound2", false);
    patrolTest();
  }
  setAnimationFloats();
}

// The catch freezes the yard a moment after the fail popup has come up.
lp::TimedRoutine teachercaught::timescale0() {
  co_await lp::wait::seconds(kFreezeDelay);
  world().time().timeScale = 0;
}

// ---- teachercaught11
// ----------------------------------------------------------------------------------------

void teachercaught11::describe(lp::TypeBuilder<teachercaught11>& t) {
  describePatrol(t);
  t.field("failcam", &teachercaught11::failcam)
      .field("playerrespwanposition", &teachercaught11::playerrespwanposition)
      .field("failpopup", &teachercaught11::failpopup)
      .op("onfailresume", &teachercaught11::onfailresume)
      .op("GotoNextPoint", &teachercaught11::GotoNextPoint);
}

// Gives 4 m for medium, 5 m for difficult and 2 m for any other stored value.
int teachercaught11::catchRadius(int difficulty) {
  switch (difficulty) {
  case selectmode::kMedium:
    return 4;
  case selectmode::kDifficult:
    return 5;
  default:
    return 2;
  }
}

void teachercaught11::start() {
  startRoutine(holdUntilStart());
  instacce = this;
  // Logs x as the level data set it; the first update replaces it with the catch radius.
  lp::log(std::to_string(x));
  a = false;
  takeAgentAndAnimator();
}

// The room stays frozen until the level's OK button resumes time. The introduction that brings up that
// button runs on scaled time, so freezing at once would never let it appear: the freeze waits for the
// button to show.
lp::TimedRoutine teachercaught11::holdUntilStart() {
  HUD_PopupManager* hud = HUD_PopupManager::Instance.get();
  if (!hud || !hud->StartOKButton) co_return;
  lp::Ref<lp::Button> ok = hud->StartOKButton;
  // The wait also ends if the button reference becomes empty. That is why it is tested again
  // before the freeze: otherwise time would stop with no button there to resume it.
  co_await lp::wait::until([ok] { return !ok || ok->object().activeInHierarchy(); });
  if (ok && ok->object().activeInHierarchy()) world().time().timeScale = 0;
}

// The catch radius is tested before the follow band, so the band starts where the radius ends. On
// medium, a player at 3 m is caught, at 5 m followed, and at 8 m the patrol goes on. The
// difficulty is read each frame, so a change takes effect at once.
void teachercaught11::update() {
  const int difficulty = world().prefs().getInt(keys::kDifficulty, 0);
  selectmode::setSharedSpeed(difficulty);
  x = catchRadius(difficulty);
  if (!present(*this, mplayer, "mplayer")) return;
  const float dist = distanceToPlayer();
  if (dist < static_cast<float>(x)) {
    turnTowardsPlayer();
    activity::setActive(*this, failcam, "failcam", true);
    reportOnSingleton(*this, false, kCaught);
    // Moves the player away in the same frame, after the watcher has turned to where the catch
    // happened. The respawn point must lie outside the largest catch radius, 5 m, from the
    // watcher, or the next update catches the player again.
    moveToRespawn();
    activity::setActive(*this, fAILSOUND, "fAILSOUND", false);
    return;
  }
  if (dist < kFollowFar && dist > kNear) {
    lp::log("follow");
    followPlayer();
    turnTowardsPlayer();
  } else {
    patrolTest();
  }
  setAnimationFloats();
}

void teachercaught11::moveToRespawn() {
  if (present(*this, playerrespwanposition, "playerrespwanposition") && mplayer)
    mplayer->setPosition(playerrespwanposition->position());
}

// Takes back what the catch put on screen and returns the player to the respawn point a second
// time, in case of movement since the catch. The HUD and its parts are each optional; a missing
// one is skipped and the rest still runs.
void teachercaught11::onfailresume() {
  activity::setActive(*this, failcam, "failcam", false);
  activity::setActive(*this, fAILSOUND, "fAILSOUND", false);
  if (GameManager* g = GameManager::Instance.get()) g->dropPendingFailure();
  if (HUD_PopupManager* hud = HUD_PopupManager::Instance.get()) {
    if (hud->LevelFailPopup) hud->LevelFailPopup->setActive(false);
    if (hud->PopCanvas) hud->PopCanvas->setEnabled(false);
    hud->onShowHUD();
  }
  moveToRespawn();
  activity::setActive(*this, failpopup, "failpopup", false);
}

// ---- teacherview
// --------------------------------------------------------------------------------------------

void teacherview::describe(lp::TypeBuilder<teacherview>& t) {
  t.field("caughtscene", &teacherview::caughtscene)
      .field("gm", &teacherview::gm)
      .field("enemy", &teacherview::enemy)
      .field("player", &teacherview::player)
      .op("caught", &teacherview::caught);
}

void teacherview::onTriggerEnter(lp::Collider& other) {
  if (!isPlayer(other.object())) return;
  // The controls go before the wait in caught() begins, and come back only when the scene is over.
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
  activity::setActive(*this, enemy, "enemy", false);
  startRoutine(caught());
}

// The level fails 9 s after the player walks in: 1 s before the scene and 8 s of it. Player and
// controls are restored before the failure is reported. The enemy stays switched off.
lp::TimedRoutine teacherview::caught() {
  co_await lp::wait::seconds(kShowDelay);
  activity::setActive(*this, player, "player", false);
  activity::setActive(*this, caughtscene, "caughtscene", true);
  co_await lp::wait::seconds(kSceneTime);
  activity::setActive(*this, caughtscene, "caughtscene", false);
  activity::setActive(*this, player, "player", true);
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
  if (GameManager* g = activity::gameOf(*this, gm)) g->onFail(kCaught);
}

// ---- teacheranim
// --------------------------------------------------------------------------------------------

void teacheranim::describe(lp::TypeBuilder<teacheranim>& t) { t.op("playanimm", &teacheranim::playanimm); }

void teacheranim::start() {
  anim = object().get<lp::AnimationController>();
  startRoutine(playanimm());
}

// Also callable as an operation by name; each call waits its own 5 s and then sets the trigger.
lp::TimedRoutine teacheranim::playanimm() {
  co_await lp::wait::seconds(kDelay);
  if (present(*this, anim, "anim")) anim->setTrigger("a");
}

// ---- catchplayer
// --------------------------------------------------------------------------------------------

void catchplayer::describe(lp::TypeBuilder<catchplayer>& t) {
  t.field("timerIsRunning", &catchplayer::timerIsRunning)
      .field("timeRemaining", &catchplayer::timeRemaining)
      .field("timeText", &catchplayer::timeText)
      .field("Mask", &catchplayer::Mask)
      .field("AM", &catchplayer::AM)
      .field("progresBarr", &catchplayer::progresBarr)
      .field("moral", &catchplayer::moral)
      .field("timeeText", &catchplayer::timeeText);
}

void catchplayer::start() {
  if (HUD_PopupManager* hud = HUD_PopupManager::Instance.get(); hud && hud->PauseButton)
    hud->PauseButton->object().setActive(false);
  activity::setActive(*this, progresBarr, "progresBarr", true);
  activity::setActive(*this, timeeText, "timeeText", true);
  timerIsRunning = true;
  if (present(*this, Mask, "Mask")) Mask->setFillAmount(1);
}

// A touch at a frame time of 0.02 s takes 0.0002 + 0.2 = 0.2002. Four touches leave 0.1992 of a
// full bar and the fifth empties it; the small extra keeps rounding from leaving a sliver.
void catchplayer::touched() {
  if (present(*this, Mask, "Mask"))
    Mask->setFillAmount(Mask->fillAmount() - (world().time().deltaTime / 100 + kTouch));
}

// Trigger and solid contacts both count, whichever way the colliders are set up. Only the moment
// of entering costs health, so staying in contact takes nothing more.
void catchplayer::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other.object())) touched();
}

void catchplayer::onCollisionEnter(const lp::CollisionInfo& c) {
  if (c.object && isPlayer(*c.object)) touched();
}

void catchplayer::update() {
  if (present(*this, timeText, "timeText")) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(timeRemaining));
    timeText->setText(text);
  }
  // Tested before the timer, and also after it has stopped.
  if (Mask && Mask->fillAmount() <= 0) reportOnSingleton(*this, false, "You were caught");
  if (!timerIsRunning) return;
  // The win comes one frame after the count passes zero: 0.01 s left minus a 0.02 s frame gives
  // -0.01 and returns, and the next update goes on to the lines below.
  if (timeRemaining > 0) {
    timeRemaining -= world().time().deltaTime;
    return;
  }
  lp::log("Time has run out!");
  // Clearing the flag makes the win run once; later updates return before reaching it.
  timerIsRunning = false;
  timeRemaining = 0;
  activity::setActive(*this, moral, "moral", true);
  reportOnSingleton(*this, true);
  // The empty-bar test above keeps running after the win, and a full bar keeps it from reporting a
  // loss.
  if (Mask) Mask->setFillAmount(1);
  if (LevelManager* lm = LevelManager::instance.get(); lm && lm->EventCamera)
    lm->EventCamera->setActive(true);
  // The win sound comes with the level's success; playing it here as well would sound it twice.
  d = true;
}

// ---- Lvl4scr
// ------------------------------------------------------------------------------------------------

void Lvl4scr::describe(lp::TypeBuilder<Lvl4scr>& t) {
  t.field("flaganimator", &Lvl4scr::flaganimator).op("win", &Lvl4scr::win);
}

void Lvl4scr::start() {
  if (present(*this, flaganimator, "flaganimator")) flaganimator->setEnabled(true);
  // The call is made by name, so the string must match the operation registered in describe;
  // renaming one means renaming the other.
  scheduleCall("win", kCeremony);
}

void Lvl4scr::win() { reportOnSingleton(*this, true); }

// WatcherPatrol is not registered itself; its fields come in through describePatrol in each
// watcher's describe.
LP_REGISTER(teachercaught);
LP_REGISTER(teachercaught11);
LP_REGISTER(teacherview);
LP_REGISTER(teacheranim);
LP_REGISTER(catchplayer);
LP_REGISTER(Lvl4scr);

} // namespace game
