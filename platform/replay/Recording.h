#pragma once
// A recorded session: where it started (scene, seed, screen, advertising fill, a copy of the saved game)
// and every frame after, with its frame time and the input fed before it. Replaying it against the same
// content gives the same frames; the digests of the world taken while it was recorded tell whether it did.
//
// The text form, one item a line, `#` lines are comments:
//
//   lifepath-replay 1                      the format and its version, always the first line
//   scene Gameplay                         the scene the session started in
//   seed 1                                 the world's random seed
//   screen 1920 1080                       the screen in pixels at the start
//   ads never                              the test advertisements' fill ("default" when not set)
//   developer-keys off                     whether the keys 1 and 0 win and fail a level
//   pref int "key" 1                       one line per saved value: int, float or string
//   frames                                 the frames follow
//   @0.0166666675 idle 120                 120 frames without input ("@DT" sets the frame time from here on)
//   touch-down 0 960 540; key-down "w"     one frame, fed these events before it ran
//   digest 120 9f0c2d4a1b3e5f60            the world's digest after frame 120
//   end 600 1a2b3c4d5e6f7081               the number of frames and the digest after the last one
//
// Pointer positions are written in the 1920 x 1080 reference screen, whatever the screen was; the screen
// size is an event of its own when it changes. Names and texts are quoted ("left shift").

#include "platform/input/InputEvent.h"
#include "platform/prefs/PrefsBacking.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

/// The world's digest after a frame.
struct RecordedDigest {
  uint64_t frame = 0;
  uint64_t digest = 0;
};

/// One frame: its time and the input fed before it; or a run of `repeat` frames of that time without input.
struct RecordedFrame {
  float dt = 0;
  std::vector<InputEvent> events;
  uint64_t repeat = 1; ///< more than 1 only without events
};

struct Recording {
  static constexpr int kVersion = 1;
  static constexpr std::string_view kMagic = "lifepath-replay";
  /// The screen pointer positions are written in.
  static constexpr Vec2 kReferenceScreen{1920, 1080};

  std::string scene;
  uint64_t seed = 1;
  Vec2 screen{1920, 1080};
  std::string ads = "default"; ///< "always", "never", "alternate" or "default"
  bool developerKeys = false;
  PrefsValues prefs;
  std::vector<RecordedFrame> frames;
  std::vector<RecordedDigest> digests; ///< in frame order; the last is the end's

  /// The number of frames, runs counted out.
  [[nodiscard]] uint64_t frameCount() const {
    uint64_t n = 0;
    for (const RecordedFrame& f : frames) n += f.repeat;
    return n;
  }
};

/// Writes a recording piece by piece into `out`, so a long session goes to disk as it is played: the
/// caller moves what has gathered in `out` to the file whenever it likes.
class RecordingWriter {
public:
  explicit RecordingWriter(std::string& out) : m_out(out) {}

  /// The lines up to and including "frames".
  void start(const Recording& header);
  /// One frame; frames without input are gathered into one idle line.
  void frame(const RecordedFrame& frame);
  /// The world's digest after the frame written last.
  void digest(const RecordedDigest& digest);
  /// The end line; nothing is written after it.
  void end(const RecordedDigest& last);

private:
  void flushIdle();
  void writeDt(float dt);

  std::string& m_out;
  Vec2 m_screen{1920, 1080};
  float m_dt = -1; // the frame time last written
  float m_idleDt = 0;
  uint64_t m_idle = 0; // idle frames not written yet
};

/// The whole recording as text.
[[nodiscard]] std::string writeRecording(const Recording& recording);

struct RecordingParseResult {
  Recording recording;
  std::string error; ///< "FILE:LINE: expected ... but ..." for the first bad line; empty if it read
  [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Reads recording text; `file` names it in messages. A damaged line, a missing part or a missing end
/// (a truncated file) is refused with its line number.
[[nodiscard]] RecordingParseResult parseRecording(std::string_view text, const std::string& file);
[[nodiscard]] RecordingParseResult readRecordingFile(const std::string& path);

/// A digest as it is written: 16 hex digits.
[[nodiscard]] std::string digestText(uint64_t digest);

} // namespace lp
