// Labels of stored values.
#include "game/progress/ProgressLabels.h"

#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Each label here goes through this check, so a missing text component is reported against its
// owner instead of being dereferenced.
void write(const lp::SceneBehaviour& owner, lp::Text* text, const std::string& value) {
  if (text)
    text->text = value;
  else
    designerError(owner, "has no text label to write into");
}

} // namespace

void ShowCoins::describe(lp::TypeBuilder<ShowCoins>& t) { (void)t; }

void ShowCoins::start() {
  lp::PrefsStore& prefs = world().prefs();
  // Only a missing key is filled, so a balance from an earlier run survives.
  if (!prefs.hasKey(keys::kCoins)) prefs.setInt(keys::kCoins, 0);
}

void ShowCoins::update() {
  // Both the component and the balance are looked up again every frame, so coins spent elsewhere
  // show without any notification.
  write(*this, object().get<lp::Text>(), std::to_string(world().prefs().getInt(keys::kCoins)));
}

void score::describe(lp::TypeBuilder<score>& t) { t.field("scored", &score::scored); }

void score::update() { write(*this, scored.get(), std::to_string(world().prefs().getInt(keys::kScore))); }

void LevelLabel::describe(lp::TypeBuilder<LevelLabel>& t) {
  t.field("label", &LevelLabel::label).field("prefix", &LevelLabel::prefix);
}

void LevelLabel::show() {
  // An assigned label wins; the text on this object is only the fallback.
  lp::Text* text = label ? label.get() : object().get<lp::Text>();
  write(*this, text, prefix + std::to_string(world().prefs().getInt(keys::kSelectedLevel)));
}

LP_REGISTER(ShowCoins);
LP_REGISTER(score);
LP_REGISTER(LevelLabel);

} // namespace game
