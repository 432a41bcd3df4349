// Alarms and level sounds: the delayed sounds that play once, the alarms that take the controls away for
// their ring and give them back, the siren's on and off buttons.
#include "ActivityKit.h"

#include "game/activities/Alarms.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// Sets up each alarm or sound behaviour in a fresh ActivityLevel and checks its state just before
// and just after the moment something should change. The behaviours are wired through their public
// fields, then set going by activating their object or by calling their trigger or button methods
// directly. Start times are read from level.now() beside that start, so frames spent on set-up do
// not shift the checked windows. The sources built here stay silent until a behaviour plays them,
// which makes each counted sound the behaviour's own doing.
lp::AudioSource* source(lp::SceneObject& o, const char* clip, bool loop = false) {
  auto* s = o.addBehaviour<lp::AudioSource>();
  s->clip = lp::SoundClip(clip);
  s->playOnAwake = false;
  s->loop = loop;
  return s;
}

lp::Collider& visitor(lp::World& w, const char* tag) {
  lp::SceneObject* o = w.createObject(tag);
  o->setTag(tag);
  return *o->addBehaviour<lp::BoxCollider>();
}

} // namespace

TEST(DelayedSounds, eachPlaysOnceWhenItsTimeHasComeAndNeverAgain) {
  struct Case {
    const char* name;
    double before, after; ///< seconds after set-up: still silent, then played
  };
  for (const Case c :
       {Case{"AudioPlayer", 1.4, 1.6}, Case{"HorroaudioTimer", 4.4, 4.6}, Case{"SoundPlayer", 0.4, 0.6}}) {
    SCOPED_TRACE(c.name);
    ActivityLevel level;
    lp::SceneObject* o = level.world.createObject("Speaker");
    // The object stays inactive while its fields are filled, so the behaviour first becomes active
    // with its delay and source in place.
    o->setActive(false);
    lp::AudioSource* s = source(*o, "music1");
    const std::string name = c.name;
    if (name == "AudioPlayer") {
      o->addBehaviour<game::AudioPlayer>()->delayTime = 1.5f;
    } else if (name == "HorroaudioTimer") {
      // No delay is set here, so the window from 4.4 to 4.6 seconds checks the class's own
      // default.
      o->addBehaviour<game::HorroaudioTimer>()->AudioFile = s;
    } else {
      auto* p = o->addBehaviour<game::SoundPlayer>();
      p->Audio = s;
      // In this class delayTime is a switch and timer holds the seconds, while AudioPlayer keeps
      // the seconds in delayTime itself.
      p->delayTime = true;
      p->timer = 0.5f;
    }
    o->setActive(true);
    const double t0 = level.now();
    level.world.frame(0.01f);
    // Only the SoundPlayer case finds this component and gets a visitor. A half second counted
    // from here ends about 0.51 after t0, still between 0.4 and 0.6.
    if (auto* p = o->get<game::SoundPlayer>()) p->onTriggerEnter(visitor(level.world, "Untagged"));
    level.runTo(t0 + c.before);
    EXPECT_EQ(level.played("music1"), 0u);
    level.runTo(t0 + c.after);
    EXPECT_EQ(level.played("music1"), 1u);
    // Six more seconds is longer than any of the three delays, so a timer that started over would
    // show up as a second play.
    level.runTo(t0 + c.after + 6);
    EXPECT_EQ(level.played("music1"), 1u);
  }
}

TEST(AlarmActivator, thePlayerWalkingInRingsTheAlarmAndStandsStillForTwoSeconds) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* alarm = w.createObject("Bell");
  alarm->setActive(false);
  lp::SceneObject* sensor = w.createObject("Sensor");
  auto* a = w.createObject("Door")->addBehaviour<game::alrmactivator>();
  a->alarm = alarm;
  a->alarmobj = sensor;
  a->onTriggerEnter(visitor(w, "Untagged"));
  EXPECT_FALSE(alarm->activeSelf()) << "only the player sets it off";
  const double t0 = level.now();
  a->onTriggerEnter(*level.player->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(alarm->activeSelf());
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  level.runTo(t0 + 1.9);
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  EXPECT_TRUE(sensor->activeSelf());
  level.runTo(t0 + 2.1);
  EXPECT_TRUE(LevelScene::active(level.hud->controlss));
  EXPECT_FALSE(sensor->activeSelf());
}

TEST(AlarmSystem, theControlsStayAwayWhileTheAlarmRingsThreeSeconds) {
  ActivityLevel level;
  level.startPlay();
  lp::SceneObject* alert = level.world.createObject("Alert");
  lp::SceneObject* o = level.world.createObject("Alarm");
  o->setActive(false);
  o->addBehaviour<game::alarmsystem>()->alert = alert;
  o->setActive(true);
  const double t0 = level.now();
  // The alert was created active, so this check shows that it is not taken down early.
  level.runTo(t0 + 2.9);
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  EXPECT_TRUE(alert->activeSelf());
  level.runTo(t0 + 3.1);
  EXPECT_TRUE(LevelScene::active(level.hud->controlss));
  EXPECT_FALSE(alert->activeSelf());
}

TEST(PoliceAlarm, onPlaysTheSirenAndSwapsTheButtonsOffPausesIt) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* on = w.createObject("On");
  lp::SceneObject* off = w.createObject("Off");
  off->setActive(false);
  lp::SceneObject* o = w.createObject("Siren");
  auto* siren = o->addBehaviour<game::policealarm>();
  // Looping keeps the siren from running out by itself in the half second before exit().
  siren->alarm = source(*o, "music1", true);
  siren->alarmon = on;
  siren->alarmonoff = off;
  level.world.frame(0.01f);
  siren->enter();
  EXPECT_TRUE(siren->alarm->isPlaying());
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  level.run(0.5f);
  siren->exit();
  EXPECT_TRUE(siren->alarm->isPaused());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}
