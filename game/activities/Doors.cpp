/*
 * Turns zone entries and button presses into animator calls that open, shut or break doors, and
 * runs a few fixtures on the same pattern. Typically onTriggerEnter shows a button, the button's
 * method fires the animation, and whatever must happen later sits in a routine that waits and then
 * carries on. Routines are started without being awaited, so the rest of the starting method does
 * not wait for them. Key doors read the inventory on each entry, and putting the key away is what
 * stops them offering the button again. Trigger names belong to the animation controllers: several
 * doors open on "close".
 */
#include "game/activities/Doors.h"

#include "game/activities/ActivityRefs.h"
#include "game/activities/CarriedItems.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerState.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

bool isPlayer(const lp::Collider& c) { return c.object().compareTag("Player"); }

lp::AnimationController* animatorOf(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& obj,
                                    std::string_view field) {
  return activity::on<lp::AnimationController>(b, obj, field, "AnimationController");
}

// Without a controller the trigger is dropped and nothing else happens, so a door with an unset
// reference still runs the caller's other steps, such as hiding the button or completing the
// objective.
void setTrigger(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& obj, std::string_view field,
                std::string_view trigger) {
  if (lp::AnimationController* a = animatorOf(b, obj, field)) a->setTrigger(trigger);
}

void showButton(const lp::SceneBehaviour& b, const lp::Ref<lp::Button>& button, std::string_view field,
                bool on) {
  if (present(b, button, field)) button->object().setActive(on);
}

// The sound reference is taken by value because this is a coroutine: a copy lives in its frame and
// is still valid after the wait. The behaviour is only held by reference, so it has to outlive the
// routine. With 5 seconds passed in, the object goes active at 0 s and inactive at 5 s.
lp::TimedRoutine soundFor(const lp::SceneBehaviour& b, lp::Ref<lp::SceneObject> sound, float seconds) {
  activity::setActive(b, sound, "dooropensound", true);
  co_await lp::wait::seconds(seconds);
  activity::setActive(b, sound, "dooropensound", false);
}

} // namespace

// ---- lockeddoor
// ---------------------------------------------------------------------------------------------

void lockeddoor::describe(lp::TypeBuilder<lockeddoor>& t) {
  t.field("doorToOpen", &lockeddoor::doorToOpen)
      .field("hand", &lockeddoor::hand)
      .field("keypanelbtn", &lockeddoor::keypanelbtn)
      .field("dooropensound", &lockeddoor::dooropensound)
      .field("key1", &lockeddoor::key1)
      .field("ObjectiveName", &lockeddoor::ObjectiveName)
      .op("actionbtndoor", &lockeddoor::actionbtndoor)
      .op("doorsound", &lockeddoor::doorsound);
}

// The key is tested at the moment of entry only. A player who takes the key while already standing
// in the zone has to leave and enter again to get the button. Once shown, it stays until
// actionbtndoor hides it, as leaving the zone does not.
void lockeddoor::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other) && inventory::inHand(key1)) showButton(*this, hand, "hand", true);
}

void lockeddoor::actionbtndoor() {
  // The spear is a side effect of opening this door, not a condition for it: with no live
  // inventory this step is skipped and the door opens all the same.
  if (inventory* items = inventory::instamce.get())
    activity::setActive(*this, items->spear, "the inventory's spear", true);
  // "close" is the trigger that opens this door. The string has to match the parameter in the
  // door's controller, so renaming it here alone would leave the door shut.
  setTrigger(*this, doorToOpen, "doorToOpen", "close");
  showButton(*this, hand, "hand", false);
  startRoutine(doorsound());
  activity::setInteractable(*this, keypanelbtn, "keypanelbtn", false);
  // Taking the key out of the hand also locks out a repeat: inHand(key1) is then false, so the
  // next entry no longer shows the button.
  activity::setActive(*this, key1, "key1", false);
  activity::completeTask(*this, ObjectiveName);
}

lp::TimedRoutine lockeddoor::doorsound() { return soundFor(*this, dooropensound, kSoundTime); }

// ---- morguelockeddoor
// ---------------------------------------------------------------------------------------

void morguelockeddoor::describe(lp::TypeBuilder<morguelockeddoor>& t) {
  t.field("doorToOpen", &morguelockeddoor::doorToOpen)
      .field("morguebed", &morguelockeddoor::morguebed)
      .field("hand", &morguelockeddoor::hand)
      .field("spearpanelbutton", &morguelockeddoor::spearpanelbutton)
      .field("dooropensound", &morguelockeddoor::dooropensound)
      .field("key1", &morguelockeddoor::key1)
      .field("axe", &morguelockeddoor::axe)
      .field("grany", &morguelockeddoor::grany)
      .field("grany1", &morguelockeddoor::grany1)
      .field("ObjectiveName", &morguelockeddoor::ObjectiveName)
      .field("usetimer", &morguelockeddoor::usetimer)
      .field("dialougeposimage", &morguelockeddoor::dialougeposimage)
      .field("Tasskbarr", &morguelockeddoor::Tasskbarr)
      .field("diolugeopos", &morguelockeddoor::diolugeopos)
      .field("dilogues", &morguelockeddoor::dilogues)
      .op("actionbtndoor", &morguelockeddoor::actionbtndoor)
      .op("doorsound", &morguelockeddoor::doorsound)
      .op("fade", &morguelockeddoor::fade)
      .op("startdialogue", &morguelockeddoor::startdialogue);
}

// Unlike lockeddoor, this door also needs its panel entry to be set and interactable.
// actionbtndoor switches that entry off, so an opened door stays quiet even if the key is back in
// hand. With spearpanelbutton unset the button is not offered at all.
void morguelockeddoor::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other) && inventory::inHand(key1) && spearpanelbutton && spearpanelbutton->interactable())
    showButton(*this, hand, "hand", true);
}

void morguelockeddoor::actionbtndoor() {
  setTrigger(*this, doorToOpen, "doorToOpen", "close");
  showButton(*this, hand, "hand", false);
  startRoutine(doorsound());
  activity::setInteractable(*this, spearpanelbutton, "spearpanelbutton", false);
  activity::setActive(*this, key1, "key1", false);
  // Only the door's own AudioSource is switched off here. The opening sound is a separate object,
  // dooropensound, which doorsound turns on and off.
  if (doorToOpen)
    if (auto* creak = doorToOpen->get<lp::AudioSource>()) creak->setEnabled(false);
}

// Runs the whole scene after the door opens, timed from the press: the sound plays from 0 to 3 s,
// the bed opens at 3 s, and at 3 + 6 = 9 s the objective completes and the fade, the axe and the
// dialogue start. Changing kSoundTime or kBedTime therefore shifts everything behind it.
lp::TimedRoutine morguelockeddoor::doorsound() {
  activity::setActive(*this, dooropensound, "dooropensound", true);
  co_await lp::wait::seconds(kSoundTime);
  activity::setActive(*this, dooropensound, "dooropensound", false);
  setTrigger(*this, morguebed, "morguebed", "close");
  co_await lp::wait::seconds(kBedTime);
  activity::completeTask(*this, ObjectiveName);
  // The fade is started, not awaited, so the axe appears, grany1 goes and the dialogue begins
  // while the screen is still being covered. Only grany waits for the fade, which shows her one
  // second later.
  startRoutine(fade());
  activity::setActive(*this, axe, "axe", true);
  activity::setActive(*this, grany1, "grany1", false);
  activity::setActive(*this, key1, "key1", false);
  startRoutine(startdialogue());
}

// While the joystick's domove is set it ignores drags, so the player cannot walk during the fade.
lp::TimedRoutine morguelockeddoor::fade() {
  // An empty reference asks hudOf for the live HUD, since this class has no field of its own for
  // one. Without a HUD the fade loses its cover and the joystick lock, but grany is still revealed
  // after the same wait.
  HUD_PopupManager* hud = activity::hudOf(*this, {});
  lp::Ref<lp::Joystick> stick;
  if (hud && hud->controlss) stick = hud->controlss->getInChildren<lp::Joystick>(true);
  if (stick) {
    stick->domove = true;
    stick->abc();
  }
  if (hud) hud->coverScreen(kFadeTime);
  co_await lp::wait::seconds(kFadeTime);
  activity::setActive(*this, grany, "grany", true);
  // The HUD is looked up again instead of reusing the raw pointer from before the wait, as it may
  // have gone in that second. The joystick is kept in a Ref and tested again for the same reason.
  // It is released as the uncovering starts, not when it ends.
  if (HUD_PopupManager* now = activity::hudOf(*this, {})) now->uncoverScreen(kFadeTime);
  if (stick) stick->domove = false;
}

// Plays the lines one after another with the controls and the task bar hidden, and restores both
// at the end. Entries of 3 s and 2 s keep them hidden for about 5 s; an empty list hides and
// restores them with no wait between.
lp::TimedRoutine morguelockeddoor::startdialogue() {
  if (HUD_PopupManager* hud = activity::hudOf(*this, {})) hud->onhideControl();
  activity::setActive(*this, Tasskbarr, "Tasskbarr", false);
  for (size_t i = 0; i < dilogues.size(); ++i) {
    // Speaker and time are copied out before the wait, so the code after it switches off the same
    // speaker it switched on and keeps no reference into the list.
    const lp::Ref<lp::SceneObject> speaker = dilogues[i].Speaker;
    const float time = dilogues[i].dialoguetime;
    // Text and picture are hidden while the new line is put in and shown again only once it is
    // complete, so the previous line does not show beside the new speaker. A line without a
    // speaker still plays.
    if (diolugeopos) diolugeopos->object().setActive(false);
    activity::setActive(*this, dialougeposimage, "dialougeposimage", false);
    if (present(*this, diolugeopos, "diolugeopos")) diolugeopos->setText(dilogues[i].dialoguestrng);
    if (speaker) speaker->setActive(true);
    activity::setActive(*this, dialougeposimage, "dialougeposimage", true);
    if (diolugeopos) diolugeopos->object().setActive(true);
    co_await lp::wait::seconds(time);
    if (diolugeopos) diolugeopos->setText("");
    if (speaker) speaker->setActive(false);
    activity::setActive(*this, dialougeposimage, "dialougeposimage", false);
  }
  if (HUD_PopupManager* hud = activity::hudOf(*this, {})) hud->onshowcontrol();
  activity::setActive(*this, Tasskbarr, "Tasskbarr", true);
}

// ---- morduedoor, doorclose
// ----------------------------------------------------------------------------------

void morduedoor::describe(lp::TypeBuilder<morduedoor>& t) {
  t.field("doorToOpen", &morduedoor::doorToOpen)
      .field("morguebed", &morduedoor::morguebed)
      .field("hand", &morduedoor::hand)
      .field("dooropensound", &morduedoor::dooropensound)
      .op("actionbtndoor", &morduedoor::actionbtndoor)
      .op("mordueedoor", &morduedoor::mordueedoor);
}

// Every entry sets the button one way or the other: the player shows it, any other body hides it.
// No item is checked, as this door has no lock.
void morduedoor::onTriggerEnter(lp::Collider& other) { showButton(*this, hand, "hand", isPlayer(other)); }

void morduedoor::actionbtndoor() { startRoutine(mordueedoor()); }

// The bed's trigger comes after the wait, so it follows the door by the full sound time. Moving it
// above the wait would open both at once.
lp::TimedRoutine morduedoor::mordueedoor() {
  showButton(*this, hand, "hand", false);
  setTrigger(*this, doorToOpen, "doorToOpen", "close");
  activity::setActive(*this, dooropensound, "dooropensound", true);
  co_await lp::wait::seconds(kSoundTime);
  activity::setActive(*this, dooropensound, "dooropensound", false);
  setTrigger(*this, morguebed, "morguebed", "close");
}

void doorclose::describe(lp::TypeBuilder<doorclose>& t) {
  t.field("doorToOpen", &doorclose::doorToOpen)
      .field("hand", &doorclose::hand)
      .field("dooropensound", &doorclose::dooropensound)
      .op("actionbtndoor", &doorclose::actionbtndoor)
      .op("doorsound", &doorclose::doorsound);
}

void doorclose::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other)) showButton(*this, hand, "hand", true);
}

void doorclose::onTriggerExit(lp::Collider& other) {
  if (isPlayer(other)) showButton(*this, hand, "hand", false);
}

// The button is left up after a press; leaving the zone is what hides it. Each press fires the
// trigger again and starts another run of the sound.
void doorclose::actionbtndoor() {
  setTrigger(*this, doorToOpen, "doorToOpen", "close");
  startRoutine(doorsound());
}

lp::TimedRoutine doorclose::doorsound() { return soundFor(*this, dooropensound, kSoundTime); }

// ---- doorbreakcrowbarr
// --------------------------------------------------------------------------------------

void doorbreakcrowbarr::describe(lp::TypeBuilder<doorbreakcrowbarr>& t) {
  t.field("dumdoor", &doorbreakcrowbarr::dumdoor)
      .field("player", &doorbreakcrowbarr::player)
      .field("gm", &doorbreakcrowbarr::gm)
      .field("chasecarsystem", &doorbreakcrowbarr::chasecarsystem)
      .field("sysobj", &doorbreakcrowbarr::sysobj)
      .field("attackbtn", &doorbreakcrowbarr::attackbtn)
      .field("Mask", &doorbreakcrowbarr::Mask)
      .op("smash", &doorbreakcrowbarr::smash);
}

void doorbreakcrowbarr::start() {
  if (present(*this, Mask, "Mask")) Mask->setFillAmount(kStartFill);
}

// The movement controls hidden here come back in update, once the bar has passed kOpen; walking
// out of the zone does not restore them.
void doorbreakcrowbarr::onTriggerEnter(lp::Collider& other) {
  if (!isPlayer(other)) return;
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
  activity::setActive(*this, chasecarsystem, "chasecarsystem", true);
}

// Only fills the bar; update decides when the door gives way. A press adds 0.05 plus a hundredth
// of the frame time, about 0.0002 at 60 frames a second. From the starting 0.01, 18 presses reach
// roughly 0.91 and the 19th roughly 0.96, which is past 0.95.
void doorbreakcrowbarr::smash() {
  lp::log("smash");
  setTrigger(*this, player, "player", "hit");
  if (present(*this, Mask, "Mask"))
    Mask->setFillAmount(Mask->fillAmount() + (world().time().deltaTime / 100 + kGain));
}

void doorbreakcrowbarr::update() {
  // The comparison is strict, so a fill of exactly kOpen does not open the door yet.
  if (!Mask || !(Mask->fillAmount() > kOpen)) return;
  lp::log("asdasd");
  activity::setActive(*this, chasecarsystem, "chasecarsystem", false);
  setTrigger(*this, dumdoor, "dumdoor", "open");
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
  activity::setActive(*this, sysobj, "sysobj", false);
}

// ---- doorkicked, doorbreakkick
// ------------------------------------------------------------------------------

void doorkicked::describe(lp::TypeBuilder<doorkicked>& t) {
  t.field("doorbreakable", &doorkicked::doorbreakable)
      .field("attackcube", &doorkicked::attackcube)
      .field("doorbtn", &doorkicked::doorbtn)
      .field("count", &doorkicked::count)
      .op("attacktrig", &doorkicked::attacktrig)
      .op("attacktrigoff", &doorkicked::attacktrigoff)
      .op("dorkhul", &doorkicked::dorkhul);
}

// Any body shows the kick button, but the door opens from here only for one tagged "break" while
// count is 1. During the first kick count is still 0, so that kick opens the door through dorkhul
// alone; a hit during the second kick plays "dooropen" at once, and from count 2 on only the
// delayed way is left.
void doorkicked::onTriggerEnter(lp::Collider& other) {
  activity::setActive(*this, doorbtn, "doorbtn", true);
  if (count == 1 && other.object().compareTag("break") && present(*this, doorbreakable, "doorbreakable"))
    doorbreakable->play("dooropen");
}

void doorkicked::onTriggerExit(lp::Collider&) { activity::setActive(*this, doorbtn, "doorbtn", false); }

void doorkicked::attacktrig() { activity::setActive(*this, attackcube, "attackcube", true); }

void doorkicked::attacktrigoff() {
  ++count;
  startRoutine(dorkhul());
  activity::setActive(*this, attackcube, "attackcube", false);
}

lp::TimedRoutine doorkicked::dorkhul() {
  co_await lp::wait::seconds(kOpenDelay);
  if (present(*this, doorbreakable, "doorbreakable")) doorbreakable->play("dooropen");
}

void doorbreakkick::describe(lp::TypeBuilder<doorbreakkick>& t) {
  t.field("player", &doorbreakkick::player).op("doorcrush", &doorbreakkick::doorcrush);
}

void doorbreakkick::doorcrush() {
  if (lp::AnimationController* a = animatorOf(*this, player, "player")) a->play("KB_MidKickStraightLong");
}

// ---- zone doors
// ---------------------------------------------------------------------------------------------

void dooropening::describe(lp::TypeBuilder<dooropening>& t) { t.field("dummy", &dooropening::dummy); }

void dooropening::onTriggerEnter(lp::Collider& other) {
  lp::log("asdsd");
  if (isPlayer(other)) setTrigger(*this, dummy, "dummy", "khulja");
}

void dooropentrig::describe(lp::TypeBuilder<dooropentrig>& t) { t.field("dumdoor", &dooropentrig::dumdoor); }

void dooropentrig::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other)) setTrigger(*this, dumdoor, "dumdoor", "open");
}

void doorclosetrig::describe(lp::TypeBuilder<doorclosetrig>& t) {
  t.field("dumdoor", &doorclosetrig::dumdoor)
      .field("btndoor", &doorclosetrig::btndoor)
      .field("shutdoortrig", &doorclosetrig::shutdoortrig)
      .field("audioclip", &doorclosetrig::audioclip)
      .field("gm", &doorclosetrig::gm)
      .op("shudoor", &doorclosetrig::shudoor);
}

// The controls hidden here are restored by shudoor, not by leaving the zone, so pressing the
// button is what gives movement back.
void doorclosetrig::onTriggerEnter(lp::Collider& other) {
  if (!isPlayer(other)) return;
  activity::setActive(*this, btndoor, "btndoor", true);
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
}

void doorclosetrig::onTriggerExit(lp::Collider&) { activity::setActive(*this, btndoor, "btndoor", false); }

void doorclosetrig::shudoor() {
  setTrigger(*this, dumdoor, "dumdoor", "close");
  activity::setActive(*this, shutdoortrig, "shutdoortrig", false);
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
  // Hidden here as well as in onTriggerExit, so the button goes even if no exit is reported once
  // the zone has been switched off.
  activity::setActive(*this, btndoor, "btndoor", false);
  if (present(*this, audioclip, "audioclip")) audioclip->play();
}

void MainDoor::describe(lp::TypeBuilder<MainDoor>& t) {
  t.field("value", &MainDoor::value).op("Close", &MainDoor::Close).op("open", &MainDoor::open);
}

// Climbs from the parent, not from the zone's own object, and stops at the first controller found
// or at the root. If none turns up, the error is reported once here, and open and Close then do
// nothing.
void MainDoor::start() {
  for (lp::SceneObject* o = object().parent(); o && !MainDoorAnim; o = o->parent())
    MainDoorAnim = o->get<lp::AnimationController>();
  if (!MainDoorAnim) designerError(*this, "no AnimationController on a parent: the door cannot open");
}

// value has to differ from 0, because 0 is what Close writes; with 0 here, entering would look the
// same as closing.
void MainDoor::open() {
  if (MainDoorAnim) MainDoorAnim->setInteger("MainDoor", value);
}

void MainDoor::onTriggerEnter(lp::Collider&) { open(); }

void MainDoor::onTriggerExit(lp::Collider&) { startRoutine(Close()); }

lp::TimedRoutine MainDoor::Close() {
  co_await lp::wait::seconds(kCloseDelay);
  if (MainDoorAnim) MainDoorAnim->setInteger("MainDoor", 0);
}

void GarageDoorController::describe(lp::TypeBuilder<GarageDoorController>& t) {
  t.field("GarageDoor", &GarageDoorController::GarageDoor);
}

void GarageDoorController::start() {
  if (present(*this, GarageDoor, "GarageDoor")) anim = GarageDoor->get<lp::AnimationController>();
  if (lp::SceneObject* o = world().findWithTag("LevelManager")) LM = o->get<LevelManager>();
}

// Looks the LevelManager up again while it is missing, so one that appears after start is still
// found; until then no body counts. Any state other than onFoot is taken as being in the vehicle:
// a parked PlayerVehicle does not count while the player walks, nor does the Player body while
// driving.
bool GarageDoorController::counts(const lp::Collider& other) {
  if (!LM)
    if (lp::SceneObject* o = world().findWithTag("LevelManager")) LM = o->get<LevelManager>();
  if (!LM) return false;
  const bool onFoot = LM->PlayerCurrentState == static_cast<int>(PlayerState::onFoot);
  return (other.object().compareTag("Player") && onFoot) ||
         (other.object().compareTag("PlayerVehicle") && !onFoot);
}

void GarageDoorController::onTriggerEnter(lp::Collider& other) {
  if (!counts(other) || !anim || anim->getInteger("door") == 1) return;
  anim->setInteger("door", 1);
  lp::log("enter");
}

// Covers a change of state inside the zone. A player who walks in, gets into the car and stays
// there causes no new entry that counts, yet the car starts to count, and the next stay call holds
// the door at 1.
void GarageDoorController::onTriggerStay(lp::Collider& other) {
  if (!counts(other) || !anim) return;
  anim->setInteger("door", 1);
  lp::log("stay");
}

// The state is judged at the moment of leaving. A body that does not count then leaves the door as
// it is, even if it counted when it came in.
void GarageDoorController::onTriggerExit(lp::Collider& other) {
  if (!counts(other) || !anim || anim->getInteger("door") == 0) return;
  anim->setInteger("door", 0);
  lp::log("exit");
}

// ---- fixtures
// -----------------------------------------------------------------------------------------------

void keypick::describe(lp::TypeBuilder<keypick>& t) { t.field("pickkey1", &keypick::pickkey1); }

void keypick::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other)) activity::setActive(*this, pickkey1, "pickkey1", true);
}

void fuseplce::describe(lp::TypeBuilder<fuseplce>& t) {
  t.field("btn", &fuseplce::btn)
      .field("lightt", &fuseplce::lightt)
      .field("ObjectiveName", &fuseplce::ObjectiveName)
      .field("fuse", &fuseplce::fuse)
      .op("lightfnn", &fuseplce::lightfnn);
}

void fuseplce::onTriggerEnter(lp::Collider&) {
  if (inventory::inHand(fuse)) activity::setActive(*this, btn, "btn", true);
}

void fuseplce::lightfnn() {
  // Checked again on the press, since the fuse may have left the hand after the button was shown.
  if (!inventory::inHand(fuse)) return;
  activity::setActive(*this, lightt, "lightt", true);
  activity::completeTask(*this, ObjectiveName);
  activity::setActive(*this, btn, "btn", false);
  // Comes last because it switches off the very object this runs on; the box then offers its
  // button no more.
  object().setActive(false);
}

void jailbrak::describe(lp::TypeBuilder<jailbrak>& t) {
  t.field("jdor", &jailbrak::jdor)
      .field("jbtn", &jailbrak::jbtn)
      .field("jdorobj", &jailbrak::jdorobj)
      .field("player", &jailbrak::player)
      .op("jai", &jailbrak::jai);
}

void jailbrak::onTriggerEnter(lp::Collider&) { activity::setActive(*this, jbtn, "jbtn", true); }

void jailbrak::jai() {
  setTrigger(*this, player, "player", "openjail");
  setTrigger(*this, jdor, "jdor", "free");
  activity::setActive(*this, jbtn, "jbtn", false);
  activity::setActive(*this, jdorobj, "jdorobj", false);
}

void elevator::describe(lp::TypeBuilder<elevator>& t) {
  t.field("uppos", &elevator::uppos).field("downpos", &elevator::downpos);
}

// Only reports a missing stop, once, before the lift would stand still without a word.
void elevator::start() { (void)present(*this, uppos, "uppos"); }

// Starts rising with the first frame and needs no button. The step is speed times frame time,
// about 0.033 m at 60 frames a second, so 4 m take 2 s at any frame rate. moveTowards does not
// overshoot, so the lift comes to rest on the stop.
void elevator::update() {
  if (!uppos) return;
  object().setPosition(
      lp::moveTowards(object().position(), uppos->position(), kSpeed * world().time().deltaTime));
}

LP_REGISTER(lockeddoor);
LP_REGISTER(morguelockeddoor);
LP_REGISTER(morduedoor);
LP_REGISTER(doorclose);
LP_REGISTER(doorbreakcrowbarr);
LP_REGISTER(doorkicked);
LP_REGISTER(doorbreakkick);
LP_REGISTER(dooropening);
LP_REGISTER(dooropentrig);
LP_REGISTER(doorclosetrig);
LP_REGISTER(MainDoor);
LP_REGISTER(GarageDoorController);
LP_REGISTER(keypick);
LP_REGISTER(fuseplce);
LP_REGISTER(jailbrak);
LP_REGISTER(elevator);

} // namespace game
