#pragma once
// Sound output through SDL_mixer: every voice plays on a mixer channel. Music voices fade in when they
// start and fade out when stopped, so a track change never clicks; the master, music and effects
// volumes apply to every playing voice at once.

#include "platform/audio/Mixer.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lp {

class SdlSubsystems;

class SdlMixer final : public Mixer {
public:
  /// Opens the audio device; nullptr with `error` when there is none.
  [[nodiscard]] static std::unique_ptr<SdlMixer> open(std::string& error);
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  void play(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop,
            AudioGroup group) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;
  void pause(VoiceId voice, bool paused) override;
  void setGroupVolume(AudioGroup group, float volume) override;
  void setMasterVolume(float volume) override;
  void frame(double unscaledTime) override;

  /// Holds every voice (the window is minimised) or lets them go on, each as it was.
  void pauseOutput(bool paused);
  /// Voices still sounding, for tests and logs.
  [[nodiscard]] size_t voiceCount() const { return m_voices.size(); }
  /// The level a voice plays at now (its volume, its group's, the master and its fade), or -1 when the
  /// voice is not playing.
  [[nodiscard]] float outputLevel(VoiceId voice) const;

  /// Seconds a music voice takes to fade in or out.
  static constexpr float kMusicFade = 0.75f;

private:
  SdlMixer() = default;
  struct Chunk;
  std::unique_ptr<SdlSubsystems> m_sdl; // audio, for as long as the device is open
  struct Voice {
    int channel = -1;
    float volume = 1;
    AudioGroup group = AudioGroup::Effects;
    float fade = 1; // music fades; effects stay at 1
    float fadeTarget = 1;
    bool paused = false;
    bool loop = false;
  };
  Chunk* chunkFor(const AudioClip& clip, float pitch);
  void apply(const Voice& v) const;
  [[nodiscard]] float level(const Voice& v) const;
  [[nodiscard]] bool owns(VoiceId id, const Voice& v) const;

  std::unordered_map<VoiceId, Voice> m_voices;
  std::vector<VoiceId> m_channelVoice; // which voice each channel plays
  std::unordered_map<std::string, std::unique_ptr<Chunk>> m_chunks;
  float m_master = 1;
  float m_group[2] = {1, 1};
  double m_lastTime = -1;
  bool m_outputPaused = false;
  int m_frequency = 48000, m_channels = 2;
  unsigned short m_format = 0;
};

} // namespace lp
