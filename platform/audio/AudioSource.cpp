/*
 * Plays a main clip and overlapping one-shots as mixer voices and decides by its own clock when
 * each ends. Enabling joins the world's Audio system, which then calls advance every frame;
 * advance passes on changed volume and pitch, moves the clock and stops finished voices. One pause
 * flag covers the main clip and the one-shots together. A main voice of 0 means that no main clip
 * is playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <cmath>

namespace lp {

LP_REGISTER(AudioSource);

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("mute", &AudioSource::mute)
      .field("group", &AudioSource::group)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop)
      .op("Pause", &AudioSource::pause)
      .op("UnPause", &AudioSource::unPause);
}

namespace {
// Keeps a float sum of frame times from ending a clip one frame late.
constexpr float kEndSlack = 1e-5f;
} // namespace

bool AudioSource::canPlay(const char* what) {
  // The log key holds both path and action, so each refused action is reported once per object
  // path.
  if (isActiveAndEnabled()) return true;
  const std::string path = object().path();
  logOnce("audio-disabled:" + path + ":" + what, path + ": cannot " + what + " on a disabled audio source");
  return false;
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  Audio& audio = installAudio(world());
  // The old clip stops before the new one is checked, so play() with an empty slot still silences
  // the source.
  stopMain(audio);
  for (Shot& s : m_shots) // play() also wakes one-shots held by pause()
    if (m_paused) audio.mixer().pause(s.voice, false);
  m_paused = false;
  auto c = clip.clip();
  if (!c || c->length() <= 0) return; // an empty slot or a missing file (which has logged) plays nothing
  m_playing = c;
  m_voice = audio.newVoice();
  m_time = 0;
  // advance skips a sound in its starting frame, because that frame's delta time passed before the
  // sound began.
  m_startFrame = world().time().frameCount;
  m_sentVolume = outputVolume();
  m_sentPitch = outputPitch();
  audio.mixer().play(m_voice, *c, m_sentVolume, m_sentPitch, loop, group);
  audio.noteStarted(*c);
}

void AudioSource::playOneShot(const SoundClip& sound, float volumeScale) {
  if (!canPlay("play a one-shot")) return;
  auto c = sound.clip();
  if (!c || c->length() <= 0) return;
  Audio& audio = installAudio(world());
  Shot s{audio.newVoice(), c->length(), clamp01(volumeScale), world().time().frameCount};
  audio.mixer().play(s.voice, *c, outputVolume() * s.volumeScale, outputPitch(), false, group);
  audio.noteStarted(*c);
  // A one-shot started on a paused source is held at once and waits for unPause() or play() with
  // the others.
  if (m_paused) audio.mixer().pause(s.voice, true);
  m_shots.push_back(s);
}

// Leaves the one-shots and the pause flag alone, since advance also calls this when only the main
// clip has ended.
void AudioSource::stopMain(Audio& audio) {
  if (m_voice) audio.mixer().stop(m_voice);
  m_voice = 0;
  m_playing.reset();
  m_time = 0;
}

void AudioSource::stop() {
  // Uses only an existing system: play() and playOneShot() install one, so without it there is no
  // voice to stop.
  Audio* audio = world().system<Audio>();
  if (!audio) return;
  stopMain(*audio);
  for (const Shot& s : m_shots) audio->mixer().stop(s.voice);
  m_shots.clear();
  m_paused = false;
}

void AudioSource::pause() {
  Audio* audio = world().system<Audio>();
  if (m_paused || !audio) return;
  m_paused = true;
  if (m_voice) audio->mixer().pause(m_voice, true);
  for (const Shot& s : m_shots) audio->mixer().pause(s.voice, true);
}

void AudioSource::unPause() {
  Audio* audio = world().system<Audio>();
  if (!m_paused || !audio) return;
  m_paused = false;
  if (m_voice) audio->mixer().pause(m_voice, false);
  for (const Shot& s : m_shots) audio->mixer().pause(s.voice, false);
}

bool AudioSource::isPlaying() const { return !m_paused && (m_voice != 0 || !m_shots.empty()); }

void AudioSource::onEnable() {
  installAudio(world()).add(*this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // Voices must end before the source leaves the list; after that advance is no longer called to
  // end them.
  stop();
  if (Audio* audio = world().system<Audio>()) audio->remove(*this);
}

void AudioSource::advance(float dt, uint64_t frame) {
  if (m_voice == 0 && m_shots.empty()) return;
  Mixer& mixer = installAudio(world()).mixer();

  // Designers and game code write volume, mute and pitch directly; pass changes on to the output.
  const float v = outputVolume(), p = outputPitch();
  // This runs before the pause check, so changes reach held voices too. A source volume of 0.5
  // gives a one-shot with scale 0.4 a voice volume of 0.2.
  if (v != m_sentVolume) {
    if (m_voice) mixer.setVolume(m_voice, v);
    for (const Shot& s : m_shots) mixer.setVolume(s.voice, v * s.volumeScale);
    m_sentVolume = v;
  }
  if (p != m_sentPitch) {
    if (m_voice) mixer.setPitch(m_voice, p);
    for (const Shot& s : m_shots) mixer.setPitch(s.voice, p);
    m_sentPitch = p;
  }
  if (m_paused) return;

  // Counted in clip seconds: 0.02 real seconds at pitch 2 move the clock by 0.04, and pitch 0
  // stands still.
  const float step = dt * p;
  if (m_voice && m_startFrame != frame) {
    m_time += step;
    const float length = m_playing->length();
    if (m_time + kEndSlack >= length) {
      if (loop)
        m_time = std::fmod(m_time, length);
      else
        stopMain(installAudio(world()));
    }
  }
  std::erase_if(m_shots, [&](Shot& s) {
    if (s.startFrame == frame) return false;
    s.remaining -= step;
    if (s.remaining > kEndSlack) return false;
    // The output may have finished the voice already, which Mixer::stop has to accept.
    mixer.stop(s.voice);
    return true;
  });
}

} // namespace lp
