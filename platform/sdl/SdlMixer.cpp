/*
 * Starts clips on SDL_mixer channels and keeps volume, fade and pause state for each voice. play()
 * gets a cached, possibly resampled chunk, starts it on a free channel and records the pairing on
 * both sides: the voice holds its channel, and m_channelVoice holds the voice. Later calls act on
 * a channel only while the two agree, because SDL_mixer hands a finished channel to the next
 * sound. frame() must be called regularly, as it moves the music fades along and drops voices that
 * have ended.
 */
#include "platform/sdl/SdlMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlSubsystems.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lp {

namespace {
constexpr int kFirstChannels = 32;
} // namespace

// A decoded clip in the device's format; a pitched copy is resampled from the clip once per pitch step.
struct SdlMixer::Chunk {
  Mix_Chunk* chunk = nullptr;
  std::vector<uint8_t> pitched; // owns the samples of a resampled chunk
  // The body runs before `pitched` is destroyed, so the chunk is freed while the samples it points
  // to still exist.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

std::unique_ptr<SdlMixer> SdlMixer::open(std::string& error) {
  auto audio = std::make_unique<SdlSubsystems>(SDL_INIT_AUDIO);
  if (!audio->started()) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("audio device: ") + Mix_GetError();
    return nullptr;
  }
  auto m = std::unique_ptr<SdlMixer>(new SdlMixer());
  m->m_sdl = std::move(audio);
  // The device may open with a different rate or channel count than requested, so the real values
  // are read back; chunkFor() measures its frames by them.
  Mix_QuerySpec(&m->m_frequency, &m->m_format, &m->m_channels);
  Mix_AllocateChannels(kFirstChannels);
  // An entry of 0 means that no voice holds the channel.
  m->m_channelVoice.assign(kFirstChannels, 0);
  return m;
}

SdlMixer::~SdlMixer() {
  // Channels stop before the chunks they read are freed, and both happen while the mixer is still
  // open. m_sdl goes after this body, so the audio subsystem outlasts the device.
  Mix_HaltChannel(-1);
  m_chunks.clear();
  Mix_CloseAudio();
}

SdlMixer::Chunk* SdlMixer::chunkFor(const AudioClip& clip, float pitch) {
  // Pitch comes in steps of 1/20, so a sound played at slowly changing pitch does not decode anew
  // every frame.
  float step = std::clamp(std::round(pitch * 20.0f) / 20.0f, 0.25f, 4.0f);
  // A pitch of 1.13 gives 22.6, rounds to 23 and becomes 1.15, while 1.02 rounds to 20 and uses
  // the plain chunk. The resampler reads 16-bit samples, so in any other device format the clip
  // keeps its own pitch.
  bool pitched = std::abs(step - 1.0f) > 1e-3f && m_format == AUDIO_S16SYS;
  // Keyed by the file as found, so a changed content folder never plays a stale sound.
  std::string base = contentPath(clip.relativePath());
  std::string key = pitched ? base + "@" + std::to_string(step) : base;
  if (auto it = m_chunks.find(key); it != m_chunks.end()) return it->second.get();

  Chunk* plain = nullptr;
  if (auto it = m_chunks.find(base); it != m_chunks.end()) {
    plain = it->second.get();
  } else {
    const std::string& bytes = clip.fileBytes();
    // A failed decode is cached as well, as a Chunk whose `chunk` is null, so the same file is not
    // tried again on each play. Callers have to check that inner pointer.
    auto c = std::make_unique<Chunk>();
    if (!bytes.empty())
      c->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!c->chunk) logOnce("mixer:" + base, "sound: cannot decode " + base + ": " + Mix_GetError());
    plain = c.get();
    m_chunks[base] = std::move(c);
  }
  if (!pitched || !plain->chunk) return plain;

  // Faster playback: fewer frames, read at `step` frames per output frame, linearly interpolated.
  const auto* src = reinterpret_cast<const int16_t*>(plain->chunk->abuf);
  // `alen` counts bytes: 16-bit stereo takes 4 bytes a frame, so 192000 bytes are 48000 frames,
  // and a step of 1.25 leaves 38400.
  size_t frames = plain->chunk->alen / (sizeof(int16_t) * m_channels);
  size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / step));
  auto c = std::make_unique<Chunk>();
  c->pitched.resize(outFrames * m_channels * sizeof(int16_t));
  auto* dst = reinterpret_cast<int16_t*>(c->pitched.data());
  for (size_t f = 0; f < outFrames; ++f) {
    double pos = f * static_cast<double>(step);
    // At step 1.25, output frame 3 reads position 3.75: a quarter of frame 3 plus three quarters
    // of frame 4. Both indices stop at the last frame, so the end of the clip is never overrun.
    size_t i = std::min(static_cast<size_t>(pos), frames - 1), j = std::min(i + 1, frames - 1);
    double t = pos - static_cast<double>(i);
    for (int ch = 0; ch < m_channels; ++ch)
      dst[f * m_channels + ch] =
          static_cast<int16_t>(src[i * m_channels + ch] * (1 - t) + src[j * m_channels + ch] * t);
  }
  // The chunk refers to the samples in `pitched` without copying them, so that vector must not be
  // resized from here on.
  c->chunk = Mix_QuickLoad_RAW(c->pitched.data(), static_cast<Uint32>(c->pitched.size()));
  Chunk* out = c.get();
  m_chunks[key] = std::move(c);
  return out;
}

bool SdlMixer::owns(VoiceId id, const Voice& v) const {
  return v.channel >= 0 && static_cast<size_t>(v.channel) < m_channelVoice.size() &&
         m_channelVoice[v.channel] == id;
}

float SdlMixer::level(const Voice& v) const {
  float g = m_group[v.group == AudioGroup::Music ? 0 : 1];
  // With volume 0.8, group 0.5, master 1 and fade 0.5 this gives 0.2, which apply() turns into 26
  // of SDL_mixer's 128 steps.
  return std::clamp(v.volume * g * m_master * v.fade, 0.0f, 1.0f);
}

void SdlMixer::apply(const Voice& v) const {
  Mix_Volume(v.channel, static_cast<int>(std::lround(level(v) * MIX_MAX_VOLUME)));
}

float SdlMixer::outputLevel(VoiceId id) const {
  auto it = m_voices.find(id);
  if (it == m_voices.end() || !owns(id, it->second)) return -1;
  return level(it->second);
}

void SdlMixer::play(VoiceId id, const AudioClip& clip, float volume, float pitch, bool loop,
                    AudioGroup group) {
  if (!clip.loaded()) return;
  Chunk* c = chunkFor(clip, pitch);
  if (!c || !c->chunk) return;
  int channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: open more rather than drop the sound.
    int n = Mix_AllocateChannels(-1) + 16;
    Mix_AllocateChannels(n);
    m_channelVoice.resize(static_cast<size_t>(n), 0);
    channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (channel < 0) return;
  }
  if (static_cast<size_t>(channel) >= m_channelVoice.size())
    m_channelVoice.resize(static_cast<size_t>(channel) + 1, 0);
  m_channelVoice[channel] = id;
  Voice v;
  v.channel = channel;
  v.volume = volume;
  v.group = group;
  v.loop = loop;
  if (group == AudioGroup::Music) v.fade = 0; // fades in over the next frames
  v.fadeTarget = 1;
  m_voices[id] = v;
  // A channel keeps the volume of whatever it played before, so the new voice's level has to be
  // set each time.
  apply(v);
  // A sound started while output is held waits on its channel until pauseOutput(false).
  if (m_outputPaused) Mix_Pause(channel);
}

void SdlMixer::stop(VoiceId id) {
  auto it = m_voices.find(id);
  if (it == m_voices.end()) return;
  Voice& v = it->second;
  if (!owns(id, v)) {
    m_voices.erase(it);
    return;
  }
  // Fades stand still while a voice or the whole output is paused, so a fade-out begun then would
  // not end; such voices are halted at once, as are effects and music that is still silent.
  if (v.group == AudioGroup::Music && v.fade > 0 && !v.paused && !m_outputPaused) {
    v.fadeTarget = 0; // frame() halts it once silent
    return;
  }
  Mix_HaltChannel(v.channel);
  m_channelVoice[v.channel] = 0;
  m_voices.erase(it);
}

void SdlMixer::setVolume(VoiceId id, float volume) {
  auto it = m_voices.find(id);
  if (it == m_voices.end() || !owns(id, it->second)) return;
  it->second.volume = volume;
  apply(it->second);
}

void SdlMixer::setPitch(VoiceId, float) {
  // SDL_mixer cannot bend a channel that is playing; the pitch given to play() is honoured.
}

void SdlMixer::pause(VoiceId id, bool paused) {
  auto it = m_voices.find(id);
  if (it == m_voices.end() || !owns(id, it->second)) return;
  // The flag is stored even while output is held, so pauseOutput(false) knows which voices to
  // leave paused.
  it->second.paused = paused;
  if (paused)
    Mix_Pause(it->second.channel);
  else if (!m_outputPaused)
    Mix_Resume(it->second.channel);
}

void SdlMixer::setGroupVolume(AudioGroup group, float volume) {
  m_group[group == AudioGroup::Music ? 0 : 1] = clamp01(volume);
  for (auto& [id, v] : m_voices)
    if (owns(id, v)) apply(v);
}

void SdlMixer::setMasterVolume(float volume) {
  m_master = clamp01(volume);
  for (auto& [id, v] : m_voices)
    if (owns(id, v)) apply(v);
}

void SdlMixer::frame(double now) {
  // The first call has no earlier time to compare with and a clock that runs backwards counts as
  // no time, so neither makes a fade jump.
  float dt = m_lastTime < 0 ? 0.0f : static_cast<float>(std::max(0.0, now - m_lastTime));
  m_lastTime = now;
  float step = dt / kMusicFade;
  for (auto it = m_voices.begin(); it != m_voices.end();) {
    VoiceId id = it->first;
    Voice& v = it->second;
    bool finished = !owns(id, v) || (!Mix_Playing(v.channel) && !v.paused);
    if (!finished && v.fade != v.fadeTarget && !v.paused && !m_outputPaused) {
      v.fade = moveTowards(v.fade, v.fadeTarget, step);
      apply(v);
      if (v.fade <= 0 && v.fadeTarget <= 0) {
        Mix_HaltChannel(v.channel);
        finished = true;
      }
    }
    if (finished) {
      // If a newer voice has already taken the channel, its entry must stay; only the ended
      // voice's record goes.
      if (owns(id, v)) m_channelVoice[v.channel] = 0;
      it = m_voices.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlMixer::pauseOutput(bool paused) {
  if (paused == m_outputPaused) return;
  m_outputPaused = paused;
  for (auto& [id, v] : m_voices) {
    if (!owns(id, v)) continue;
    if (paused)
      Mix_Pause(v.channel);
    else if (!v.paused)
      Mix_Resume(v.channel);
  }
}

} // namespace lp
