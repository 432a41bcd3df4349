// The boot scene and the main menu's buttons.
#include "game/progress/menu.h"

#include "game/ads/AdManager.h"
#include "game/audio/SoundManager.h"
#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "game/progress/StorePages.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

// There are no fields or operations to register; the cast only keeps the unused parameter from
// raising a warning.
void abc::describe(lp::TypeBuilder<abc>& t) { (void)t; }

void abc::start() { world().loadScene("Menu"); }

void menu::describe(lp::TypeBuilder<menu>& t) {
  t.field("exitpopup", &menu::exitpopup)
      .op("play", &menu::play)
      .op("rateus", &menu::rateus)
      .op("moregames", &menu::moregames)
      .op("exit", &menu::exit)
      .op("exityes", &menu::exityes)
      .op("exitno", &menu::exitno)
      .op("givereward", &menu::givereward)
      .op("givereward2x", &menu::givereward2x);
}

void menu::start() {
  world().time().timeScale = 1;
  world().time().orientation = lp::ScreenOrientation::LandscapeLeft;
  // A level has switched the music to its own track; the menu brings its own back.
  if (SoundManager* sounds = SoundManager::live(world())) sounds->playMusic1();
}

void menu::play() { world().loadScene("levelselecion"); }

void menu::rateus() { openStorePage(*this, kRateUsAddress); }

void menu::moregames() { openStorePage(*this, kMoreGamesAddress); }

void menu::exit() {
  // The advertisement is optional: without a live AdManager the step is skipped and the quit
  // confirmation still appears.
  if (AdManager* ads = AdManager::live(*this)) ads->Show_Interstitial();
  if (present(*this, exitpopup, "exitpopup")) exitpopup->setActive(true);
}

void menu::exityes() { world().requestQuit(); }

// Returns at once; the popup stays up until the routine's wait is over.
void menu::exitno() { startRoutine(hideExitPopup()); }

lp::TimedRoutine menu::hideExitPopup() {
  co_await lp::wait::seconds(1);
  // The reference is checked after the wait, just before it is used, since the scene may have
  // changed during that second.
  if (present(*this, exitpopup, "exitpopup")) exitpopup->setActive(false);
}

// Only the request is made here, with the kind of reward and its amount; this method does not
// touch the saved money.
void menu::givereward() {
  if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardAd("Coins", 100);
}

// The amount is read at the moment of the tap, so a value stored since the menu opened counts. It
// is passed on as stored, without doubling.
void menu::givereward2x() {
  const int amount = world().prefs().getInt(keys::kMenuReward, keys::kDefaultMenuReward);
  if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardAd("Coins", amount);
}

LP_REGISTER(abc);
LP_REGISTER(menu);

} // namespace game
