// Previewing and choosing the character.
#include "game/progress/CharacterChoice.h"

#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

namespace {

// Three screen pieces turn button presses into scene changes and stored choices. The preview
// switches between two characters by flipping their cameras and buttons together, while choosing a
// character or an outfit writes its number to the prefs, where other scenes can read it. An outfit
// choice is also shown at once, and start repeats that display from the stored number.
void show(const lp::SceneBehaviour& owner, const lp::Ref<lp::SceneObject>& obj, const char* field,
          bool active) {
  if (present(owner, obj, field)) obj->setActive(active);
}

} // namespace

void charcam::describe(lp::TypeBuilder<charcam>& t) {
  t.field("boydummy", &charcam::boydummy)
      .field("girldummy", &charcam::girldummy)
      .field("boycam", &charcam::boycam)
      .field("girlcam", &charcam::girlcam)
      .field("boybtn", &charcam::boybtn)
      .field("girlbtn", &charcam::girlbtn)
      .op("camboy", &charcam::camboy)
      .op("camgirl", &charcam::camgirl);
}

void charcam::camboy() {
  if (present(*this, boydummy, "boydummy")) boydummy->setTrigger("boy");
  // The new camera comes on before the old one goes off, so there is no step at which this method
  // has both switched off.
  show(*this, boycam, "boycam", true);
  show(*this, boybtn, "boybtn", true);
  show(*this, girlcam, "girlcam", false);
  show(*this, girlbtn, "girlbtn", false);
}

void charcam::camgirl() {
  if (present(*this, girldummy, "girldummy")) girldummy->setTrigger("girl");
  show(*this, girlcam, "girlcam", true);
  show(*this, girlbtn, "girlbtn", true);
  show(*this, boycam, "boycam", false);
  show(*this, boybtn, "boybtn", false);
}

void assignchar::describe(lp::TypeBuilder<assignchar>& t) { t.op("SetCharacter", &assignchar::SetCharacter); }

lp::TimedRoutine assignchar::SetCharacter(int key) {
  // The number is stored before the wait, so it is already in the prefs when the next scene loads.
  world().prefs().setInt(keys::kCharacter, key);
  co_await lp::wait::seconds(kDelay);
  world().loadScene("levleselect");
}

void selectavatar::describe(lp::TypeBuilder<selectavatar>& t) {
  t.field("previews", &selectavatar::previews).op("pinewick", &selectavatar::pinewick);
}

void selectavatar::start() {
  if (!previews.empty()) showOutfit(world().prefs().getInt(keys::kOutfit));
}

// The choice is stored before showOutfit checks it, so an outfit without a preview is still
// remembered.
void selectavatar::pinewick(int a) {
  world().prefs().setInt(keys::kOutfit, a);
  showOutfit(a);
}

// An outfit the screen has no preview for (one bought in the shop) leaves the previews as they are.
void selectavatar::showOutfit(int a) {
  // This test comes before the loop that hides everything, so a number with no preview cannot
  // leave the screen empty.
  if (a < 0 || a >= static_cast<int>(previews.size()) || !previews[static_cast<size_t>(a)]) return;
  for (auto& p : previews)
    if (p) p->setActive(false);
  previews[static_cast<size_t>(a)]->setActive(true);
}

LP_REGISTER(charcam);
LP_REGISTER(assignchar);
LP_REGISTER(selectavatar);

} // namespace game
