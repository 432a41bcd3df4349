// The sound output: voices start and stop by id, the volumes apply to playing voices at once, and music
// fades in when it starts and out when it stops. Played on SDL's silent audio driver.
#ifndef LP_NO_WINDOW
#include "platform/audio/AudioClip.h"
#include "platform/core/Content.h"
#include "platform/sdl/SdlMixer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace lp;

namespace {

// A mono 16-bit sine of `seconds`, written as sounds/<name>.wav in `root`.
void writeTone(const std::string& root, const std::string& name, float seconds) {
  std::filesystem::create_directories(root + "/sounds");
  const int rate = 22050;
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::ofstream f(root + "/sounds/" + name + ".wav", std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class MixerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    root = folder.path().string();
    writeTone(root, "tone", 2.0f);
    oldRoot = contentRoot();
    setContentRoot(root);
    AudioClips::clear();
    std::string why;
    mixer = SdlMixer::open(why);
    if (!mixer) GTEST_SKIP() << why;
    clip = AudioClips::get("tone");
    ASSERT_TRUE(clip->loaded());
  }
  void TearDown() override {
    mixer.reset();
    setContentRoot(oldRoot);
    AudioClips::clear();
  }

  lp::test::ScratchFolder folder{"lp_mixer"};
  std::string root, oldRoot;
  std::unique_ptr<SdlMixer> mixer;
  std::shared_ptr<const AudioClip> clip;
};

} // namespace

TEST_F(MixerTest, effectsPlayAtTheirVolumeTimesTheGroupAndMasterAndStopAtOnce) {
  mixer->play(1, *clip, 0.8f, 1.0f, false, AudioGroup::Effects);
  mixer->play(2, *clip, 1.0f, 1.5f, true, AudioGroup::Effects); // pitched: a faster copy of the clip
  EXPECT_EQ(mixer->voiceCount(), 2u);
  EXPECT_FLOAT_EQ(mixer->outputLevel(1), 0.8f);
  mixer->setGroupVolume(AudioGroup::Effects, 0.5f);
  mixer->setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(mixer->outputLevel(1), 0.2f); // applied to the voice already playing
  mixer->setVolume(1, 0.4f);
  EXPECT_FLOAT_EQ(mixer->outputLevel(1), 0.1f);
  mixer->setGroupVolume(AudioGroup::Music, 0); // another group's volume does not touch effects
  EXPECT_FLOAT_EQ(mixer->outputLevel(2), 0.25f);

  mixer->stop(1);
  EXPECT_EQ(mixer->outputLevel(1), -1.0f);
  mixer->stop(1);   // twice is harmless
  mixer->stop(999); // and so is a voice never played
  EXPECT_EQ(mixer->voiceCount(), 1u);
  mixer->pause(2, true);
  mixer->frame(0.0);
  mixer->frame(5.0);
  EXPECT_EQ(mixer->voiceCount(), 1u); // held, not finished
}

TEST_F(MixerTest, musicFadesInWhenItStartsAndOutWhenItStops) {
  mixer->frame(10.0);
  mixer->play(7, *clip, 1.0f, 1.0f, true, AudioGroup::Music);
  EXPECT_FLOAT_EQ(mixer->outputLevel(7), 0.0f);
  mixer->frame(10.0 + SdlMixer::kMusicFade / 2);
  EXPECT_NEAR(mixer->outputLevel(7), 0.5f, 0.01f);
  mixer->frame(10.0 + SdlMixer::kMusicFade * 2);
  EXPECT_FLOAT_EQ(mixer->outputLevel(7), 1.0f);

  // The next track comes in while the last one goes out.
  mixer->stop(7);
  mixer->play(8, *clip, 1.0f, 1.0f, true, AudioGroup::Music);
  EXPECT_FLOAT_EQ(mixer->outputLevel(7), 1.0f);
  mixer->frame(10.0 + SdlMixer::kMusicFade * 2.5);
  EXPECT_NEAR(mixer->outputLevel(7), 0.5f, 0.01f);
  EXPECT_NEAR(mixer->outputLevel(8), 0.5f, 0.01f);
  mixer->frame(10.0 + SdlMixer::kMusicFade * 4);
  EXPECT_EQ(mixer->outputLevel(7), -1.0f);
  EXPECT_FLOAT_EQ(mixer->outputLevel(8), 1.0f);
  EXPECT_EQ(mixer->voiceCount(), 1u);

  // While the window is minimised every voice holds, a fade included; it goes on when the window is back.
  mixer->stop(8);
  mixer->pauseOutput(true);
  mixer->frame(10.0 + SdlMixer::kMusicFade * 8);
  EXPECT_FLOAT_EQ(mixer->outputLevel(8), 1.0f);
  mixer->pauseOutput(false);
  mixer->frame(10.0 + SdlMixer::kMusicFade * 8.5);
  EXPECT_NEAR(mixer->outputLevel(8), 0.5f, 0.01f);

  // Stopped while held, music goes at once: there is nothing to hear fading.
  mixer->play(9, *clip, 1.0f, 1.0f, true, AudioGroup::Music);
  mixer->pauseOutput(true);
  mixer->stop(9);
  EXPECT_EQ(mixer->outputLevel(9), -1.0f);
}

TEST_F(MixerTest, aClipThatCannotBeReadPlaysNothing) {
  auto missing = AudioClips::get("no_such_sound");
  EXPECT_FALSE(missing->loaded());
  mixer->play(3, *missing, 1, 1, false, AudioGroup::Effects);
  EXPECT_EQ(mixer->voiceCount(), 0u);
  EXPECT_EQ(mixer->outputLevel(3), -1.0f);
}

#endif // LP_NO_WINDOW
