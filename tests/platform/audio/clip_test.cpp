// Clips by name from the content folder: lengths from WAV headers, and missing or broken files.
#include "AudioFixture.h"

#include "platform/audio/SoundClip.h"

using namespace lp;
using namespace audiotest;

// Clips are requested by name from AudioClips, which returns an object even when the file is
// missing or cannot be used; loaded() then is false and length() is 0. The tests write their files
// into a temporary content folder before asking for them by name. The log mark is taken after the
// reset, so message checks cover only what the test itself caused.
class Clips : public ::testing::Test {
protected:
  Clips() {
    Log::setQuiet(true);
    Log::reset();
    mark = Log::mark();
  }
  TempContent content;
  size_t mark = 0;
};

TEST_F(Clips, lengthComesFromTheHeader) {
  struct Case {
    const char* name;
    double seconds;
    // In WAV headers format 1 is integer PCM and 3 is floating point. The lengths are whole
    // numbers of frames, such as 1.25 * 48000 = 60000, so the length worked out from the file has
    // no partial frame to round.
    int rate, channels, bits, format;
  } cases[] = {
      {"click", 0.5, 44100, 1, 16, 1},
      {"music", 2.0, 22050, 2, 8, 1},
      {"spray", 1.25, 48000, 1, 32, 3},
  };
  for (const Case& c : cases) content.writeWav(c.name, c.seconds, c.rate, c.channels, c.bits, c.format);
  for (const Case& c : cases) {
    auto clip = AudioClips::get(c.name);
    ASSERT_TRUE(clip->loaded()) << c.name;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << c.name;
    EXPECT_EQ(clip->info().channels, c.channels) << c.name;
    EXPECT_EQ(clip->info().sampleRate, c.rate) << c.name;
    EXPECT_EQ(clip->relativePath(), std::string("sounds/") + c.name + ".wav");
  }
  EXPECT_EQ(AudioClips::get("click"), AudioClips::get("click")) << "the cache hands out one clip per name";
  EXPECT_NEAR(AudioClips::get("click.wav")->length(), 0.5, 1e-4) << "a name may carry the extension";
}

TEST_F(Clips, missingClipLogsOnceAndHasNoLength) {
  // Three requests for the same absent name must leave a single log line.
  for (int i = 0; i < 3; ++i) {
    auto clip = AudioClips::get("horn");
    EXPECT_FALSE(clip->loaded());
    EXPECT_EQ(clip->length(), 0.0f);
  }
  EXPECT_EQ(Log::countSince(mark, "sound clip \"horn\" not found: sounds/horn.wav"), 1u);
}

TEST_F(Clips, brokenFilesAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    // The binary rows pass an explicit size because they contain zero bytes, at which a plain
    // literal would be cut short.
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"text", "hello, not a sound", "not a RIFF/WAVE file"},
      {"nodata",
       std::string("RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 36),
       "no data chunk"},
      {"adpcm",
       std::string(
           "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\0\0\0\0",
           44),
       "sample format 2 is neither PCM nor float"},
  };
  for (const Case& c : cases) {
    content.writeRaw(c.name, c.bytes);
    auto clip = AudioClips::get(c.name);
    EXPECT_FALSE(clip->loaded()) << c.name;
    EXPECT_EQ(clip->length(), 0.0f) << c.name;
    // The mark is shared by all rows, but each reason is different, so one row's message cannot
    // satisfy another's check.
    EXPECT_TRUE(Log::containsSince(mark, c.reason)) << c.name;
  }
}

TEST_F(Clips, truncatedDataCountsOnlyTheBytesPresent) {
  content.writeWav("cut", 1.0, 8000);
  std::filesystem::path file = content.dir() / "sounds" / "cut.wav";
  // The header still announces 8000 frames. Removing 4000 frames of 2 bytes leaves 4000, and 4000
  // / 8000 is 0.5 s.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 4000 * 2);
  EXPECT_NEAR(AudioClips::get("cut")->length(), 0.5, 1e-3);
}

TEST_F(Clips, soundClipFieldTakesANameFromSceneText) {
  content.writeWav("coin", 0.25);
  const FieldType& type = FieldTraits<SoundClip>::type();
  EXPECT_EQ(type.kind, FieldKind::String);
  ASSERT_NE(type.setString, nullptr);
  SoundClip slot;
  EXPECT_TRUE(slot.empty());
  EXPECT_EQ(slot.clip(), nullptr) << "an empty slot plays nothing";
  // The setter writes through a pointer to the field itself, and the slot then finds its clip by
  // the stored name.
  EXPECT_TRUE(type.setString(&slot, "coin"));
  EXPECT_EQ(slot.name(), "coin");
  EXPECT_NEAR(slot.length(), 0.25f, 1e-4f);
}
