#pragma once
// A behaviour that plays sound clips: one main clip (play, pause, stop, loop) plus any number of
// overlapping one-shots. It keeps its own playback clock against the clip's length, scaled by pitch, so
// a source that does not loop stops by itself when its clip ends, with or without a real output.

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lp {

class Audio;

class AudioSource : public SceneBehaviour {
public:
  // ---- designer fields ----
  SoundClip clip;
  float volume = 1; ///< 0 to 1; changes reach sounds already playing
  float pitch = 1;  ///< 2 plays twice as fast (and an octave up); 0 holds the sound
  bool loop = false;
  bool playOnAwake = true; ///< plays `clip` each time the source becomes enabled
  float spatialBlend = 0;  ///< 0: flat, 1: placed at the object (for an output that pans)
  bool mute = false;
  AudioGroup group = AudioGroup::Effects;

  static void describe(TypeBuilder<AudioSource>& t);

  // ---- playback ----
  /// Starts `clip` from its beginning (again, if it was playing or paused).
  void play();
  /// Plays `sound` once over whatever this source is playing, at `volumeScale` times the source volume.
  void playOneShot(const SoundClip& sound, float volumeScale = 1);
  /// Stops the main clip and every one-shot.
  void stop();
  /// Holds everything this source plays where it is.
  void pause();
  void unPause();
  /// True while the main clip or a one-shot plays (a paused source is not playing).
  [[nodiscard]] bool isPlaying() const;
  /// True while the main clip plays and is the clip named `name`.
  [[nodiscard]] bool playingMain(std::string_view name) const {
    return m_voice != 0 && !m_paused && m_playing && m_playing->name() == name;
  }
  [[nodiscard]] bool isPaused() const { return m_paused; }
  /// Seconds into the main clip.
  [[nodiscard]] float time() const { return m_time; }
  /// The output voice of the main clip; 0 when it is not playing.
  [[nodiscard]] VoiceId voice() const { return m_voice; }

  void onEnable() override;
  void onDisable() override;

  /// Moves the playback clock on by `dt` real seconds; the audio system calls it once per frame. Sounds
  /// started in frame `frame` itself begin counting from the next one.
  void advance(float dt, uint64_t frame);

private:
  struct Shot {
    VoiceId voice = 0;
    float remaining = 0; // seconds at pitch 1
    float volumeScale = 1;
    uint64_t startFrame = 0;
  };

  [[nodiscard]] float outputVolume() const { return mute ? 0.0f : clamp01(volume); }
  [[nodiscard]] float outputPitch() const { return pitch < 0 ? -pitch : pitch; }
  void stopMain(Audio& audio);
  bool canPlay(const char* what);

  std::shared_ptr<const AudioClip> m_playing; // the main clip as it was when play() started it
  VoiceId m_voice = 0;
  float m_time = 0;
  uint64_t m_startFrame = 0;
  bool m_paused = false;
  std::vector<Shot> m_shots;
  float m_sentVolume = 1;
  float m_sentPitch = 1;
};

} // namespace lp
