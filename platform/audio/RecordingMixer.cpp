/*
 * Stands in for a real output by keeping two records: the voices now live and a list of every
 * sound started. play writes to both; later changes touch only the live voice, so the list keeps
 * the starting values. Voices do not end by themselves and stay live until stop is called.
 */
#include "platform/audio/RecordingMixer.h"

#include <algorithm>

namespace lp {

void RecordingMixer::play(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop,
                          AudioGroup group) {
  m_voices[voice] = {clip.name(), group, volume, pitch, loop, false};
  m_played.push_back({voice, clip.name(), group, volume, pitch, loop, m_now});
}

// Erasing an unknown id does nothing, as the Mixer contract asks.
void RecordingMixer::stop(VoiceId voice) { m_voices.erase(voice); }

void RecordingMixer::setVolume(VoiceId voice, float volume) {
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
}

void RecordingMixer::setPitch(VoiceId voice, float pitch) {
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.pitch = pitch;
}

void RecordingMixer::pause(VoiceId voice, bool paused) {
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.paused = paused;
}

void RecordingMixer::setGroupVolume(AudioGroup group, float volume) { m_group[size_t(group)] = volume; }

void RecordingMixer::setMasterVolume(float volume) { m_master = volume; }

size_t RecordingMixer::timesPlayed(std::string_view clip) const {
  return size_t(
      std::count_if(m_played.begin(), m_played.end(), [&](const Played& p) { return p.clip == clip; }));
}

const RecordingMixer::Voice* RecordingMixer::voice(VoiceId id) const {
  auto it = m_voices.find(id);
  // Points into m_voices, so do not keep it after the voice is stopped.
  return it == m_voices.end() ? nullptr : &it->second;
}

bool RecordingMixer::isPlaying(std::string_view clip) const {
  // Paused voices count as playing here, since they stay in m_voices.
  return std::any_of(m_voices.begin(), m_voices.end(), [&](const auto& v) { return v.second.clip == clip; });
}

float RecordingMixer::audibleVolume(VoiceId id) const {
  const Voice* v = voice(id);
  // Voice 0.5, group 0.8 and master 0.5 give 0.2; an unknown voice gives 0, while pausing does not
  // change the result.
  return v ? v->volume * m_group[size_t(v->group)] * m_master : 0.0f;
}

} // namespace lp
