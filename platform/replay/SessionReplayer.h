#pragma once
// Plays a recorded session back into a fresh world: the recording's saved game, seed and screen, then each
// frame's input fed before it and its recorded frame time. It compares the world's digest with the
// recording's wherever the recording has one and keeps the first frame where they differ.
//
//   SessionReplayer replay(std::move(recording));
//   replay.prepare(world);                    // before the first scene loads
//   world.loadSceneNow(replay.recording().scene);
//   while (replay.beforeFrame(world)) world.frame(replay.frameTime());
//   ReplayVerdict v = replay.finish(world);

#include "platform/replay/Recording.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace lp {

class World;

struct ReplayVerdict {
  uint64_t frames = 0;  ///< frames replayed
  uint64_t digest = 0;  ///< the world's digest after the last of them
  bool matches = false; ///< every digest the recording holds was met
  /// The first frame after which the world differed from the recording, and the last one before it
  /// where it still agreed (0: the start).
  std::optional<uint64_t> firstDifference;
  uint64_t lastAgreement = 0;
  /// One line for the player or the test log.
  [[nodiscard]] std::string summary() const;
};

class SessionReplayer {
public:
  explicit SessionReplayer(Recording recording);

  [[nodiscard]] const Recording& recording() const { return m_rec; }
  /// Gives the world the recording's saved game (replacing what it held), seed, screen and developer keys.
  void prepare(World& world);
  /// Feeds the next frame's input; false once every recorded frame has run.
  bool beforeFrame(World& world);
  /// The time of the frame beforeFrame just fed.
  [[nodiscard]] float frameTime() const { return m_dt; }
  /// The time of the frame beforeFrame will feed next (a window asks before its hook runs); 0 at the end.
  [[nodiscard]] float nextFrameTime() const {
    return m_entry < m_rec.frames.size() ? m_rec.frames[m_entry].dt : 0;
  }
  /// Every frame of the recording.
  [[nodiscard]] uint64_t frameCount() const { return m_total; }
  /// Frames fed so far.
  [[nodiscard]] uint64_t framesFed() const { return m_next; }
  /// After the last frame: the end digest and the comparison.
  ReplayVerdict finish(World& world);

private:
  void check(World& world);
  void feed(World& world, const InputEvent& e);

  Recording m_rec;
  uint64_t m_total = 0;    // frames in the recording
  size_t m_entry = 0;      // into m_rec.frames: the one to feed next
  uint64_t m_within = 0;   // frames of that entry's run already fed
  uint64_t m_next = 0;     // frames fed so far
  size_t m_nextDigest = 0; // into m_rec.digests
  float m_dt = 0;
  std::optional<uint64_t> m_firstDifference;
  uint64_t m_lastAgreement = 0;
  std::map<int, int> m_sources; // stand-ins for the recorded button holders: their addresses tell them apart
};

} // namespace lp
