/*
 * Turns a clip name into a content path, reads and checks the WAV file there, and keeps the result
 * in a process-wide cache. AudioClips::get builds the path, asks the cache, and on a miss passes
 * the bytes to parseWav, whose header data gives the clip its length. Failures are cached as well,
 * so a bad file is not read again until clear().
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"

#include <map>

namespace lp {

namespace {

uint32_t le32(std::string_view b, size_t at) {
  // The casts to uint8_t stop bytes of 0x80 and up from being sign-extended into the higher bits.
  // The caller must make sure that four bytes exist at `at`.
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

} // namespace

bool parseWav(std::string_view b, WavInfo& out, std::string& error) {
  out = {};
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false, haveData = false;
  size_t at = 12;
  // Each chunk has an 8-byte header, a 4-byte id and a 4-byte size, so a shorter tail ends the
  // walk.
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    size_t size = le32(b, at + 4);
    size_t body = at + 8;
    size_t available = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) {
        error = "format chunk is too short";
        return false;
      }
      out.format = le16(b, body);
      out.channels = le16(b, body + 2);
      out.sampleRate = int(le32(b, body + 4));
      out.blockAlign = le16(b, body + 12);
      out.bitsPerSample = le16(b, body + 14);
      // The extensible format keeps the real sample format at the start of its subformat field, 24
      // bytes into the chunk, so 26 bytes must be present to read it.
      if (out.format == kFormatExtensible && size >= 26 && available >= 26) out.format = le16(b, body + 24);
      haveFormat = true;
    } else if (id == "data") {
      out.dataOffset = body;
      // Files written by a stream may leave the size unset; the data then runs to the end.
      out.dataBytes = std::min(size, available);
      haveData = true;
      // The walk ends at the data, so a format chunk placed after it is not seen and the file is
      // refused.
      break;
    }
    // Chunks start on even offsets: a 5-byte body at 20 is followed by one pad byte, and the next
    // chunk starts at 26.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
  }
  if (out.format != kFormatPcm && out.format != kFormatFloat) {
    error = "sample format " + std::to_string(out.format) + " is neither PCM nor float";
    return false;
  }
  if (out.channels <= 0 || out.sampleRate <= 0 || out.blockAlign <= 0) {
    error = "the format chunk gives no channels, rate or frame size";
    return false;
  }
  return true;
}

AudioClip::AudioClip(std::string name, std::string relativePath)
    : m_name(std::move(name)), m_path(std::move(relativePath)) {}

namespace {
// Keyed by the file's full path, so a test that moves the content folder never sees a stale clip.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> c;
  return c;
}
} // namespace

std::shared_ptr<const AudioClip> AudioClips::get(std::string_view name) {
  std::string rel = "sounds/" + std::string(name);
  size_t slash = name.rfind('/');
  std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Only the last path part is checked for a dot, so "ui.v2/click" still gets ".wav". "click" and
  // "click.wav" lead to the same key and share one clip.
  if (file.find('.') == std::string_view::npos) rel += ".wav";
  const std::string key = contentPath(rel);
  if (auto it = cache().find(key); it != cache().end()) return it->second;

  auto clip = std::make_shared<AudioClip>(std::string(name), rel);
  if (auto bytes = readContent(rel)) {
    std::string error;
    if (parseWav(*bytes, clip->m_info, error)) {
      clip->m_bytes = std::move(*bytes);
      // For example, 176400 data bytes at 4 bytes per frame are 44100 frames, which last 1 second
      // at 44100 Hz.
      clip->m_length = float(clip->m_info.seconds());
      clip->m_loaded = true;
    } else {
      logOnce("clip-bad:" + key, "sound clip \"" + std::string(name) + "\" (" + rel + "): " + error);
    }
  } else {
    logOnce("clip-missing:" + key, "sound clip \"" + std::string(name) + "\" not found: " + rel);
  }
  cache()[key] = clip;
  return clip;
}

// Clips still held elsewhere live on through their shared_ptr.
void AudioClips::clear() { cache().clear(); }

} // namespace lp
