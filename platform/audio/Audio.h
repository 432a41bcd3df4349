#pragma once
// The world's sound: the current output (a RecordingMixer until the window backend plugs in a real one),
// the master and group volumes, and the clock of every playing source. Sources advance on real time after
// update, so a sound plays out while the game is frozen at time scale 0 (a paused shop still clicks).

#include "platform/audio/Mixer.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class AudioSource;
class RecordingMixer;

class Audio final : public WorldSystem {
public:
  Audio();
  ~Audio() override;

  void beginFrame(World& world) override;
  void afterUpdate(World& world) override;

  // ---- output ----
  /// Replaces the output and hands it the current volumes. Plug it in before the first sound plays:
  /// voices already started stay on the old output, which is dropped.
  void setMixer(std::unique_ptr<Mixer> mixer);
  [[nodiscard]] Mixer& mixer() const { return *m_mixer; }
  /// The output when it is the recording mixer (headless runs and tests); nullptr otherwise.
  [[nodiscard]] RecordingMixer* recording() const { return m_recording; }

  // ---- volumes (0 to 1) ----
  void setMasterVolume(float volume);
  [[nodiscard]] float masterVolume() const { return m_master; }
  void setGroupVolume(AudioGroup group, float volume);
  [[nodiscard]] float groupVolume(AudioGroup group) const { return m_group[size_t(group)]; }

  // ---- for audio sources ----
  /// A voice id never handed out before.
  [[nodiscard]] VoiceId newVoice() { return m_nextVoice++; }
  /// Enabled sources are advanced every frame, in the order they joined.
  void add(AudioSource& source);
  void remove(AudioSource& source);
  /// Counts a sound started by a source, whatever the output (scripts check what a player heard).
  void noteStarted(const AudioClip& clip) { ++m_started[clip.name()]; }

  // ---- what was heard, on any output ----
  /// How many times a sound of `clip` (a clip name) was started.
  [[nodiscard]] size_t timesStarted(std::string_view clip) const;
  /// True while an enabled source plays `clip` as its main (looping or music) clip.
  [[nodiscard]] bool playingMain(std::string_view clip) const;

private:
  std::unique_ptr<Mixer> m_mixer;
  RecordingMixer* m_recording = nullptr;
  float m_master = 1;
  float m_group[2] = {1, 1};
  VoiceId m_nextVoice = 1;
  std::vector<Ref<AudioSource>> m_sources;
  // Where each source sits in m_sources, so joining and leaving cost the same however many there are; an
  // entry is trusted only while the Ref there still reads that source.
  std::unordered_map<const AudioSource*, size_t> m_index;
  bool m_holes = false; // m_sources holds entries that left
  bool m_stepping = false;
  void sweep();
  std::map<std::string, size_t, std::less<>> m_started;
};

/// The world's audio system, added on first use. Install it while setting up the world: adding a system
/// from inside another system's phase is not safe.
Audio& installAudio(World& world);

} // namespace lp
