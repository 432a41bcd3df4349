/*
 * Plays level sounds and switches alarm objects, set off in one of three ways: a trigger volume
 * being entered, a registered op being called, or time passing after start(). The trigger handlers
 * test for the player first, except SoundPlayer's, which takes any collider. The two ringing
 * alarms hide the player's controls at once, then hand over to a timed routine that waits kRing
 * seconds and gives them back. Designer references go through the activity helpers or present(),
 * so an unset one skips its own step and the remaining steps still run.
 */
#include "game/activities/Alarms.h"

#include "game/activities/ActivityRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

using activity::play;
using activity::setActive;

namespace {
// Looks at the tag of the object that carries the collider itself, so a collider on an untagged
// child of the player does not count.
bool isPlayer(const lp::Collider& c) { return c.object().compareTag("Player"); }
} // namespace

// ---- alarmsystem, alrmactivator ---------------------------------------------------------------------------

void alarmsystem::describe(lp::TypeBuilder<alarmsystem>& t) {
  t.field("gm", &alarmsystem::gm).field("alert", &alarmsystem::alert).op("alarm", &alarmsystem::alarm);
}

void alarmsystem::start() {
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
  startRoutine(alarm());
}

lp::TimedRoutine alarmsystem::alarm() {
  co_await lp::wait::seconds(kRing);
  // The HUD is looked up afresh rather than kept from start(), so no raw pointer has to stay valid
  // across the wait.
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
  setActive(*this, alert, "alert", false);
}

LP_REGISTER(alarmsystem);

void alrmactivator::describe(lp::TypeBuilder<alrmactivator>& t) {
  t.field("alarm", &alrmactivator::alarm)
      .field("controls", &alrmactivator::controls)
      .field("alarmobj", &alrmactivator::alarmobj)
      .op("alarmtrig", &alrmactivator::alarmtrig);
}

void alrmactivator::onTriggerEnter(lp::Collider& other) {
  if (!isPlayer(other)) return;
  setActive(*this, alarm, "alarm", true);
  showControls(false);
  startRoutine(alarmtrig());
}

// A level file cannot name the gameplay scene's joystick, so without `controls` the HUD's are used.
void alrmactivator::showControls(bool shown) {
  // Tested directly because unset is a legal choice here, and setActive() would log it as a
  // designer error. The empty reference given to hudOf() makes it pick the live HUD.
  if (controls) {
    controls->setActive(shown);
  } else if (HUD_PopupManager* hud = activity::hudOf(*this, {})) {
    if (shown)
      hud->onshowcontrol();
    else
      hud->onhideControl();
  }
}

lp::TimedRoutine alrmactivator::alarmtrig() {
  co_await lp::wait::seconds(kRing);
  setActive(*this, alarmobj, "alarmobj", false);
  showControls(true);
}

LP_REGISTER(alrmactivator);

// ---- policealarm, firealarm, scream
// ------------------------------------------------------------------------

void policealarm::describe(lp::TypeBuilder<policealarm>& t) {
  t.field("alarm", &policealarm::alarm)
      .field("alarmon", &policealarm::alarmon)
      .field("alarmonoff", &policealarm::alarmonoff)
      .op("enter", &policealarm::enter)
      .op("exit", &policealarm::exit);
}

void policealarm::enter() {
  play(*this, alarm, "alarm");
  setActive(*this, alarmon, "alarmon", false);
  setActive(*this, alarmonoff, "alarmonoff", true);
}

void policealarm::exit() {
  // Checked by hand since the play() helper only starts a source; a missing siren still lets the
  // two buttons swap back.
  if (present(*this, alarm, "alarm")) alarm->pause();
  setActive(*this, alarmon, "alarmon", true);
  setActive(*this, alarmonoff, "alarmonoff", false);
}

LP_REGISTER(policealarm);

void firealarm::describe(lp::TypeBuilder<firealarm>& t) { t.field("alrmfire", &firealarm::alrmfire); }

void firealarm::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other)) play(*this, alrmfire, "alrmfire");
}

LP_REGISTER(firealarm);

void scream::describe(lp::TypeBuilder<scream>& t) { t.field("audio", &scream::audio); }

void scream::onTriggerEnter(lp::Collider& other) {
  if (isPlayer(other)) play(*this, audio, "audio");
}

LP_REGISTER(scream);

// ---- HorroaudioTimer, AudioPlayer, SoundPlayer
// ---------------------------------------------------------------

void HorroaudioTimer::describe(lp::TypeBuilder<HorroaudioTimer>& t) {
  t.field("AudioFile", &HorroaudioTimer::AudioFile)
      .field("timer", &HorroaudioTimer::timer)
      .field("enterd", &HorroaudioTimer::enterd);
}

void HorroaudioTimer::start() { m_startedAt = world().time().time; }

void HorroaudioTimer::update() {
  // Measured from this behaviour's own start: started at 10 s with a timer of 4.5, it is due from
  // 14.5 s on.
  if (enterd || world().time().time - m_startedAt < static_cast<double>(timer)) return;
  // If the source is already sounding, enterd stays false and the next update tries again, so the
  // scare waits for that sound to end instead of being lost.
  if (!present(*this, AudioFile, "AudioFile") || AudioFile->isPlaying()) return;
  AudioFile->play();
  enterd = true;
}

LP_REGISTER(HorroaudioTimer);

void AudioPlayer::describe(lp::TypeBuilder<AudioPlayer>& t) {
  t.field("delayTime", &AudioPlayer::delayTime).field("audioPlayed", &AudioPlayer::audioPlayed);
}

void AudioPlayer::start() {
  m_source = object().get<lp::AudioSource>();
  if (!m_source) designerError(*this, "has no AudioSource on its object");
}

void AudioPlayer::update() {
  if (audioPlayed) return;
  m_elapsed += world().time().deltaTime;
  // With delayTime 0 this passes on the first update; with 1 and frames of 0.25 s, on the fourth.
  if (m_elapsed < delayTime || !m_source) return;
  m_source->play();
  audioPlayed = true;
}

LP_REGISTER(AudioPlayer);

void SoundPlayer::describe(lp::TypeBuilder<SoundPlayer>& t) {
  t.field("Audio", &SoundPlayer::Audio)
      .field("delayTime", &SoundPlayer::delayTime)
      .field("timer", &SoundPlayer::timer)
      .op("PlaySound", &SoundPlayer::PlaySound);
}

void SoundPlayer::onTriggerEnter(lp::Collider& other) {
  (void)other;
  // delayTime is a switch, not a duration: timer counts only when it is true. The string must stay
  // the same as the op name in describe().
  if (delayTime)
    scheduleCall("PlaySound", timer);
  else
    PlaySound();
}

void SoundPlayer::PlaySound() { play(*this, Audio, "Audio"); }

LP_REGISTER(SoundPlayer);

} // namespace game
