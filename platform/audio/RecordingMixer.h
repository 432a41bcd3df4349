#pragma once
// A mixer with no output: it keeps the voices that are playing and a list of every sound started, so
// tests and headless runs can see what the player would have heard.

#include "platform/audio/Mixer.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class RecordingMixer final : public Mixer {
public:
  /// One sound started, as it was at its start.
  struct Played {
    VoiceId voice = 0;
    std::string clip;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1; // the voice's own
    float pitch = 1;
    bool loop = false;
    double time = 0; // real seconds since the world began
  };
  /// A voice still playing (or paused).
  struct Voice {
    std::string clip;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };

  void play(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop,
            AudioGroup group) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;
  void pause(VoiceId voice, bool paused) override;
  void setGroupVolume(AudioGroup group, float volume) override;
  void setMasterVolume(float volume) override;
  void frame(double unscaledTime) override { m_now = unscaledTime; }

  // ---- what was heard ----
  /// Every sound started, in order.
  [[nodiscard]] const std::vector<Played>& played() const { return m_played; }
  /// How many times `clip` was started.
  [[nodiscard]] size_t timesPlayed(std::string_view clip) const;
  /// The voice, or nullptr once it stopped.
  [[nodiscard]] const Voice* voice(VoiceId id) const;
  [[nodiscard]] size_t voiceCount() const { return m_voices.size(); }
  /// True while some voice plays `clip` (paused voices count).
  [[nodiscard]] bool isPlaying(std::string_view clip) const;
  /// What the player hears of the voice: its volume times its group's and the master volume; 0 once stopped.
  [[nodiscard]] float audibleVolume(VoiceId id) const;
  [[nodiscard]] float groupVolume(AudioGroup group) const { return m_group[size_t(group)]; }
  [[nodiscard]] float masterVolume() const { return m_master; }
  /// Forgets the list of started sounds (the playing voices stay).
  void clearPlayed() { m_played.clear(); }

private:
  std::map<VoiceId, Voice> m_voices;
  std::vector<Played> m_played;
  float m_group[2] = {1, 1};
  float m_master = 1;
  double m_now = 0;
};

} // namespace lp
