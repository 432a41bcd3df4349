#pragma once
// The small sound behaviours around the volume settings: a button that clicks, the in-level volume panel
// and the button that slides the settings panel in.

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {
class Slider;
}

namespace game {

class HUD_PopupManager;

/// Plays a UI click whenever the button on its own object is clicked.
class UIClickSound : public lp::SceneBehaviour {
public:
  lp::SoundClip UIsound;

  static void describe(lp::TypeBuilder<UIClickSound>& t);

  void start() override;
  void PlayUIsound();
};

/// Opens and closes the in-level volume panel, taking the player's controls away meanwhile. Its slider sets
/// the same master volume as the settings panel, heard at once and kept in the saved game.
class volumepopup : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD
  lp::Ref<lp::SceneObject> volumeset;
  lp::Ref<lp::Slider> volume; ///< on the panel; optional

  static void describe(lp::TypeBuilder<volumepopup>& t);

  void showvolume();
  void savevolume();
  void volumeChanged();

private:
  [[nodiscard]] HUD_PopupManager* hud();
  /// Whether opening the panel put the controls away, so closing it gives back only what it took: opened
  /// from the pause popup, the controls stay away until the game resumes.
  bool m_tookControls = false;
};

/// Slides the persistent sound manager's settings panel in.
class Equalizer : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<Equalizer>& t);

  void EqSetting();
};

} // namespace game
