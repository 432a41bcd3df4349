/*
 * Holds independent scene behaviours that switch objects, lights, materials and HUD controls in
 * answer to triggers, registered operations or the scene's start. They share no state with one
 * another: each works on the references it describes and reaches the HUD or the GameManager
 * through the activity helpers. cageon is the one that decides a level, from positions compared
 * every frame and from its own trigger volume. Delayed effects run as routines, and IAPItemManager
 * chooses its object by an index kept in the prefs.
 */
#include "game/activities/SceneHelpers.h"

#include "game/activities/ActivityRefs.h"
#include "game/progress/LookSwaps.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace game {

using activity::setActive;

// ---- volumes and lights -----------------------------------------------------------------------------------

void DeActivator::describe(lp::TypeBuilder<DeActivator>& t) { t.field("obj", &DeActivator::obj); }

void DeActivator::onTriggerEnter(lp::Collider&) { setActive(*this, obj, "obj", false); }

void LightActivator::describe(lp::TypeBuilder<LightActivator>& t) {
  t.field("toActivate", &LightActivator::toActivate);
}

// Forces the component off whatever state the scene stored, so that entering the volume has
// something to switch on. There is no exit handler, so this behaviour does not switch it off
// again.
void LightActivator::start() {
  if (present(*this, toActivate, "toActivate")) toActivate->setEnabled(false);
}

void LightActivator::onTriggerEnter(lp::Collider&) {
  if (present(*this, toActivate, "toActivate")) toActivate->setEnabled(true);
}

void DynamicLightsActivator::describe(lp::TypeBuilder<DynamicLightsActivator>& t) {
  t.field("lights", &DynamicLightsActivator::lights);
}

void DynamicLightsActivator::start() {
  // The index becomes part of the name handed on, such as lights[2], so a message about an entry
  // can point at its exact slot. An empty list does nothing.
  for (size_t i = 0; i < lights.size(); ++i)
    setActive(*this, lights[i], "lights[" + std::to_string(i) + "]", true);
}

void aioff::describe(lp::TypeBuilder<aioff>& t) {
  t.field("aichar", &aioff::aichar).op("aioofcah", &aioff::aioofcah).op("aionfcah", &aioff::aionfcah);
}

void aioff::aioofcah() { setActive(*this, aichar, "aichar", false); }
void aioff::aionfcah() { setActive(*this, aichar, "aichar", true); }

// ---- cageon
// ---------------------------------------------------------------------------------------------------

void cageon::describe(lp::TypeBuilder<cageon>& t) {
  t.field("gm", &cageon::gm)
      .field("cage", &cageon::cage)
      .field("pedop", &cageon::pedop)
      .field("cubep", &cageon::cubep)
      .field("mplayer", &cageon::mplayer)
      .field("eventcam", &cageon::eventcam)
      .field("gameplaymusic", &cageon::gameplaymusic)
      .field("laugh", &cageon::laugh)
      .field("moral", &cageon::moral)
      .op("cageoon", &cageon::cageoon);
}

void cageon::cageoon() { setActive(*this, cage, "cage", true); }

void cageon::update() {
  // Tested without a message because this runs every frame. While one of the three is unset there
  // is no win by position, but the trigger handlers below still work.
  if (!pedop || !cubep || !mplayer) return;
  const lp::Vec3 spot = cubep->position();
  // Both distances are measured from cubep. The limits fall on different sides: a ped exactly at
  // kUnderCage counts as under the cage, while a player exactly at kPlayerClear still counts as
  // too near.
  if (lp::distance(pedop->position(), spot) > kUnderCage) return;
  if (lp::distance(mplayer->position(), spot) <= kPlayerClear) return;
  setActive(*this, eventcam, "eventcam", true);
  setActive(*this, gameplaymusic, "gameplaymusic", false);
  setActive(*this, laugh, "laugh", true);
  setActive(*this, moral, "moral", true);
  // Reported in every frame it holds: the GameManager takes one success per level run.
  if (GameManager* g = activity::gameOf(*this, gm)) g->onSuccess();
}

// One volume serves two outcomes, told apart by tag: the player entering it loses the level, and a
// ped staying in it wins through onTriggerStay.
void cageon::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (GameManager* g = activity::gameOf(*this, gm)) g->onFail("You were seen");
}

// Called repeatedly while the ped remains inside, so it relies on the same single-success rule as
// update. It brings up the event camera but leaves the music, laugh and moral objects alone.
void cageon::onTriggerStay(lp::Collider& other) {
  if (!other.object().compareTag("ped")) return;
  setActive(*this, eventcam, "eventcam", true);
  if (GameManager* g = activity::gameOf(*this, gm)) g->onSuccess();
}

// ---- destroyeffect, piclose, play_anim_on_ui_button, forbtnslidercheck
// -------------------------------------------

void destroyeffect::describe(lp::TypeBuilder<destroyeffect>&) {}

void destroyeffect::start() { startRoutine(vanish()); }

lp::TimedRoutine destroyeffect::vanish() {
  co_await lp::wait::seconds(1);
  // Destroys the whole object, this behaviour included, so nothing may follow it in the routine.
  object().destroy();
}

void piclose::describe(lp::TypeBuilder<piclose>& t) {
  t.field("lvimg", &piclose::lvimg).op("closepix", &piclose::closepix);
}

void piclose::closepix() { setActive(*this, lvimg, "lvimg", false); }

void play_anim_on_ui_button::describe(lp::TypeBuilder<play_anim_on_ui_button>& t) {
  t.field("Text", &play_anim_on_ui_button::Text)
      .field("ani", &play_anim_on_ui_button::ani)
      .field("yourcanvas", &play_anim_on_ui_button::yourcanvas)
      .op("Press", &play_anim_on_ui_button::Press);
}

// Text is the object that carries the Button, and the component found there is kept for Press and
// removeButton. ani is held disabled so that it does not run before the press.
void play_anim_on_ui_button::start() {
  if (auto* button = activity::on<lp::Button>(*this, Text, "Text", "Button")) m_button = button;
  if (present(*this, ani, "ani")) ani->setEnabled(false);
  if (present(*this, yourcanvas, "yourcanvas")) yourcanvas->setEnabled(true);
}

void play_anim_on_ui_button::Press() {
  // start has already asked for these references by name, so here a missing one is just skipped.
  if (m_button) m_button->setEnabled(true);
  if (ani) ani->setEnabled(true);
  if (yourcanvas) yourcanvas->setEnabled(true);
  startNamedRoutine("removeButton", removeButton());
}

lp::TimedRoutine play_anim_on_ui_button::removeButton() {
  co_await lp::wait::seconds(1);
  // Tested again after the wait, because the button can have gone during that second.
  if (m_button) m_button->destroy();
}

void forbtnslidercheck::describe(lp::TypeBuilder<forbtnslidercheck>&) {}

void forbtnslidercheck::start() {
  // The empty reference makes hudOf fall back to the scene's HUD, as this behaviour has no gm
  // field. Nothing here shows the controls again.
  if (HUD_PopupManager* hud = activity::hudOf(*this, {})) hud->onhideControl();
}

// ---- setoff, broomparticles
// ----------------------------------------------------------------------------------------

void setoff::describe(lp::TypeBuilder<setoff>& t) {
  t.field("boy", &setoff::boy).field("girl", &setoff::girl);
}

// The tag selects which field to switch off, not the object that entered: every object tagged "b"
// hides the same boy. A "boxx" hides the object this behaviour sits on.
void setoff::onTriggerEnter(lp::Collider& other) {
  const lp::SceneObject& o = other.object();
  if (o.compareTag("b")) setActive(*this, boy, "boy", false);
  if (o.compareTag("g")) setActive(*this, girl, "girl", false);
  if (o.compareTag("boxx")) object().setActive(false);
}

void broomparticles::describe(lp::TypeBuilder<broomparticles>& t) {
  t.field("effects", &broomparticles::effects)
      .field("pos", &broomparticles::pos)
      .op("dustefect", &broomparticles::dustefect)
      .op("dustefectoff", &broomparticles::dustefectoff);
}

void broomparticles::dustefect() {
  // Both checks come before instantiate, so no puff is created without a place to put it.
  if (!present(*this, pos, "pos")) return;
  if (effects.empty()) {
    designerError(*this, "effects is not set");
    return;
  }
  if (lp::SceneObject* puff = world().instantiate(effects)) {
    puff->setPositionAndRotation(pos->position(), pos->rotation());
    // Remembered so that dustefectoff can reach every puff made since the last clear.
    m_puffs.emplace_back(puff);
  }
}

void broomparticles::dustefectoff() {
  dustefect();
  // Puffs are deactivated, not destroyed, and after the clear this behaviour no longer refers to
  // them. Each entry is tested because a puff may have been destroyed in the meantime, for
  // instance by a destroyeffect on it.
  for (const lp::Ref<lp::SceneObject>& puff : m_puffs)
    if (puff) puff->setActive(false);
  m_puffs.clear();
}

// ---- Kap
// --------------------------------------------------------------------------------------------------------

void Kap::describe(lp::TypeBuilder<Kap>& t) {
  t.field("gm", &Kap::gm)
      .field("dressbtn", &Kap::dressbtn)
      .field("aura", &Kap::aura)
      .field("PlayerMaterial", &Kap::PlayerMaterial)
      .field("playerParts", &Kap::playerParts)
      .field("ChanegMaterial", &Kap::ChanegMaterial)
      .op("dress", &Kap::dress);
}

// The controls hidden here come back at the end of dressing; onTriggerExit takes away just the
// button.
void Kap::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  setActive(*this, dressbtn, "dressbtn", true);
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
}

void Kap::onTriggerExit(lp::Collider& other) {
  if (other.object().compareTag("Player")) setActive(*this, dressbtn, "dressbtn", false);
}

// The aura covers the change: it goes on at once, and dressing removes it a second later in the
// same step that swaps the materials.
void Kap::dress() {
  setActive(*this, aura, "aura", true);
  startNamedRoutine("dressing", dressing());
}

lp::TimedRoutine Kap::dressing() {
  co_await lp::wait::seconds(1);
  setActive(*this, aura, "aura", false);
  applyMaterial(PlayerMaterial, ChanegMaterial);
  // Parts can be given as references in PlayerMaterial, handled above, or as paths below the
  // tagged player, resolved at this moment. An empty list skips the search, so a scene that uses
  // references alone gets no error about a missing player.
  if (!playerParts.empty()) {
    if (lp::SceneObject* player = world().findWithTag("Player")) {
      for (const std::string& path : playerParts) {
        // The for is the whole body of this if, so the else belongs to the if. A path that leads
        // nowhere is reported and the loop goes on; a part without a MeshRenderer is passed over
        // without a message.
        if (lp::SceneObject* part = player->findChild(path))
          for (lp::MeshRenderer* r : part->getAll<lp::MeshRenderer>()) ChanegMaterial.applyTo(*r);
        else
          designerError(*this, "the player has no part \"" + path + "\" to dress");
      }
    } else {
      designerError(*this, "no object is tagged \"Player\" to dress");
    }
  }
  // Reached whether or not the parts were found, so a dressing that reported errors still gives
  // the controls back.
  setActive(*this, dressbtn, "dressbtn", false);
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
}

// ---- IAPItemManager
// -----------------------------------------------------------------------------------------------

void IAPItemManager::describe(lp::TypeBuilder<IAPItemManager>& t) {
  t.field("gameObjects", &IAPItemManager::gameObjects).field("key", &IAPItemManager::key);
}

// Leaves at most one entry of gameObjects active, the one whose index is stored under key.
void IAPItemManager::start() {
  if (key.empty()) {
    designerError(*this, "key is not set");
    return;
  }
  lp::PrefsStore& prefs = world().prefs();
  // On a first run this stores 0, which selects the first entry and makes the key exist from then
  // on.
  if (!prefs.hasKey(key)) prefs.setInt(key, 0);
  // Everything goes off before the index is checked, so a bad index leaves no entry showing.
  for (const lp::Ref<lp::SceneObject>& o : gameObjects)
    if (o) o->setActive(false);
  const int chosen = prefs.getInt(key, 0);
  // With three entries the valid indices are 0 to 2, so a stored 3 is refused; an empty list
  // refuses even 0. The test has to precede the cast below, which would turn -1 into a huge index.
  if (chosen < 0 || chosen >= static_cast<int>(gameObjects.size())) {
    designerError(*this, "gameObjects has no entry " + std::to_string(chosen) + " for \"" + key + "\"");
    return;
  }
  setActive(*this, gameObjects[static_cast<size_t>(chosen)], "gameObjects[" + std::to_string(chosen) + "]",
            true);
}

LP_REGISTER(DeActivator);
LP_REGISTER(LightActivator);
LP_REGISTER(DynamicLightsActivator);
LP_REGISTER(aioff);
LP_REGISTER(cageon);
LP_REGISTER(destroyeffect);
LP_REGISTER(piclose);
LP_REGISTER(play_anim_on_ui_button);
LP_REGISTER(forbtnslidercheck);
LP_REGISTER(setoff);
LP_REGISTER(broomparticles);
LP_REGISTER(Kap);
LP_REGISTER(IAPItemManager);

} // namespace game
