#pragma once
// The sound output as the engine sees it. The window backend implements it with real output; headless
// runs and tests use a RecordingMixer, which only lists what played. Each playing sound is a voice with
// an id the engine chooses; the engine decides when a voice ends and stops it, so stopping a voice the
// output already finished must be harmless.

#include "platform/audio/AudioClip.h"
#include "platform/core/Type.h"

#include <cstdint>

namespace lp {

/// The volume groups the player sets apart: music, and every other sound.
enum class AudioGroup { Music, Effects };

template <>
struct EnumNames<AudioGroup> {
  static inline const std::vector<std::string> names{"music", "effects"};
};

using VoiceId = uint32_t;

class Mixer {
public:
  virtual ~Mixer() = default;

  /// Starts `clip` from its beginning on the new voice `voice`. `volume` (0 to 1) is the voice's own;
  /// the mixer multiplies in the group's and the master volume. `pitch` scales speed and pitch together.
  virtual void play(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop,
                    AudioGroup group) = 0;
  /// Ends the voice; its id is never used again.
  virtual void stop(VoiceId voice) = 0;
  /// Changes the voice's own volume.
  virtual void setVolume(VoiceId voice, float volume) = 0;
  /// Changes the voice's pitch; an output that cannot bend pitch may ignore it.
  virtual void setPitch(VoiceId voice, float pitch) { (void)voice, (void)pitch; }
  /// Holds or resumes the voice where it is.
  virtual void pause(VoiceId voice, bool paused) = 0;
  virtual void setGroupVolume(AudioGroup group, float volume) = 0;
  virtual void setMasterVolume(float volume) = 0;
  /// Called at the start of every frame with the real seconds since the world began.
  virtual void frame(double unscaledTime) { (void)unscaledTime; }
};

} // namespace lp
