/*
 * Routes a level's sounds two ways: effects overlap as one-shots on one source, while music goes
 * to the run's SoundManager if one is live and otherwise to the level's own source.
 */
#include "game/audio/AudioManager.h"

#include "game/audio/SoundManager.h"
#include "game/level/DesignerError.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace game {

void AudioManager::describe(lp::TypeBuilder<AudioManager>& t) {
  t.field("effectsSource", &AudioManager::effectsSource)
      .field("musicSource", &AudioManager::musicSource)
      .field("Click", &AudioManager::Click)
      .field("Win", &AudioManager::Win)
      .field("Lose", &AudioManager::Lose)
      .field("popUpSound", &AudioManager::popUpSound)
      .field("TaskSound", &AudioManager::TaskSound)
      .field("correct", &AudioManager::correct)
      .field("wrong", &AudioManager::wrong);
}

// Set on waking, so the level's other behaviours can play sounds from their own start.
void AudioManager::awake() { instance = this; }

void AudioManager::PlaySound(const lp::SoundClip& ac) {
  if (ac.empty()) return;
  if (!present(*this, effectsSource, "effectsSource")) return;
  const uint64_t frame = world().time().frameCount;
  // Only the latest clip is remembered: Win, Win in one frame sounds once, but Win, Click, Win
  // sounds Win twice.
  if (ac == m_lastClip && frame == m_lastFrame) return;
  m_lastClip = ac;
  m_lastFrame = frame;
  effectsSource->playOneShot(ac);
}

void AudioManager::playLevelMusic(const lp::SoundClip& track) {
  lp::SoundClip music = track;
  if (music.empty() && musicSource) music = musicSource->clip;
  // Neither a track nor a clip on the source: whatever is playing carries on.
  if (music.empty()) return;
  if (SoundManager* sounds = SoundManager::live(world())) {
    sounds->playTrack(music);
    return;
  }
  if (!present(*this, musicSource, "musicSource")) return;
  // Asking again for the track already playing leaves it running instead of starting it over.
  if (musicSource->isPlaying() && musicSource->clip == music) return;
  musicSource->clip = music;
  musicSource->loop = true;
  musicSource->play();
}

LP_REGISTER(AudioManager);

} // namespace game
