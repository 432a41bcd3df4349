#pragma once
// Alarms and level sounds: bells and sirens that ring when the player walks in or a designer button is
// pressed, sounds that start after a delay, and the volumes that play a scream or a set-off sound.
// Each plays an AudioSource the designer points it at.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class AudioSource;
}

namespace game {

/// An alarm that rings as the level comes up: the controls stay away for its 3 s, then it goes quiet.
class alarmsystem : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;    ///< unset: the scene's HUD
  lp::Ref<lp::SceneObject> alert; ///< the ringing alarm, switched off at the end

  static constexpr float kRing = 3;

  static void describe(lp::TypeBuilder<alarmsystem>& t);
  void start() override;

private:
  lp::TimedRoutine alarm();
};

/// A volume that sets off an alarm when the player walks in: the player stands still for its 2 s.
class alrmactivator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> alarm;    ///< the alarm switched on
  lp::Ref<lp::SceneObject> controls; ///< the player's controls; unset: the scene's HUD puts them away
  lp::Ref<lp::SceneObject> alarmobj; ///< what rings, switched off 2 s later

  static constexpr float kRing = 2;

  static void describe(lp::TypeBuilder<alrmactivator>& t);
  void onTriggerEnter(lp::Collider& other) override;

private:
  void showControls(bool shown);
  lp::TimedRoutine alarmtrig();
};

/// A siren switched on and off by designer buttons, with its on and off button images.
class policealarm : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> alarm;
  lp::Ref<lp::SceneObject> alarmon;    ///< the button that switches it on
  lp::Ref<lp::SceneObject> alarmonoff; ///< the button that switches it off

  static void describe(lp::TypeBuilder<policealarm>& t);
  void enter();
  void exit();
};

/// A volume that rings the fire alarm when the player walks in.
class firealarm : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> alrmfire;
  static void describe(lp::TypeBuilder<firealarm>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A volume that screams when the player walks in.
class scream : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> audio;
  static void describe(lp::TypeBuilder<scream>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// A scare sound `timer` seconds into the level, played once.
class HorroaudioTimer : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> AudioFile;
  float timer = 4.5f;
  bool enterd = false; ///< it has played

  static void describe(lp::TypeBuilder<HorroaudioTimer>& t);
  void start() override;
  void update() override;

private:
  double m_startedAt = 0;
};

/// Plays the audio source on its own object once, `delayTime` seconds after it starts.
class AudioPlayer : public lp::SceneBehaviour {
public:
  float delayTime = 0;
  bool audioPlayed = false;

  static void describe(lp::TypeBuilder<AudioPlayer>& t);
  void start() override;
  void update() override;

private:
  lp::Ref<lp::AudioSource> m_source;
  float m_elapsed = 0;
};

/// A volume that plays `Audio` when anything enters, at once or `timer` seconds later.
class SoundPlayer : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> Audio;
  bool delayTime = false; ///< wait `timer` seconds first
  float timer = 0;

  static void describe(lp::TypeBuilder<SoundPlayer>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void PlaySound();
};

} // namespace game
