#pragma once
// The level's sound effects: named slots played as one-shots on one effects source, so sounds overlap.

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

#include <cstdint>

namespace lp {
class AudioSource;
}

namespace game {

class AudioManager : public lp::SceneBehaviour {
public:
  static inline lp::Ref<AudioManager> instance;

  lp::Ref<lp::AudioSource> effectsSource; ///< plays every slot
  lp::Ref<lp::AudioSource> musicSource;   ///< the level's music; no operation drives it
  lp::SoundClip Click, Win, Lose, popUpSound, TaskSound, correct, wrong;

  static void describe(lp::TypeBuilder<AudioManager>& t);

  void awake() override;

  /// Plays `ac` once over anything already playing; an empty slot plays nothing. The same clip asked for
  /// twice in one frame plays once: an activity that sounds its own win and then wins the level, which
  /// sounds the win too, is heard once.
  void PlaySound(const lp::SoundClip& ac);
  /// Starts the level's music: `track`, or the music source's own clip when `track` is empty. The run's
  /// sound manager cross-fades to it from the menu music; a scene started without one plays it on the
  /// music source.
  void playLevelMusic(const lp::SoundClip& track);

private:
  lp::SoundClip m_lastClip;
  uint64_t m_lastFrame = 0;
};

} // namespace game
