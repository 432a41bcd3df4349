#include "game/audio/VolumeButtons.h"

#include "game/audio/SoundManager.h"
#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/core/World.h"
#include "platform/services/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game {

void UIClickSound::describe(lp::TypeBuilder<UIClickSound>& t) {
  t.field("UIsound", &UIClickSound::UIsound).op("PlayUIsound", &UIClickSound::PlayUIsound);
}

void UIClickSound::start() {
  if (auto* button = object().get<lp::Button>())
    button->onClick.add(*this, "PlayUIsound");
  else
    designerError(*this, "there is no button on this object to click");
}

// A scene reached without passing one with the sound manager stays silent.
void UIClickSound::PlayUIsound() {
  if (SoundManager* sm = SoundManager::live(world())) sm->playUISound(UIsound);
}

void volumepopup::describe(lp::TypeBuilder<volumepopup>& t) {
  t.field("gm", &volumepopup::gm)
      .field("volumeset", &volumepopup::volumeset)
      .op("showvolume", &volumepopup::showvolume)
      .op("savevolume", &volumepopup::savevolume);
}

void volumepopup::showvolume() {
  if (present(*this, gm, "gm")) {
    if (auto* hud = gm->get<HUD_PopupManager>())
      hud->onhideControl();
    else
      designerError(*this, "gm carries no HUD_PopupManager");
  }
  if (present(*this, volumeset, "volumeset")) volumeset->setActive(true);
}

void volumepopup::savevolume() {
  if (present(*this, gm, "gm")) {
    if (auto* hud = gm->get<HUD_PopupManager>())
      hud->onshowcontrol();
    else
      designerError(*this, "gm carries no HUD_PopupManager");
  }
  if (present(*this, volumeset, "volumeset")) volumeset->setActive(false);
}

void Equalizer::describe(lp::TypeBuilder<Equalizer>& t) { t.op("EqSetting", &Equalizer::EqSetting); }

void Equalizer::EqSetting() {
  lp::SceneObject* manager = world().findWithTag("Equalizer");
  if (!manager || manager->childCount() == 0) return;
  if (auto* panel = manager->child(0)->get<lp::RectTransform>())
    lp::tweenAnchoredPosition(*panel, {0, 0}, 1.0f);
}

LP_REGISTER(UIClickSound);
LP_REGISTER(volumepopup);
LP_REGISTER(Equalizer);

} // namespace game
