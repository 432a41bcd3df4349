// The chosen character inside a level.
#include "game/progress/InLevelCharacter.h"

#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/prefs/PrefsStore.h"

#include <string>

namespace game {

// The stored character number decides which bodies a level shows, which rigs they get, which
// colours and parts they wear and whether a costume is put on. Three of the components read that
// number for themselves, once, as the level begins, so they do not depend on each other's order
// but do need the choice stored beforehand. The fourth ignores the number and swaps bodies when
// its volume is entered. Missing scene references are reported as designer errors, and the
// remaining steps still run where they can.
void characterselection::describe(lp::TypeBuilder<characterselection>& t) {
  t.field("players", &characterselection::players)
      .field("UseMyKey", &characterselection::UseMyKey)
      .field("key", &characterselection::key)
      .field("character", &characterselection::character)
      .field("aicharacter", &characterselection::aicharacter)
      .field("boy", &characterselection::boy)
      .field("girl", &characterselection::girl);
}

// A stored number past the list (a save from a build with more characters) names nobody: it is logged
// and skipped.
lp::SceneObject* characterselection::player(int index, const char* why) {
  if (index >= 0 && index < static_cast<int>(players.size()) && players[index]) return players[index].get();
  designerError(*this, std::string("players has no entry ") + std::to_string(index) + " for " + why);
  return nullptr;
}

// With UseMyKey the stored choice is never read: the body at `key` is switched on and the rigs and
// companion stay as the scene has them. Otherwise the chosen body is switched on, and for
// characters 0 and 1 the rigs and companion follow from that choice.
void characterselection::awake() {
  if (UseMyKey) {
    if (lp::SceneObject* fixed = player(key, "the level's own character")) fixed->setActive(true);
    return;
  }
  // A player who has not chosen yet counts as character 0.
  const int chosen = world().prefs().getInt(keys::kCharacter, 0);
  lp::SceneObject* body = player(chosen, "the chosen character");
  if (!body) return;
  lp::log(body->name());
  body->setActive(true);

  // Only characters 0 and 1 have a rig pairing and a companion. A stored 2, for example, switches
  // on entry 2 and stops here.
  if (chosen != 0 && chosen != 1) return;
  const bool boyChosen = chosen == 0;
  // The two bodies get opposite rigs: with 0 stored the player body takes `boy` and the companion
  // takes `girl`, and with 1 stored it is the other way round.
  if (present(*this, character, "character")) character->setDescription(boyChosen ? boy : girl);
  if (present(*this, aicharacter, "aicharacter")) aicharacter->setDescription(boyChosen ? girl : boy);
  // The companion is the opposite of the choice: 0 shows entry 3 and hides entry 2, while 1 shows
  // entry 2 and hides entry 3.
  if (lp::SceneObject* shown = player(boyChosen ? 3 : 2, "the companion")) shown->setActive(true);
  if (lp::SceneObject* hidden = player(boyChosen ? 2 : 3, "the companion")) hidden->setActive(false);
}

void Look::describe(lp::RecordBuilder<Look>& r) {
  r.field("name", &Look::name)
      .field("shirt", &Look::shirt)
      .field("skin", &Look::skin)
      .field("hair", &Look::hair)
      .field("legs", &Look::legs)
      .field("shoes", &Look::shoes)
      .field("skirt", &Look::skirt)
      .field("showLongHair", &Look::showLongHair)
      .field("showPonytail", &Look::showPonytail)
      .field("showSkirt", &Look::showSkirt);
}

void CharacterLook::describe(lp::TypeBuilder<CharacterLook>& t) {
  t.field("looks", &CharacterLook::looks)
      .field("shirtParts", &CharacterLook::shirtParts)
      .field("skinParts", &CharacterLook::skinParts)
      .field("hairParts", &CharacterLook::hairParts)
      .field("legParts", &CharacterLook::legParts)
      .field("shoeParts", &CharacterLook::shoeParts)
      .field("skirtParts", &CharacterLook::skirtParts)
      .field("longHair", &CharacterLook::longHair)
      .field("ponytail", &CharacterLook::ponytail)
      .field("skirt", &CharacterLook::skirt);
}

// A stored number past the list (a save from a build with more characters) is logged and the body keeps
// the look it was built with, so the player still has a whole, dressed character.
void CharacterLook::awake() {
  const int chosen = world().prefs().getInt(keys::kCharacter, 0);
  // The range is tested before any part is touched, so a bad number cannot leave the body half
  // dressed.
  if (chosen < 0 || chosen >= static_cast<int>(looks.size())) {
    designerError(*this, "looks has no entry " + std::to_string(chosen) + " for the chosen character");
    return;
  }
  const Look& look = looks[static_cast<size_t>(chosen)];
  paint(shirtParts, "shirtParts", look.shirt);
  paint(skinParts, "skinParts", look.skin);
  paint(hairParts, "hairParts", look.hair);
  paint(legParts, "legParts", look.legs);
  paint(shoeParts, "shoeParts", look.shoes);
  // The skirt is painted only for a look that wears it, so unset entries in skirtParts are not
  // reported for the other looks.
  if (look.showSkirt) paint(skirtParts, "skirtParts", look.skirt);
  show(longHair, "longHair", look.showLongHair);
  show(ponytail, "ponytail", look.showPonytail);
  show(skirt, "skirt", look.showSkirt);
}

// Gives one colour to every renderer of a role. An unset entry is reported with its list name and
// position, and the loop goes on to the rest; an empty list does nothing and reports nothing.
void CharacterLook::paint(const std::vector<lp::Ref<lp::MeshRenderer>>& parts, const char* field,
                          lp::Color color) {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i])
      parts[i]->setColor(color);
    else
      designerError(*this, std::string(field) + " entry " + std::to_string(i) + " is not set");
  }
}

// A look without a part only needs it hidden, so a body that lacks the part entirely is fine for it.
void CharacterLook::show(const lp::Ref<lp::SceneObject>& part, const char* field, bool shown) {
  if (part)
    part->setActive(shown);
  else if (shown)
    designerError(*this, std::string(field) + " is not set");
}

void characterselectpoint::describe(lp::TypeBuilder<characterselectpoint>& t) {
  t.field("players", &characterselectpoint::players)
      .field("UseMyKey", &characterselectpoint::UseMyKey)
      .field("key", &characterselectpoint::key)
      .field("changecostume1", &characterselectpoint::changecostume1);
}

void characterselectpoint::start() {
  const int chosen = world().prefs().getInt(keys::kCharacter, 0);
  lp::log(std::to_string(chosen));
  // Looked up ahead of the early returns, so `player` is filled in even when no costume is
  // applied.
  player = world().findWithTag("Player");
  // The costume is for stored characters 0 to 2 only, and a level with UseMyKey leaves its body
  // undressed by this component.
  if (UseMyKey || chosen < 0 || chosen > 2) return;
  if (!present(*this, players, "players")) return;
  if (lp::MeshRenderer* renderer = players->getInChildren<lp::MeshRenderer>(true))
    changecostume1.applyTo(*renderer);
  else
    designerError(*this, players->name() + " has no renderer to dress");
}

void avatarswap::describe(lp::TypeBuilder<avatarswap>& t) {
  t.field("character", &avatarswap::character)
      .field("boss", &avatarswap::boss)
      .field("student", &avatarswap::student)
      .field("runner", &avatarswap::runner);
}

// There is no tag test, so any collider sets off the swap. Entering again only sets the same rig
// and the same active states.
void avatarswap::onTriggerEnter(lp::Collider& other) {
  (void)other;
  if (present(*this, character, "character")) character->setDescription(boss);
  if (present(*this, student, "student")) student->setActive(false);
  if (present(*this, runner, "runner")) runner->setActive(true);
}

LP_REGISTER(characterselection);
LP_REGISTER(CharacterLook);
LP_REGISTER(characterselectpoint);
LP_REGISTER(avatarswap);

} // namespace game
