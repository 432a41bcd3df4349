/*
 * Drives small scene pranks through trigger volumes, physics steps and timed routines. The trigger
 * handlers, spider's apart, filter the entering object by tag, then set animation parameters and
 * switch scene objects through the activity helpers, which also receive the field's name. Wins
 * leave by two routes: ballroll, ballcol and bannafall report on the singleton, while spider uses
 * succeed, which prefers its own gm. trap starts its delayed part at start; spider and
 * kidswallcontrols start theirs from operations registered in describe.
 */
#include "game/activities/Pranks.h"

#include "game/activities/ActivityRefs.h"
#include "game/audio/AudioManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace game {

using activity::setActive;
using activity::setTrigger;

namespace {

bool tagged(const lp::Collider& c, std::string_view tag) { return c.object().compareTag(tag); }

// The clip goes through the shared AudioManager. Without one the behaviour gets a designer error
// and the caller simply carries on, so sound is not a condition for the rest of a prank.
void playClip(const lp::SceneBehaviour& b, const lp::SoundClip& clip) {
  if (AudioManager* am = AudioManager::instance.get())
    am->PlaySound(clip);
  else
    designerError(b, "no AudioManager has started; the sound is not played");
}

/// Success on `gm`, or on the scene's GameManager when the level file could not name it.
void succeed(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (gm)
    activity::reportSuccess(b, gm);
  else if (GameManager* g = activity::gameOf(b, gm))
    g->onSuccess();
}

} // namespace

// ---- the ball and the banana ------------------------------------------------------------------------------

void ballmove::describe(lp::TypeBuilder<ballmove>& t) { t.field("myplayer", &ballmove::myplayer); }

// Entry and exit form a pair on one bool: this handler sets it and onTriggerExit clears it. Both
// must filter on the same tag, or some other object leaving the volume would end the pose.
void ballmove::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "Player")) return;
  if (auto* anim = activity::on<lp::AnimationController>(*this, myplayer, "myplayer", "AnimationController"))
    anim->setBool("pushball", true);
}

void ballmove::onTriggerExit(lp::Collider& other) {
  if (!tagged(other, "Player")) return;
  if (auto* anim = activity::on<lp::AnimationController>(*this, myplayer, "myplayer", "AnimationController"))
    anim->setBool("pushball", false);
}

LP_REGISTER(ballmove);

void ballroll::describe(lp::TypeBuilder<ballroll>& t) {
  t.field("ped", &ballroll::ped).field("laugh", &ballroll::laugh);
}

void ballroll::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "banana")) return;
  setTrigger(*this, ped, "ped", "bana");
  setActive(*this, laugh, "laugh", true);
  activity::reportOnSingleton(*this, true);
}

LP_REGISTER(ballroll);

void ballcol::describe(lp::TypeBuilder<ballcol>& t) { t.field("ped", &ballcol::ped); }

void ballcol::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "banana")) return;
  setTrigger(*this, ped, "ped", "bana");
  // The clock stops ahead of the report. A scene without a LevelManager skips just this step and
  // still reports the win.
  if (LevelManager* lm = LevelManager::instance.get()) lm->UseTimer = false;
  activity::reportOnSingleton(*this, true);
}

LP_REGISTER(ballcol);

void bannafall::describe(lp::TypeBuilder<bannafall>& t) {
  t.field("myPlayer", &bannafall::myPlayer)
      .field("evcam", &bannafall::evcam)
      .field("sucesssound", &bannafall::sucesssound)
      .field("a", &bannafall::a);
}

void bannafall::onTriggerEnter(lp::Collider& other) {
  // The latch is tested first, so once a is true each later entry returns at once. As a is also a
  // described field, a scene that stores it as true starts with the prank already spent.
  if (a || !tagged(other, "banana")) return;
  setTrigger(*this, myPlayer, "myPlayer", "bana");
  setActive(*this, evcam, "evcam", true);
  activity::reportOnSingleton(*this, true);
  setActive(*this, sucesssound, "sucesssound", true);
  a = true;
}

LP_REGISTER(bannafall);

void slip::describe(lp::TypeBuilder<slip>& t) {
  t.field("walkingplayer", &slip::walkingplayer).field("sliperplayer", &slip::sliperplayer);
}

void slip::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "b")) return;
  // The two figures are separate objects and nothing here moves either of them, so sliperplayer
  // appears wherever the scene has placed it.
  setActive(*this, walkingplayer, "walkingplayer", false);
  setActive(*this, sliperplayer, "sliperplayer", true);
}

LP_REGISTER(slip);

// ---- balon, trap
// -------------------------------------------------------------------------------------------

void balon::describe(lp::TypeBuilder<balon>& t) { t.field("thrust", &balon::thrust); }

// The body is looked up once and kept. fixedUpdate tests the kept reference, so a missing
// RigidBody costs one designer error here and not one per physics step.
void balon::start() {
  m_body = object().get<lp::RigidBody>();
  if (!m_body) designerError(*this, "has no RigidBody on its object; it does not float");
}

void balon::fixedUpdate() {
  // thrust scales the object's up vector: 2 doubles the push of the default 1, 0 gives none and a
  // negative value drives the balloon down.
  if (m_body) m_body->addForce(object().up() * thrust);
}

LP_REGISTER(balon);

void trap::describe(lp::TypeBuilder<trap>& t) {
  t.field("mtrap", &trap::mtrap).field("audioclip", &trap::audioclip).op("trapactive", &trap::trapactive);
}

void trap::start() { startRoutine(trapactive()); }

// The trap and its clip follow the wait in the same resumption, so sight and sound begin together.
// start launches this routine, and describe also registers it as an operation.
lp::TimedRoutine trap::trapactive() {
  co_await lp::wait::seconds(kDelay);
  setActive(*this, mtrap, "mtrap", true);
  playClip(*this, audioclip);
}

LP_REGISTER(trap);

// ---- spider
// ------------------------------------------------------------------------------------------------

void spider::describe(lp::TypeBuilder<spider>& t) {
  t.field("gm", &spider::gm)
      .field("birthcanvas", &spider::birthcanvas)
      .field("bircam", &spider::bircam)
      .field("bircam2", &spider::bircam2)
      .field("playerai", &spider::playerai)
      .field("btn", &spider::btn)
      .field("audioclip", &spider::audioclip)
      .op("vlast", &spider::vlast)
      .op("spiderscare", &spider::spiderscare);
}

// The collider is not examined, so whatever enters the volume opens the panel.
void spider::onTriggerEnter(lp::Collider& other) {
  (void)other;
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
  setActive(*this, birthcanvas, "birthcanvas", true);
  setActive(*this, bircam, "bircam", true);
}

// The desk camera goes off before the teacher's camera comes on. The win is left to spiderscare,
// which gives the animation and the clip kScare seconds to play; birthcanvas is not touched.
void spider::vlast() {
  setTrigger(*this, playerai, "playerai", "scare");
  setActive(*this, btn, "btn", false);
  setActive(*this, bircam, "bircam", false);
  setActive(*this, bircam2, "bircam2", true);
  playClip(*this, audioclip);
  startRoutine(spiderscare());
}

lp::TimedRoutine spider::spiderscare() {
  co_await lp::wait::seconds(kScare);
  succeed(*this, gm);
}

LP_REGISTER(spider);

// ---- kidswallcontrols
// ---------------------------------------------------------------------------------------

void kidswallcontrols::describe(lp::TypeBuilder<kidswallcontrols>& t) {
  t.field("gm", &kidswallcontrols::gm)
      .field("curdecor", &kidswallcontrols::curdecor)
      .field("designcam", &kidswallcontrols::designcam)
      .field("system", &kidswallcontrols::system)
      .field("bt1", &kidswallcontrols::bt1)
      .field("bt2", &kidswallcontrols::bt2)
      .field("bt3", &kidswallcontrols::bt3)
      .op("design1", &kidswallcontrols::design1)
      .op("design2", &kidswallcontrols::design2)
      .op("design3", &kidswallcontrols::design3)
      .op("exitcavas", &kidswallcontrols::exitcavas);
}

// Entry opens the picker but schedules nothing. It closes through exitcavas, which a design pick
// starts; leaving the volume has no handler.
void kidswallcontrols::onTriggerEnter(lp::Collider& other) {
  if (!tagged(other, "Player")) return;
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onHideHUD();
  setActive(*this, curdecor, "curdecor", true);
  setActive(*this, designcam, "designcam", true);
}

void kidswallcontrols::design1() { show(1); }
void kidswallcontrols::design2() { show(2); }
void kidswallcontrols::design3() { show(3); }

// Expects 1 to 3. Each wall gets the result of its own comparison, so a pick also clears the
// previous one: show(2) gives bt1 off, bt2 on, bt3 off. Any other number would hide all three.
void kidswallcontrols::show(int design) {
  setActive(*this, bt1, "bt1", design == 1);
  setActive(*this, bt2, "bt2", design == 2);
  setActive(*this, bt3, "bt3", design == 3);
  startRoutine(exitcavas());
}

// The wait keeps designcam on the wall long enough for the player to see the pick. bt1 to bt3 are
// left as show set them, so the chosen design outlasts the picker.
lp::TimedRoutine kidswallcontrols::exitcavas() {
  co_await lp::wait::seconds(kExit);
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onShowHUD();
  setActive(*this, curdecor, "curdecor", false);
  setActive(*this, system, "system", false);
  setActive(*this, designcam, "designcam", false);
}

LP_REGISTER(kidswallcontrols);

} // namespace game
