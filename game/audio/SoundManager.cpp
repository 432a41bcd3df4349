/*
 * Keeps one sound manager alive from scene to scene, applies and stores three volumes, and plays
 * music and one-shot sounds. start() decides whether this object becomes the live one; if so, it
 * starts the first track, makes its root persistent and applies the stored volumes. Slider
 * handlers set the audible volume and the stored one in the same call. Music alternates between
 * two looping sources whose fades run as named routines, while sounds share one effects source
 * made on first use.
 */
#include "game/audio/SoundManager.h"

#include "game/progress/PrefsKeys.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace game {

namespace {
using keys::kGlobalVolume;
using keys::kMusicVolume;
using keys::kSoundsVolume;
constexpr float kFadeSeconds = 1.0f;
/// What a volume reads as while its key is missing.
constexpr float kDefaultVolume = 0.5f;
} // namespace

void SoundManager::describe(lp::TypeBuilder<SoundManager>& t) {
  t.field("clip1", &SoundManager::clip1)
      .field("clip2", &SoundManager::clip2)
      .field("s1", &SoundManager::s1)
      .field("s2", &SoundManager::s2)
      .field("globalVolSlider", &SoundManager::globalVolSlider)
      .field("globalMusicVolSlider", &SoundManager::globalMusicVolSlider)
      .field("globalSoundVolSlider", &SoundManager::globalSoundVolSlider)
      .op("GlobalVolumeChanged", &SoundManager::GlobalVolumeChanged)
      .op("GlobalMusicVolumeChanged", &SoundManager::GlobalMusicVolumeChanged)
      .op("GlobalSoundVolumeChanged", &SoundManager::GlobalSoundVolumeChanged)
      .op("saveAudioSetting", &SoundManager::saveAudioSetting)
      .op("playMusic1", &SoundManager::playMusic1)
      .op("playMusic2", &SoundManager::playMusic2)
      .op("PlaySound1", &SoundManager::PlaySound1)
      .op("PlaySound2", &SoundManager::PlaySound2);
}

// Passes over objects queued for destruction, because a duplicate that carries the tag stays in
// the scene until the end of the frame. Null means no manager lives yet.
SoundManager* SoundManager::live(const lp::World& world) {
  for (lp::SceneObject* o : world.findAllWithTag("Equalizer"))
    if (!o->destroyQueued())
      if (auto* m = o->get<SoundManager>()) return m;
  return nullptr;
}

void SoundManager::start() {
  lp::SceneObject* earlier = nullptr;
  // This object may already carry the tag from its scene, so it has to leave itself out of the
  // search or it would be destroyed as its own duplicate.
  for (lp::SceneObject* o : world().findAllWithTag("Equalizer"))
    if (o != &object() && !o->destroyQueued()) earlier = o;
  if (earlier) {
    // The one already playing stays; this copy goes at the end of the frame and must not take the
    // scene object it sits under along into every later scene.
    lp::log(earlier->name() + " " + object().name());
    object().destroy();
    return;
  }
  lp::log("New Equalizer");
  object().setTag("Equalizer");
  playMusic1();
  object().root().setPersistent(true);
  applyStartVolumes();
}

// ---- volumes
// ------------------------------------------------------------------------------------------------

void SoundManager::applyStartVolumes() {
  lp::PrefsStore& prefs = world().prefs();
  // The master key alone marks a first run. While it is missing, all three volumes are written as
  // 0.5, even over a music or sounds value already stored; once it exists, a missing music or
  // sounds key simply reads as 0.5 below.
  if (!prefs.hasKey(kGlobalVolume)) {
    prefs.setFloat(kGlobalVolume, kDefaultVolume);
    prefs.setFloat(kMusicVolume, kDefaultVolume);
    prefs.setFloat(kSoundsVolume, kDefaultVolume);
  }
  lp::Audio& audio = lp::installAudio(world());
  const float master = prefs.getFloat(kGlobalVolume, kDefaultVolume);
  const float music = prefs.getFloat(kMusicVolume, kDefaultVolume);
  const float sounds = prefs.getFloat(kSoundsVolume, kDefaultVolume);
  audio.setMasterVolume(master);
  audio.setGroupVolume(lp::AudioGroup::Music, music);
  audio.setGroupVolume(lp::AudioGroup::Effects, sounds);
  if (globalVolSlider) globalVolSlider->setValue(master);
  if (globalMusicVolSlider) globalMusicVolSlider->setValue(music);
  if (globalSoundVolSlider) globalSoundVolSlider->setValue(sounds);
}

void SoundManager::GlobalVolumeChanged() {
  if (globalVolSlider) setGlobalVolume(world(), globalVolSlider->value());
}

// Needs no live manager, since audio and preferences are reached through the world. The slider is
// moved without notifying because its handler, GlobalVolumeChanged, calls this method again.
void SoundManager::setGlobalVolume(lp::World& world, float v) {
  lp::installAudio(world).setMasterVolume(v);
  world.prefs().setFloat(kGlobalVolume, v);
  if (SoundManager* live = SoundManager::live(world))
    if (live->globalVolSlider) live->globalVolSlider->setValueWithoutNotify(v);
}

float SoundManager::globalVolume(lp::World& world) {
  return world.prefs().getFloat(kGlobalVolume, kDefaultVolume);
}

void SoundManager::GlobalMusicVolumeChanged() {
  if (!globalMusicVolSlider) return;
  const float v = globalMusicVolSlider->value();
  // The slider sets the volume of the whole music group and leaves the sources' own volumes to
  // fade(), so moving it during a cross-fade upsets neither ramp.
  lp::installAudio(world()).setGroupVolume(lp::AudioGroup::Music, v);
  world().prefs().setFloat(kMusicVolume, v);
}

void SoundManager::GlobalSoundVolumeChanged() {
  if (!globalSoundVolSlider) return;
  const float v = globalSoundVolSlider->value();
  lp::installAudio(world()).setGroupVolume(lp::AudioGroup::Effects, v);
  world().prefs().setFloat(kSoundsVolume, v);
}

// Equalizer::EqSetting makes the opposite move, back to x = 0. Both find the panel as the first
// child, so that order has to stay.
void SoundManager::saveAudioSetting() {
  if (object().childCount() == 0) return;
  if (auto* panel = object().child(0)->get<lp::RectTransform>())
    lp::tweenAnchoredPosition(*panel, {kPanelHiddenX, 0}, 1.0f);
}

// ---- music and sounds
// ---------------------------------------------------------------------------------------

void SoundManager::playMusic1() { playTrack(clip1); }

void SoundManager::playMusic2() { playTrack(clip2); }

// The two sources swap roles on each change. With source 0 playing, next is 1: source 0 fades to
// silence and stops while source 1 starts the new clip at volume 0 and rises to 1. On the first
// change m_current is -1, so next is 0 and nothing fades out.
void SoundManager::playTrack(const lp::SoundClip& clip) {
  if (clip.empty()) return;
  // Coming back to the menu from its own sub-screens, or a level reloaded, keeps the music running.
  if (m_current >= 0 && m_music[m_current] && m_music[m_current]->isPlaying() &&
      m_music[m_current]->clip == clip)
    return;
  for (auto& source : m_music) {
    if (source) continue;
    lp::AudioSource* s = object().addBehaviour<lp::AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->group = lp::AudioGroup::Music;
    source = s;
  }
  const int next = (m_current + 1) % 2;
  if (m_current >= 0 && m_music[m_current]->isPlaying()) {
    // A track may be caught halfway through its own fade-in. That routine is stopped first, as two
    // fades would write the same volume, and the fade-out starts from the volume reached, say 0.4.
    lp::Ref<lp::AudioSource> previous = m_music[m_current];
    stopRoutine("fade" + std::to_string(m_current));
    startNamedRoutine("fade" + std::to_string(m_current),
                      fade(previous, previous->volume, 0, kFadeSeconds, true));
  }
  lp::AudioSource& s = *m_music[next];
  // This source may still be fading out from the change before. Left running, that fade would pull
  // the new track down and then stop it.
  stopRoutine("fade" + std::to_string(next));
  s.clip = clip;
  s.volume = 0;
  s.play();
  startNamedRoutine("fade" + std::to_string(next), fade(m_music[next], 0, 1.0f, kFadeSeconds, false));
  m_current = next;
}

// Music fades on real time, so a track still changes smoothly in a level frozen at time scale 0.
lp::TimedRoutine SoundManager::fade(lp::Ref<lp::AudioSource> source, float from, float to, float seconds,
                                    bool stopAtEnd) {
  // A quarter of a second into a 1 s fade from 0.8 to 0 the volume is 0.6. The source can vanish
  // between frames, so it is tested again after each wait.
  float t = 0;
  while (t < seconds) {
    co_await lp::wait::nextFrame();
    if (!source) co_return;
    t += world().time().unscaledDeltaTime;
    source->volume = lp::lerp(from, to, t / seconds);
  }
  if (stopAtEnd && source) source->stop();
}

// Membership of the Effects group is what puts these sounds under the sounds slider and apart from
// the music.
lp::AudioSource* SoundManager::effects() {
  if (!m_effects) {
    lp::AudioSource* s = object().addBehaviour<lp::AudioSource>();
    s->playOnAwake = false;
    s->group = lp::AudioGroup::Effects;
    m_effects = s;
  }
  return m_effects.get();
}

void SoundManager::PlaySound1() {
  if (!s1.empty()) effects()->playOneShot(s1, 1.0f);
}

void SoundManager::PlaySound2() {
  if (!s2.empty()) effects()->playOneShot(s2, 1.0f);
}

void SoundManager::playUISound(const lp::SoundClip& clip) {
  if (!clip.empty()) effects()->playOneShot(clip, 1.0f);
}

LP_REGISTER(SoundManager);

} // namespace game
