// The difficulty choice.
#include "game/progress/selectmode.h"

#include "game/progress/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

void selectmode::describe(lp::TypeBuilder<selectmode>& t) {
  t.field("speed", &selectmode::speed)
      .op("easy", &selectmode::easy)
      .op("medium", &selectmode::medium)
      .op("difficult", &selectmode::difficult);
}

void selectmode::start() {
  instance = this;
  // Zero, which is none of the three difficulty values, means that no choice has been stored yet.
  speed = world().prefs().getInt(keys::kDifficulty, 0);
}

void selectmode::easy() {
  lp::log("clicked");
  choose(kEasy);
}

void selectmode::medium() { choose(kMedium); }

void selectmode::difficult() { choose(kDifficult); }

// Stores the value before the next scene loads, because once this object has gone with its scene
// currentSpeed can read just the preference. The live field is set too, so both sources agree
// until then.
void selectmode::choose(int value) {
  speed = value;
  world().prefs().setInt(keys::kDifficulty, value);
  world().loadScene("Loading");
}

int selectmode::currentSpeed(const lp::PrefsStore& prefs) {
  if (const selectmode* live = instance.get()) return live->speed;
  return prefs.getInt(keys::kDifficulty, 0);
}

void selectmode::setSharedSpeed(int value) {
  if (selectmode* live = instance.get()) live->speed = value;
}

LP_REGISTER(selectmode);

} // namespace game
