#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Math.h"

#include <algorithm>

namespace lp {

Audio::Audio() {
  auto recording = std::make_unique<RecordingMixer>();
  m_recording = recording.get();
  m_mixer = std::move(recording);
}

Audio::~Audio() = default;

void Audio::beginFrame(World& world) { m_mixer->frame(world.time().unscaledTime); }

void Audio::afterUpdate(World& world) {
  const Time& t = world.time();
  // Sources enabled during the walk join next frame; disabled ones leave null entries, swept after.
  m_stepping = true;
  const size_t n = m_sources.size();
  for (size_t i = 0; i < n; ++i) {
    if (AudioSource* s = m_sources[i].get())
      s->advance(t.unscaledDeltaTime, t.frameCount);
    else
      m_holes = true; // destroyed without leaving first
  }
  m_stepping = false;
  if (m_holes) sweep();
}

void Audio::sweep() {
  std::erase_if(m_sources, [](const Ref<AudioSource>& r) { return !r; });
  m_index.clear();
  for (size_t i = 0; i < m_sources.size(); ++i) m_index[m_sources[i].get()] = i;
  m_holes = false;
}

void Audio::setMixer(std::unique_ptr<Mixer> mixer) {
  if (!mixer) return;
  m_mixer = std::move(mixer);
  m_recording = dynamic_cast<RecordingMixer*>(m_mixer.get());
  m_mixer->setMasterVolume(m_master);
  m_mixer->setGroupVolume(AudioGroup::Music, m_group[size_t(AudioGroup::Music)]);
  m_mixer->setGroupVolume(AudioGroup::Effects, m_group[size_t(AudioGroup::Effects)]);
}

void Audio::setMasterVolume(float volume) {
  m_master = clamp01(volume);
  m_mixer->setMasterVolume(m_master);
}

void Audio::setGroupVolume(AudioGroup group, float volume) {
  m_group[size_t(group)] = clamp01(volume);
  m_mixer->setGroupVolume(group, m_group[size_t(group)]);
}

void Audio::add(AudioSource& source) {
  if (auto it = m_index.find(&source); it != m_index.end() && m_sources[it->second] == &source) return;
  m_index[&source] = m_sources.size();
  m_sources.emplace_back(&source);
}

void Audio::remove(AudioSource& source) {
  auto it = m_index.find(&source);
  if (it == m_index.end()) return;
  if (m_sources[it->second] == &source) m_sources[it->second].reset();
  m_index.erase(it);
  // The hole is swept with the others at the end of the frame's step, not one by one: a scene leaving
  // with thousands of sources would otherwise move the whole list for each.
  m_holes = true;
}

size_t Audio::timesStarted(std::string_view clip) const {
  auto it = m_started.find(clip);
  return it == m_started.end() ? 0 : it->second;
}

bool Audio::playingMain(std::string_view clip) const {
  for (const Ref<AudioSource>& s : m_sources)
    if (s && s->playingMain(clip)) return true;
  return false;
}

Audio& installAudio(World& world) {
  if (Audio* a = world.system<Audio>()) return *a;
  return world.addSystem<Audio>();
}

} // namespace lp
