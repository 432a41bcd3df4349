// The level-selection screen and the unlocking of levels.
#include "game/progress/levelmanager.h"

#include "game/ads/AdManager.h"
#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace game {

void levelmanager::describe(lp::TypeBuilder<levelmanager>& t) {
  t.field("levelIcons", &levelmanager::levelIcons)
      .field("container", &levelmanager::container)
      .field("lockImage", &levelmanager::lockImage)
      .field("Scrollbar", &levelmanager::Scrollbar)
      .field("ConsentPanel", &levelmanager::ConsentPanel)
      .op("setupLevel", &levelmanager::setupLevel)
      .op("ScrollValue", &levelmanager::ScrollValue)
      .op("onVideoSkip", &levelmanager::onVideoSkip);
}

// ---- the level bookkeeping --------------------------------------------------------------------------------

int levelmanager::GetLevel(const lp::PrefsStore& prefs) { return prefs.getInt(keys::kSelectedLevel); }

void levelmanager::setLevel(lp::PrefsStore& prefs, int selectedLevel) {
  if (selectedLevel <= prefs.getInt(keys::kOpenLevel)) prefs.setInt(keys::kSelectedLevel, selectedLevel);
}

// The money is read from the store itself, not from the money label of the scene: a level won where no
// label runs (or one left over from an earlier scene) must still pay and unlock.
void levelmanager::UpdateLevel(lp::PrefsStore& prefs, int levelNo) {
  if (prefs.getInt(keys::kOpenLevel) >= levelNo) return;
  prefs.setInt(keys::kMoney, prefs.getInt(keys::kMoney) + kUnlockMoney);
  prefs.setInt(keys::kOpenLevel, levelNo);
  lp::log(std::to_string(levelNo));
}

// ---- the selection screen ---------------------------------------------------------------------------------

void levelmanager::start() {
  world().time().timeScale = 1;
  world().time().orientation = lp::ScreenOrientation::LandscapeLeft;

  lp::PrefsStore& prefs = world().prefs();
  if (!prefs.hasKey(keys::kOpenLevel)) {
    prefs.setInt(keys::kOpenLevel, keys::kFirstLevel);
    prefs.setInt(keys::kSelectedLevel, keys::kFirstLevel);
    lp::log("doesnt have key");
  }
  if (prefs.hasKey(keys::kScrollValue) && present(*this, Scrollbar, "Scrollbar"))
    Scrollbar->setValue(prefs.getFloat(keys::kScrollValue));

  lp::log("key" + std::to_string(prefs.getInt(keys::kSelectedLevel)));
  lp::log("openlevel" + std::to_string(prefs.getInt(keys::kOpenLevel)));
  level = prefs.getInt(keys::kSelectedLevel);
  showGrid();
}

void levelmanager::showGrid() {
  if (!present(*this, container, "container")) return;
  const int openlevel = world().prefs().getInt(keys::kOpenLevel);
  const int buttons = static_cast<int>(container->childCount());

  // A stored level outside the grid (a damaged save, a grid shorter than the story) has no button to
  // highlight; the rest of the grid is still shown.
  if (level >= 1 && level <= buttons) {
    if (lp::SceneObject* highlight = container->child(level - 1)->child(0)) highlight->setActive(true);
  } else {
    designerError(*this, "the selected level " + std::to_string(level) + " has no button among " +
                             std::to_string(buttons) + "; nothing is highlighted");
  }

  for (int i = 0; i < buttons; ++i) {
    lp::SceneObject* button = container->child(i);
    lp::Image* face = button->get<lp::Image>();
    if (!face) designerError(*this, button->name() + " has no image to show its level");
    if (i < openlevel) {
      if (face && i < static_cast<int>(levelIcons.size())) face->sprite = levelIcons[i];
      // A level below the highest unlocked one has been won (or skipped past); its tick stays whichever
      // level is selected.
      if (i + 1 < openlevel)
        if (lp::SceneObject* tick = button->child(1)) tick->setActive(true);
    } else if (face) {
      face->sprite = lockImage;
    }
  }
}

void levelmanager::update() {
  const lp::Input* input = lp::Input::of(world());
  if (input && input->getKey("escape")) world().loadScene("Menu");
}

void levelmanager::setupLevel(int selectedLevel) {
  lp::PrefsStore& prefs = world().prefs();
  if (selectedLevel > prefs.getInt(keys::kOpenLevel)) {
    if (present(*this, ConsentPanel, "ConsentPanel")) ConsentPanel->setActive(true);
    return;
  }
  prefs.setInt(keys::kSelectedLevel, selectedLevel);
  world().loadScene("Loading");
}

void levelmanager::ScrollValue() {
  if (present(*this, Scrollbar, "Scrollbar"))
    world().prefs().setFloat(keys::kScrollValue, Scrollbar->value());
}

void levelmanager::onVideoSkip() {
  if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardAd("LevelSkip", 0);
}

LP_REGISTER(levelmanager);

} // namespace game
