/*
 * Moves a chain of items between the level, an item panel and the player's hand, and runs a torch
 * whose battery drains. Each item is one Item record of member pointers, so pick() and
 * takeInHand() serve all six: pick() makes the panel entry interactable, and takeInHand() reads
 * that same flag as ownership before it shows the item. Which item is in hand is not stored; it is
 * read back from the active state of the in-hand objects. bloodbowldrop() ends with a cutscene,
 * and firstaidgive uses the kit from its own trigger.
 */
#include "game/activities/CarriedItems.h"

#include "game/activities/ActivityRefs.h"
#include "game/level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

void inventory::describe(lp::TypeBuilder<inventory>& t) {
  t.field("tourchon", &inventory::tourchon)
      .field("tourchoff", &inventory::tourchoff)
      .field("tourch", &inventory::tourch)
      .field("batry", &inventory::batry)
      .field("maintorch", &inventory::maintorch)
      .field("Mask", &inventory::Mask)
      .field("batrypickbtn", &inventory::batrypickbtn)
      .field("battry", &inventory::battry)
      .field("lighton", &inventory::lighton)
      .field("inventrypanel", &inventory::inventrypanel)
      .field("hintpanel", &inventory::hintpanel)
      .field("hint1", &inventory::hint1)
      .field("hint3", &inventory::hint3)
      .field("hint4", &inventory::hint4)
      .field("hint6", &inventory::hint6)
      .field("hint7", &inventory::hint7)
      .field("key1", &inventory::key1)
      .field("pickkey1btn", &inventory::pickkey1btn)
      .field("keyinhand", &inventory::keyinhand)
      .field("Key1btn", &inventory::Key1btn)
      .field("spear", &inventory::spear)
      .field("spearpickbtn", &inventory::spearpickbtn)
      .field("spearinhand", &inventory::spearinhand)
      .field("spearpanelbtn", &inventory::spearpanelbtn)
      .field("axe", &inventory::axe)
      .field("axepickbutn", &inventory::axepickbutn)
      .field("axeinhand", &inventory::axeinhand)
      .field("axepanelbtn", &inventory::axepanelbtn)
      .field("firsaidbox", &inventory::firsaidbox)
      .field("firstaidpickbtnn", &inventory::firstaidpickbtnn)
      .field("firstaidinhandd", &inventory::firstaidinhandd)
      .field("firstaidpanelbtn", &inventory::firstaidpanelbtn)
      .field("fuse", &inventory::fuse)
      .field("fusepickbtn", &inventory::fusepickbtn)
      .field("fuseinhand", &inventory::fuseinhand)
      .field("fusepanelbtn", &inventory::fusepanelbtn)
      .field("bloodbowl", &inventory::bloodbowl)
      .field("bloodbowlpikbtn", &inventory::bloodbowlpikbtn)
      .field("bloodbowlinhand", &inventory::bloodbowlinhand)
      .field("bloodbowlpanelinhand", &inventory::bloodbowlpanelinhand)
      .field("blodbownatdropplace", &inventory::blodbownatdropplace)
      .field("arow", &inventory::arow)
      .field("blooddropbtn", &inventory::blooddropbtn)
      .field("grandmother", &inventory::grandmother)
      .field("lady", &inventory::lady)
      .field("radio", &inventory::radio)
      .field("bro", &inventory::bro)
      .field("ingamecutscene", &inventory::ingamecutscene)
      .field("waittime", &inventory::waittime)
      .op("torchon", &inventory::torchon)
      .op("torchoff", &inventory::torchoff)
      .op("maintourch", &inventory::maintourch)
      .op("batryrecharge", &inventory::batryrecharge)
      .op("inventorybtn", &inventory::inventorybtn)
      .op("hintbtn", &inventory::hintbtn)
      .op("batryhint", &inventory::batryhint)
      .op("keyhint", &inventory::keyhint)
      .op("spearhint", &inventory::spearhint)
      .op("axehint", &inventory::axehint)
      .op("firstaidhint", &inventory::firstaidhint)
      .op("fusehint", &inventory::fusehint)
      .op("bloodbowlhint", &inventory::bloodbowlhint)
      .op("key1pick", &inventory::key1pick)
      .op("spearpicking", &inventory::spearpicking)
      .op("axepicking", &inventory::axepicking)
      .op("firstaidpicking", &inventory::firstaidpicking)
      .op("fusepicking", &inventory::fusepicking)
      .op("bloodbowlpiicking", &inventory::bloodbowlpiicking)
      .op("keybtn1", &inventory::keybtn1)
      .op("speackpickbtn", &inventory::speackpickbtn)
      .op("axepickbtn", &inventory::axepickbtn)
      .op("firstaidpickbtn", &inventory::firstaidpickbtn)
      .op("fuseplacebtn", &inventory::fuseplacebtn)
      .op("bloodbowlpanelebtn", &inventory::bloodbowlpanelebtn)
      .op("bloodbowldrop", &inventory::bloodbowldrop)
      .op("playcutscene", &inventory::playcutscene);
}

// At the start only the key (and the battery) can be found; the rest of the chain waits hidden.
void inventory::start() {
  instamce = this;
  lighton = false;
  // The loop holds addresses of the references, and an unset one is skipped without a report,
  // because a level may use only part of the chain.
  for (auto* hidden : {&firsaidbox, &spear, &axe, &arow, &blodbownatdropplace, &bloodbowl, &fuse})
    if (*hidden) (*hidden)->setActive(false);
}

// activeInHierarchy() also needs the parents to be active, so an item under a hidden parent counts
// as not in hand; an unset reference gives false.
bool inventory::inHand(const lp::Ref<lp::SceneObject>& obj) { return obj && obj->activeInHierarchy(); }

// ---- torch
// --------------------------------------------------------------------------------------------------

void inventory::update() {
  if (!lighton || !present(*this, Mask, "Mask")) return;
  // At 60 frames a second one step is 1/60/100 + 0.000005, about 0.000172, or 0.0103 a second, so
  // a full gauge lasts about 97 seconds. At 30 frames a second the constant counts half as often
  // and the gauge lasts about 98.5 seconds.
  Mask->setFillAmount(Mask->fillAmount() - (world().time().deltaTime / 100 + kDrain));
  // At zero charge with the light on this branch runs again on each frame, so a torch taken back
  // through maintourch() is put away at the next update until batryrecharge() fills the gauge.
  if (Mask->fillAmount() <= 0) {
    activity::setActive(*this, maintorch, "maintorch", false);
    activity::setActive(*this, tourchon, "tourchon", true);
    activity::setActive(*this, tourchoff, "tourchoff", false);
  }
}

void inventory::torchon() {
  // The flag is what starts the drain in update(). The charge is not looked at here; on an empty
  // gauge the next update() swaps the two buttons back.
  lighton = true;
  activity::setActive(*this, batry, "batry", true);
  activity::setActive(*this, tourchon, "tourchon", false);
  activity::setActive(*this, tourchoff, "tourchoff", true);
  activity::setActive(*this, tourch, "tourch", true);
}

void inventory::torchoff() {
  // Clearing the flag stops the drain and leaves the charge where it is, so switching on again
  // continues from that level.
  lighton = false;
  activity::setActive(*this, batry, "batry", false);
  activity::setActive(*this, tourchon, "tourchon", true);
  activity::setActive(*this, tourchoff, "tourchoff", false);
  activity::setActive(*this, tourch, "tourch", false);
}

void inventory::maintourch() {
  setPaused(false);
  activity::setActive(*this, maintorch, "maintorch", true);
  putAllAway();
  activity::setActive(*this, inventrypanel, "inventrypanel", false);
}

void inventory::batryrecharge() {
  // A fill of 1 is a full gauge. A torch that was put away does not come back here; maintourch()
  // does that.
  if (present(*this, Mask, "Mask")) Mask->setFillAmount(1);
  activity::setActive(*this, batrypickbtn, "batrypickbtn", false);
}

// ---- panels and hints
// ---------------------------------------------------------------------------------------

void inventory::setPaused(bool paused) { world().time().timeScale = paused ? 0.0f : 1.0f; }

void inventory::inventorybtn() {
  activity::setActive(*this, inventrypanel, "inventrypanel", true);
  setPaused(true);
}

void inventory::hintbtn() {
  activity::setActive(*this, hintpanel, "hintpanel", true);
  setPaused(true);
}

void inventory::showHint(const lp::Ref<lp::SceneObject>& page, const char* field) {
  activity::setActive(*this, page, field, true);
}

void inventory::batryhint() { showHint(hint1, "hint1"); }
void inventory::keyhint() { showHint(hint1, "hint1"); }
void inventory::spearhint() { showHint(hint3, "hint3"); }
void inventory::axehint() { showHint(hint4, "hint4"); }
void inventory::firstaidhint() { showHint(hint1, "hint1"); }
void inventory::fusehint() { showHint(hint6, "hint6"); }
void inventory::bloodbowlhint() { showHint(hint7, "hint7"); }

// ---- the chain
// ----------------------------------------------------------------------------------------------

namespace {
using I = inventory;
} // namespace

// Picking up does not put the item in hand. For the spear it completes "3", hides spear and
// spearpickbtn and makes spearpanelbtn interactable, after which speackpickbtn() has an effect.
void inventory::pick(const Item& item) {
  activity::completeTask(*this, item.objective);
  activity::setActive(*this, this->*item.house, "the item in the house", false);
  activity::setInteractable(*this, this->*item.entry, "the item's panel entry", true);
  activity::setActive(*this, this->*item.pickButton, "the item's pick-up button", false);
}

void inventory::putAllAway() {
  // An item added to the chain must be listed here too, or it would stay in hand beside the next
  // one taken.
  for (auto* held : {&spearinhand, &keyinhand, &axeinhand, &firstaidinhandd, &fuseinhand, &bloodbowlinhand})
    if (*held) (*held)->setActive(false);
}

// An entry that is not interactable is an item not yet owned: the call does nothing, so the panel stays
// open and the game stays paused.
void inventory::takeInHand(const Item& item, lp::Ref<lp::SceneObject> inventory::*next) {
  const lp::Ref<lp::Button>& entry = this->*item.entry;
  if (!entry || !entry->interactable()) return;
  setPaused(false);
  // This has to come before the new item is shown: the item taken is in the same list, and the
  // reverse order would hide it again at once.
  putAllAway();
  // A level played without the torch, or with only part of the chain, leaves those unset.
  if (maintorch) maintorch->setActive(false);
  activity::setActive(*this, this->*item.hand, "the item in hand", true);
  activity::setActive(*this, inventrypanel, "inventrypanel", false);
  // Two different tests: next is a null member pointer for the key and the bowl, while the
  // reference it names may be unset in a level with part of the chain.
  if (next && this->*next) (this->*next)->setActive(true);
}

// Pick-ups complete the odd objectives "1" to "11". Two even ones are completed by use: "8" in
// firstaidactionbtnfun() and "12" in bloodbowldrop().
constexpr inventory::Item kKey{&I::key1, &I::pickkey1btn, &I::keyinhand, &I::Key1btn, "1"};
constexpr inventory::Item kSpear{&I::spear, &I::spearpickbtn, &I::spearinhand, &I::spearpanelbtn, "3"};
constexpr inventory::Item kAxe{&I::axe, &I::axepickbutn, &I::axeinhand, &I::axepanelbtn, "5"};
constexpr inventory::Item kFirstAid{&I::firsaidbox, &I::firstaidpickbtnn, &I::firstaidinhandd,
                                    &I::firstaidpanelbtn, "7"};
constexpr inventory::Item kFuse{&I::fuse, &I::fusepickbtn, &I::fuseinhand, &I::fusepanelbtn, "9"};
constexpr inventory::Item kBowl{&I::bloodbowl, &I::bloodbowlpikbtn, &I::bloodbowlinhand,
                                &I::bloodbowlpanelinhand, "11"};

void inventory::key1pick() { pick(kKey); }
void inventory::spearpicking() { pick(kSpear); }
void inventory::axepicking() {
  pick(kAxe);
  activity::setActive(*this, grandmother, "grandmother", false);
}
void inventory::firstaidpicking() { pick(kFirstAid); }
void inventory::fusepicking() {
  activity::setActive(*this, lady, "lady", false);
  pick(kFuse);
}
void inventory::bloodbowlpiicking() {
  pick(kBowl);
  activity::setActive(*this, arow, "arow", true);
}

// The second argument links the chain: taking the spear brings out axe, the axe firsaidbox, the
// kit fuse, and the fuse bloodbowl. The key passes null, so the spear that start() hid has to be
// brought out from elsewhere.
void inventory::keybtn1() { takeInHand(kKey, nullptr); }
void inventory::speackpickbtn() { takeInHand(kSpear, &I::axe); }
void inventory::axepickbtn() { takeInHand(kAxe, &I::firsaidbox); }
void inventory::firstaidpickbtn() { takeInHand(kFirstAid, &I::fuse); }
void inventory::fuseplacebtn() { takeInHand(kFuse, &I::bloodbowl); }
void inventory::bloodbowlpanelebtn() { takeInHand(kBowl, nullptr); }

void inventory::bloodbowldrop() {
  // The drop needs the bowl in hand. Since the drop itself hides bloodbowlinhand, a second press
  // right after it stops here and does not start the cutscene again.
  if (!inHand(bloodbowlinhand)) return;
  activity::setActive(*this, bro, "bro", true);
  activity::completeTask(*this, "12");
  activity::setActive(*this, blodbownatdropplace, "blodbownatdropplace", true);
  activity::setActive(*this, bloodbowlinhand, "bloodbowlinhand", false);
  activity::setInteractable(*this, fusepanelbtn, "fusepanelbtn", false);
  startRoutine(playcutscene());
  activity::setActive(*this, arow, "arow", false);
  activity::setActive(*this, blooddropbtn, "blooddropbtn", false);
  if (present(*this, radio, "radio"))
    if (auto* sound = radio->get<lp::AudioSource>()) sound->setEnabled(false);
}

lp::TimedRoutine inventory::playcutscene() {
  LevelManager* lm = LevelManager::instance.get();
  if (HUD_PopupManager* hud = activity::hudOf(*this, {})) hud->onhideControl();
  activity::setActive(*this, ingamecutscene, "ingamecutscene", true);
  if (lm && lm->PlayerCamera) lm->PlayerCamera->setActive(false);
  // waittime is in whole seconds and starts at 0, so a level has to set it for the cutscene to
  // stay on screen.
  co_await lp::wait::seconds(static_cast<float>(waittime));
  activity::setActive(*this, ingamecutscene, "ingamecutscene", false);
  // The level manager is looked up again after the wait, because it may have been destroyed in the
  // meantime and the plain pointer lm would then dangle.
  if (LevelManager* now = LevelManager::instance.get(); now && now->PlayerCamera)
    now->PlayerCamera->setActive(true);
  if (HUD_PopupManager* hud = activity::hudOf(*this, {})) hud->onshowcontrol();
}

// ---- firstaidgive
// -------------------------------------------------------------------------------------------

void firstaidgive::describe(lp::TypeBuilder<firstaidgive>& t) {
  t.field("firdaidinhand", &firstaidgive::firdaidinhand)
      .field("firstaidaction", &firstaidgive::firstaidaction)
      .field("firstaidbtninpanel", &firstaidgive::firstaidbtninpanel)
      .field("patient1", &firstaidgive::patient1)
      .field("patient2", &firstaidgive::patient2)
      .field("bloodparticle", &firstaidgive::bloodparticle)
      .op("firstaidactionbtnfun", &firstaidgive::firstaidactionbtnfun);
}

void firstaidgive::onTriggerEnter(lp::Collider& other) {
  // The kit is tested at the moment of entry, so a player who takes it in hand while already
  // inside has to leave and come back for the button to show.
  if (other.object().compareTag("Player") && inventory::inHand(firdaidinhand))
    activity::setActive(*this, firstaidaction, "firstaidaction", true);
}

void firstaidgive::firstaidactionbtnfun() {
  activity::completeTask(*this, "8");
  activity::setActive(*this, firdaidinhand, "firdaidinhand", false);
  // If this is the button that inventory holds as firstaidpanelbtn, takeInHand() now refuses it,
  // so the used kit cannot be taken from the panel again.
  activity::setInteractable(*this, firstaidbtninpanel, "firstaidbtninpanel", false);
  activity::setActive(*this, patient2, "patient2", true);
  activity::setActive(*this, bloodparticle, "bloodparticle", false);
  activity::setActive(*this, firstaidaction, "firstaidaction", false);
  activity::setActive(*this, patient1, "patient1", false);
}

LP_REGISTER(inventory);
LP_REGISTER(firstaidgive);

} // namespace game
