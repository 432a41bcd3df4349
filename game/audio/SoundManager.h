#pragma once
// The one sound manager of a run: made in the first scene and kept across scene loads, it owns the
// master, music and sound-effect volumes (stored as the sliders move), plays the background music and
// carries the sliding volume-settings panel (its object's first child). Later copies destroy themselves.

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {
class AudioSource;
class Slider;
} // namespace lp

namespace game {

class SoundManager : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::SoundClip clip1, clip2; ///< the two music tracks
  lp::SoundClip s1, s2;       ///< two sound effects
  lp::Ref<lp::Slider> globalVolSlider;
  lp::Ref<lp::Slider> globalMusicVolSlider;
  lp::Ref<lp::Slider> globalSoundVolSlider;

  static void describe(lp::TypeBuilder<SoundManager>& t);

  void start() override;

  // ---- the settings panel ----
  void GlobalVolumeChanged();
  void GlobalMusicVolumeChanged();
  void GlobalSoundVolumeChanged();
  /// Sets the master volume the player hears and stores it, as the settings panel's slider does, and moves
  /// that slider along when the sound manager lives (an in-level volume card sets the same volume).
  static void setGlobalVolume(lp::World& world, float v);
  /// The master volume as stored (its default while none is).
  [[nodiscard]] static float globalVolume(lp::World& world);
  /// Slides the panel out; the volumes were stored as the sliders moved.
  void saveAudioSetting();

  // ---- music and sounds ----
  void playMusic1();
  void playMusic2();
  void PlaySound1();
  void PlaySound2();
  /// Cross-fades to `clip` as the background music; the track already playing goes on undisturbed.
  void playTrack(const lp::SoundClip& clip);
  /// Plays a UI sound on the effects channel.
  void playUISound(const lp::SoundClip& clip);

  /// The live sound manager (on the object tagged "Equalizer"), or null.
  [[nodiscard]] static SoundManager* live(const lp::World& world);

  /// Where the settings panel sits when shown and when slid out (it fits the panel's reference width).
  static constexpr float kPanelHiddenX = 2216;

private:
  void applyStartVolumes();
  lp::TimedRoutine fade(lp::Ref<lp::AudioSource> source, float from, float to, float seconds, bool stopAtEnd);
  lp::AudioSource* effects();

  lp::Ref<lp::AudioSource> m_music[2]; // two sources, so one track fades out while the next fades in
  int m_current = -1;
  lp::Ref<lp::AudioSource> m_effects;
};

} // namespace game
