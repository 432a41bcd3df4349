/*
 * Connects buttons and sliders in a scene to the sound manager, which may have come from an
 * earlier scene or not exist at all. The click sound looks the manager up at each click, and the
 * volume panel goes through its static volume methods, so neither holds a reference to it. The
 * volume panel also borrows the player's controls between showvolume and savevolume.
 */
#include "game/audio/VolumeButtons.h"

#include "game/audio/SoundManager.h"
#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/core/World.h"
#include "platform/services/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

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
      .field("volume", &volumepopup::volume)
      .op("showvolume", &volumepopup::showvolume)
      .op("savevolume", &volumepopup::savevolume)
      .op("volumeChanged", &volumepopup::volumeChanged);
}

HUD_PopupManager* volumepopup::hud() {
  if (!present(*this, gm, "gm")) return nullptr;
  auto* h = gm->get<HUD_PopupManager>();
  if (!h) designerError(*this, "gm carries no HUD_PopupManager");
  return h;
}

void volumepopup::showvolume() {
  if (HUD_PopupManager* h = hud()) {
    // The state is read before the controls are hidden, since afterwards it would always say
    // hidden. If they were already away, m_tookControls is false and savevolume leaves them away.
    m_tookControls = h->controlsShown();
    if (m_tookControls) h->onhideControl();
  }
  // The panel shows what the player hears now, which the settings panel may have changed since.
  if (volume) volume->setValueWithoutNotify(SoundManager::globalVolume(world()));
  if (present(*this, volumeset, "volumeset")) volumeset->setActive(true);
}

// Stores no volume, as volumeChanged already did so while the slider moved; this only gives back
// the controls and closes the panel.
void volumepopup::savevolume() {
  if (HUD_PopupManager* h = hud(); h && m_tookControls) h->onshowcontrol();
  m_tookControls = false;
  if (present(*this, volumeset, "volumeset")) volumeset->setActive(false);
}

void volumepopup::volumeChanged() {
  if (volume) SoundManager::setGlobalVolume(world(), volume->value());
}

void Equalizer::describe(lp::TypeBuilder<Equalizer>& t) { t.op("EqSetting", &Equalizer::EqSetting); }

// Counterpart of SoundManager::saveAudioSetting: the panel travels from x = 2216 to 0 in 1 s.
// Without a manager in the world nothing happens.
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
