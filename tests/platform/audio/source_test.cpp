// Audio sources: playback time against the clip, pitch, one-shots, pausing, volumes and lifetime.
#include "AudioFixture.h"

#include "platform/core/SceneObject.h"

using namespace lp;
using namespace audiotest;

// Plays short generated clips through AudioSource and checks both the source's state and what
// reached the recording mixer. Time passes only through world frames of 0.125 s, so click lasts
// four frames, music eight and coin two. The source's voice id links the two sides: the mixer
// finds a live voice by it and returns null once that voice is stopped, while played() keeps a
// record of every start.
class Sources : public AudioFixture {
protected:
  Sources() {
    content.writeWav("click", 0.5);
    content.writeWav("music", 1.0);
    content.writeWav("coin", 0.25);
  }
};

TEST_F(Sources, oneShotClipStopsByItselfAtItsLength) {
  AudioSource& s = source("click");
  s.play();
  // Kept from before the end, so the mixer can still be asked about this voice after the source
  // has finished.
  VoiceId v = s.voice();
  ASSERT_NE(mixer->voice(v), nullptr);
  frames(3); // 0.375 of 0.5 s
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.375f, 1e-5f);
  frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_EQ(mixer->voice(v), nullptr) << "the output is told to stop the voice";
  ASSERT_EQ(mixer->played().size(), 1u);
  EXPECT_EQ(mixer->played()[0].clip, "click");
  EXPECT_EQ(mixer->played()[0].group, AudioGroup::Effects);
}

TEST_F(Sources, loopingClipKeepsPlayingAndWrapsItsTime) {
  AudioSource& s = source("click");
  s.loop = true;
  s.play();
  // 17 * 0.125 is 2.125 s: four full passes of 0.5 s and 0.125 s into the fifth.
  frames(17); // 2.125 s
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.125f, 1e-5f);
  EXPECT_EQ(mixer->timesPlayed("click"), 1u) << "a loop is one voice, not a replay per pass";
}

TEST_F(Sources, pitchScalesHowLongAClipLasts) {
  struct Case {
    float pitch;
    // One less than the frames the clip needs, 0.5 / |pitch| / 0.125. Pitch 0.5 needs eight, so it
    // still plays after seven; -2 lasts as long as 2, since the sign does not change the length.
    int framesPlaying; // frames of 0.125 s during which it still plays
  } cases[] = {{1, 3}, {2, 1}, {0.5f, 7}, {-2, 1}};
  for (const Case& c : cases) {
    AudioSource& s = source("click");
    s.pitch = c.pitch;
    s.play();
    frames(c.framesPlaying);
    EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch;
    frames(1);
    EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
  }
  AudioSource& held = source("click");
  held.pitch = 0;
  held.play();
  frames(20);
  EXPECT_TRUE(held.isPlaying()) << "pitch 0 holds the sound";
}

TEST_F(Sources, soundsPlayOnThroughAFrozenGame) {
  AudioSource& s = source("click");
  // Sources advance by unscaled time, so the clip still ends after its four frames.
  world.time().timeScale = 0;
  s.play();
  frames(4);
  EXPECT_FALSE(s.isPlaying());
}

namespace {
// Plays its source from inside update, on the first frame.
class PlayOnFirstFrame : public SceneBehaviour {
public:
  void update() override {
    if (!done) object().get<AudioSource>()->play();
    done = true;
  }
  // Without this flag play() would restart the clip on every frame and it would never end.
  bool done = false;
};
} // namespace

TEST_F(Sources, aSoundStartedDuringAFrameLastsItsFullLength) {
  AudioSource& s = source("click");
  s.object().addBehaviour<PlayOnFirstFrame>();
  frames(1);
  ASSERT_TRUE(s.isPlaying());
  // The frame in which play() was called does not count towards the clip. If it did, 0.5 s would
  // be used up here instead of one frame later.
  frames(3);
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, oneShotsOverlapEachOtherAndTheMainClip) {
  AudioSource& s = source("music");
  s.play();
  s.playOneShot(SoundClip("coin"));
  frames(1);
  s.playOneShot(SoundClip("coin"), 0.5f);
  // The music and two coins. The coins started one frame apart, so they also end one frame apart.
  EXPECT_EQ(mixer->voiceCount(), 3u);
  frames(1); // the first coin ends
  EXPECT_EQ(mixer->voiceCount(), 2u);
  frames(1); // the second coin ends
  EXPECT_EQ(mixer->voiceCount(), 1u);
  EXPECT_TRUE(mixer->isPlaying("music"));
  // One-shots leave time() alone; it follows the main clip, here three frames in.
  EXPECT_NEAR(s.time(), 0.375f, 1e-5f);

  s.playOneShot(SoundClip("coin"));
  s.playOneShot(SoundClip(""));      // an empty slot is skipped
  s.playOneShot(SoundClip("bleep")); // so is a missing file
  // stop() ends the one-shots together with the main clip.
  s.stop();
  EXPECT_EQ(mixer->voiceCount(), 0u);
  EXPECT_FALSE(s.isPlaying());
  // Counts starts, including the two coins that had already finished.
  EXPECT_EQ(mixer->timesPlayed("coin"), 3u);
}

TEST_F(Sources, onlyOneShotsPlayingStillCountsAsPlaying) {
  // With no clip in the source, isPlaying() depends on the one-shot alone.
  AudioSource& s = source("");
  s.playOneShot(SoundClip("coin"));
  EXPECT_TRUE(s.isPlaying());
  frames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, pauseHoldsEverythingUntilUnPaused) {
  AudioSource& s = source("click");
  s.play();
  s.playOneShot(SoundClip("coin"));
  frames(1);
  s.pause();
  // A paused source reports that it is not playing, although its voices stay alive in the mixer.
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(mixer->voice(s.voice())->paused);
  // Longer than either sound has left (0.125 s of coin, 0.375 s of click), so both would have
  // ended if time still ran.
  frames(10);
  EXPECT_NEAR(s.time(), 0.125f, 1e-5f);
  EXPECT_EQ(mixer->voiceCount(), 2u);
  s.unPause();
  EXPECT_FALSE(mixer->voice(s.voice())->paused);
  // The coin ends in the first of these frames; the click reaches 0.375 s and needs one more.
  frames(2);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(mixer->voiceCount(), 1u) << "the coin finished once resumed";
  frames(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, volumesMultiplyThroughTheGroupsAndMaster) {
  AudioSource& fx = source("click");
  AudioSource& music = source("music");
  music.group = AudioGroup::Music;
  fx.volume = 0.5f;
  audio->setGroupVolume(AudioGroup::Effects, 0.5f);
  audio->setMasterVolume(0.8f);
  fx.loop = music.loop = true;
  fx.play();
  music.play();
  // Source, group and master multiply: 0.5 * 0.5 * 0.8 = 0.2. The music has only the master below
  // 1.
  EXPECT_NEAR(mixer->audibleVolume(fx.voice()), 0.2f, 1e-6f);
  EXPECT_NEAR(mixer->audibleVolume(music.voice()), 0.8f, 1e-6f);

  // A group change reaches voices that are already playing without a frame in between: 0.8 * 0.25
  // = 0.2, and the effect stays as it was.
  audio->setGroupVolume(AudioGroup::Music, 0.25f);
  EXPECT_NEAR(mixer->audibleVolume(music.voice()), 0.2f, 1e-6f);
  EXPECT_NEAR(mixer->audibleVolume(fx.voice()), 0.2f, 1e-6f);

  // A cutscene turns its music almost silent by writing the field; the output follows next frame.
  music.volume = 0.01f;
  fx.mute = true;
  frames(1);
  // The voice's own volume is the source's share alone, before group and master are applied.
  EXPECT_NEAR(mixer->voice(music.voice())->volume, 0.01f, 1e-6f);
  EXPECT_EQ(mixer->audibleVolume(fx.voice()), 0.0f);
  fx.mute = false;
  frames(1);
  EXPECT_NEAR(mixer->voice(fx.voice())->volume, 0.5f, 1e-6f);

  fx.playOneShot(SoundClip("coin"), 0.5f);
  // A one-shot's scale multiplies the source's volume: 0.5 * 0.5.
  EXPECT_NEAR(mixer->played().back().volume, 0.25f, 1e-6f);

  // Volumes above 1 are clamped to 1.
  audio->setMasterVolume(3.0f);
  EXPECT_EQ(mixer->masterVolume(), 1.0f);
}

TEST_F(Sources, disablingOrDestroyingASourceStopsItsSound) {
  AudioSource& a = source("click");
  a.loop = true;
  a.play();
  VoiceId va = a.voice();
  a.setEnabled(false);
  EXPECT_EQ(mixer->voice(va), nullptr);

  AudioSource& b = source("click");
  b.loop = true;
  b.play();
  VoiceId vb = b.voice();
  b.object().setActive(false);
  EXPECT_EQ(mixer->voice(vb), nullptr);

  AudioSource& c = source("click");
  c.loop = true;
  c.play();
  // Copied before the object is destroyed, so the check below does not need to touch c again.
  VoiceId vc = c.voice();
  c.object().destroy();
  // The other two ways of silencing a source take effect at once; for a destroyed object the check
  // comes after a frame.
  frames(1);
  EXPECT_EQ(mixer->voice(vc), nullptr);
  EXPECT_EQ(mixer->voiceCount(), 0u);

  a.play(); // a disabled source refuses, and says so once
  a.play();
  // One start each from a, b and c; the two refused calls add none.
  EXPECT_EQ(mixer->timesPlayed("click"), 3u);
  EXPECT_TRUE(Log::containsSince(logMark, ": cannot play on a disabled audio source"));
}

TEST_F(Sources, playOnAwakePlaysEachTimeTheSourceIsEnabled) {
  AudioSource& s = source("click", true);
  EXPECT_TRUE(s.isPlaying());
  s.object().setActive(false);
  // Activating the object again counts as enabling the source, so the clip starts a second time.
  s.object().setActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(mixer->timesPlayed("click"), 2u);

  AudioSource& empty = source("", true);
  EXPECT_FALSE(empty.isPlaying());
  AudioSource& missing = source("horn", true);
  EXPECT_FALSE(missing.isPlaying());
  // Only the two starts of the click are recorded: an empty slot and a missing file never reach
  // the mixer.
  EXPECT_EQ(mixer->played().size(), 2u);
}

TEST_F(Sources, playAgainRestartsTheClipOnANewVoice) {
  AudioSource& s = source("click");
  s.play();
  frames(2);
  VoiceId first = s.voice();
  s.play();
  EXPECT_NE(s.voice(), first);
  EXPECT_EQ(mixer->voice(first), nullptr);
  EXPECT_EQ(s.time(), 0.0f);
  // 0.375 s into the new run. Had the old 0.25 s been kept, the clip would have ended by now.
  frames(3);
  EXPECT_TRUE(s.isPlaying());
}

namespace {
// An output that only counts what the engine asks of it.
class CountingMixer final : public Mixer {
public:
  int plays = 0;
  // -1 is no volume the test sets, so it shows that a value was never delivered.
  float master = -1, effects = -1;
  void play(VoiceId, const AudioClip&, float, float, bool, AudioGroup) override { ++plays; }
  void stop(VoiceId) override {}
  void setVolume(VoiceId, float) override {}
  void pause(VoiceId, bool) override {}
  void setGroupVolume(AudioGroup g, float v) override {
    if (g == AudioGroup::Effects) effects = v;
  }
  void setMasterVolume(float v) override { master = v; }
};
} // namespace

TEST_F(Sources, aPluggedInOutputGetsTheVolumesAndTheSounds) {
  audio->setMasterVolume(0.5f);
  audio->setGroupVolume(AudioGroup::Effects, 0.25f);
  auto out = std::make_unique<CountingMixer>();
  // Ownership moves to the audio system on the next line, so this raw pointer is what the checks
  // use afterwards.
  CountingMixer* counting = out.get();
  audio->setMixer(std::move(out));
  EXPECT_EQ(audio->recording(), nullptr);
  // Both volumes were set before this output existed, so setMixer has to pass the current values
  // on to it.
  EXPECT_EQ(counting->master, 0.5f);
  EXPECT_EQ(counting->effects, 0.25f);
  source("click", true);
  EXPECT_EQ(counting->plays, 1);
}
