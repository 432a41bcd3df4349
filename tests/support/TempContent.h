#pragma once
// A content folder of the test's own: while it lives the engine reads content from it (with a fresh
// sound clip cache), and tests write small files into it, such as WAV clips.

#include "tests/support/ScratchFolder.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Content.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace lp::test {

class TempContent {
public:
  TempContent() : m_folder("lifepath-content") {
    std::filesystem::create_directories(m_folder.path() / "sounds");
    m_previous = lp::contentRoot();
    lp::setContentRoot(m_folder.path().string());
    lp::AudioClips::clear();
  }
  ~TempContent() {
    lp::setContentRoot(m_previous);
    lp::AudioClips::clear();
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  [[nodiscard]] const std::filesystem::path& dir() const { return m_folder.path(); }

  /// Writes sounds/<name>.wav: `seconds` of silence at the given format, with an unrelated chunk before
  /// the format as some editors write.
  void writeWav(const std::string& name, double seconds, int rate = 44100, int channels = 1, int bits = 16,
                int format = 1) const {
    const uint32_t frames = uint32_t(seconds * rate + 0.5);
    const uint32_t block = uint32_t(channels * bits / 8);
    std::string bytes(size_t(frames) * block, '\0');
    std::ofstream out(dir() / "sounds" / (name + ".wav"), std::ios::binary);
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i) & 0xff));
    };
    auto u16 = [&](uint32_t v) {
      for (int i = 0; i < 2; ++i) out.put(char(v >> (8 * i) & 0xff));
    };
    out.write("RIFF", 4);
    u32(4 + 8 + 16 + 8 + 4 + 8 + uint32_t(bytes.size()));
    out.write("WAVE", 4);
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

  /// Writes sounds/<name>.wav with exactly `bytes`.
  void writeRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir() / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
  }

private:
  ScratchFolder m_folder;
  std::string m_previous;
};

} // namespace lp::test
