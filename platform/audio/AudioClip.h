#pragma once
// Sound clips: WAV files under content/sounds/, read once through the content reader and kept in a
// process-wide cache. The engine only needs a clip's length; the window backend decodes the bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lp {

/// What the header of a WAV file says.
struct WavInfo {
  int format = 0; // 1: integer PCM, 3: float
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0; // bytes per frame
  size_t dataOffset = 0;
  size_t dataBytes = 0;
  [[nodiscard]] size_t frames() const { return blockAlign > 0 ? dataBytes / size_t(blockAlign) : 0; }
  [[nodiscard]] double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

/// Reads the chunks of a RIFF/WAVE file; false with `error` when it is not a PCM or float WAV file.
bool parseWav(std::string_view bytes, WavInfo& out, std::string& error);

class AudioClip {
public:
  AudioClip(std::string name, std::string relativePath);

  [[nodiscard]] const std::string& name() const { return m_name; }
  /// The file under the content folder: "sounds/click.wav".
  [[nodiscard]] const std::string& relativePath() const { return m_path; }
  /// False when the file is missing or not a WAV file; such a clip has length 0 and plays nothing.
  [[nodiscard]] bool loaded() const { return m_loaded; }
  /// Seconds at pitch 1.
  [[nodiscard]] float length() const { return m_length; }
  [[nodiscard]] const WavInfo& info() const { return m_info; }
  /// The whole file as read, for an output that decodes it itself.
  [[nodiscard]] const std::string& fileBytes() const { return m_bytes; }

private:
  friend class AudioClips;
  std::string m_name;
  std::string m_path;
  std::string m_bytes;
  WavInfo m_info;
  float m_length = 0;
  bool m_loaded = false;
};

/// The cache of clips by name. A name is a path under sounds/ without the extension ("ui_click");
/// ".wav" is added when the name has none.
class AudioClips {
public:
  /// The clip, read on first use; a missing or broken file logs once and gives a clip of length 0.
  [[nodiscard]] static std::shared_ptr<const AudioClip> get(std::string_view name);
  /// Forgets every clip, so the next get reads the files again (tests switching content folders).
  static void clear();
};

} // namespace lp
