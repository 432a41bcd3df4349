#pragma once
// The small sound behaviours around the volume settings: a button that clicks, the in-level volume panel
// and the button that slides the settings panel in.

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

namespace game {

/// Plays a UI click whenever the button on its own object is clicked.
class UIClickSound : public lp::SceneBehaviour {
public:
  lp::SoundClip UIsound;

  static void describe(lp::TypeBuilder<UIClickSound>& t);

  void start() override;
  void PlayUIsound();
};

/// Opens and closes the in-level volume panel, taking the player's controls away meanwhile.
class volumepopup : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD
  lp::Ref<lp::SceneObject> volumeset;

  static void describe(lp::TypeBuilder<volumepopup>& t);

  void showvolume();
  void savevolume();
};

/// Slides the persistent sound manager's settings panel in.
class Equalizer : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<Equalizer>& t);

  void EqSetting();
};

} // namespace game
