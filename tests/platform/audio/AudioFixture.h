#pragma once
// A world with the audio system and a content folder of its own, into which tests write small WAV files.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace audiotest {

/// A content folder under the system's temporary folder, removed again with the object.
class TempContent {
public:
  TempContent() {
    static int counter = 0;
    m_dir = std::filesystem::temp_directory_path() /
            ("lifepath-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_dir / "sounds");
    m_previous = lp::contentRoot();
    lp::setContentRoot(m_dir.string());
    lp::AudioClips::clear();
  }
  ~TempContent() {
    lp::setContentRoot(m_previous);
    lp::AudioClips::clear();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }

  /// Writes sounds/<name>.wav: `seconds` of silence at the given format.
  void writeWav(const std::string& name, double seconds, int rate = 44100, int channels = 1, int bits = 16,
                int format = 1) const {
    const uint32_t frames = uint32_t(seconds * rate + 0.5);
    const uint32_t block = uint32_t(channels * bits / 8);
    std::string bytes(size_t(frames) * block, '\0');
    std::ofstream out(m_dir / "sounds" / (name + ".wav"), std::ios::binary);
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i) & 0xff));
    };
    auto u16 = [&](uint32_t v) {
      for (int i = 0; i < 2; ++i) out.put(char(v >> (8 * i) & 0xff));
    };
    out.write("RIFF", 4);
    u32(4 + 8 + 16 + 8 + 4 + 8 + uint32_t(bytes.size()));
    out.write("WAVE", 4);
    // An unrelated chunk before the format, as some editors write.
    out.write("LIST", 4);
    u32(3);
    out.write("abc\0", 4); // odd size, padded
    out.write("fmt ", 4);
    u32(16);
    u16(uint32_t(format));
    u16(uint32_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate) * block);
    u16(block);
    u16(uint32_t(bits));
    out.write("data", 4);
    u32(uint32_t(bytes.size()));
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }

  void writeRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_dir / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
  }

private:
  std::filesystem::path m_dir;
  std::string m_previous;
};

class AudioFixture : public ::testing::Test {
protected:
  AudioFixture() {
    lp::Log::setQuiet(true);
    lp::Log::reset();
    logMark = lp::Log::mark();
    audio = &lp::installAudio(world);
    mixer = audio->recording();
  }

  /// A source on a new object, with `clip` and play-on-awake off unless asked.
  lp::AudioSource& source(const std::string& clip, bool playOnAwake = false) {
    lp::SceneObject* o = world.createObject("Speaker" + std::to_string(++m_objects));
    world.beginConstruction(); // fields are set before the source wakes, as a scene file does
    auto* s = o->addBehaviour<lp::AudioSource>();
    s->clip = lp::SoundClip(clip);
    s->playOnAwake = playOnAwake;
    world.endConstruction();
    return *s;
  }

  void frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }

  TempContent content;
  lp::World world;
  lp::Audio* audio = nullptr;
  lp::RecordingMixer* mixer = nullptr;
  size_t logMark = 0;

private:
  int m_objects = 0;
};

} // namespace audiotest
