#pragma once
// Records a session as it is played: started before the first scene loads, it writes the starting point,
// then each frame's time and the input fed to the world from outside before it (by the window or a
// script; what the game's own controls write during a frame is the game's and replays by itself), the
// world's digest every couple of seconds, and at the end the digest of the last frame.
//
//   SessionRecorder* rec = SessionRecorder::start(world, "bug.replay", "Gameplay", "never", error);
//   ... world.loadSceneNow("Gameplay"); frames ...
//   rec->finish();
//
// The file fills as the session goes; one whose session never finished lacks its end line and is refused
// by the replay as truncated.

#include "platform/core/World.h"
#include "platform/input/InputEvent.h"
#include "platform/replay/Recording.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace lp {

class SessionRecorder final : public WorldSystem, public InputListener {
public:
  /// Starts recording `world`, which is about to load `scene`, into the file at `path`. `ads` is the test
  /// advertisements' fill ("default" when not set). nullptr with `error` when the file cannot be made.
  static SessionRecorder* start(World& world, const std::string& path, const std::string& scene,
                                const std::string& ads, std::string& error);
  SessionRecorder(World& world, std::ofstream file, const std::string& path);
  ~SessionRecorder() override;

  /// Ends the recording after the last frame that ran: the end line with the world's digest. False if the
  /// file could not be written. Later calls do nothing.
  bool finish();
  [[nodiscard]] const std::string& path() const { return m_path; }
  /// Frames recorded so far.
  [[nodiscard]] uint64_t frames() const { return m_frames; }

  /// Seconds of real time between two digests.
  static constexpr double kDigestEvery = 2.0;

  void heard(const InputEvent& event) override;
  void beginFrame(World& world) override;
  void endFrame(World& world) override;

private:
  void writeOut();

  World& m_world;
  std::ofstream m_file;
  std::string m_path;
  std::string m_pending; // written text not yet in the file
  RecordingWriter m_writer{m_pending};
  std::vector<InputEvent> m_events;     // fed since the last frame
  std::map<const void*, int> m_sources; // who holds a button, by number
  uint64_t m_frames = 0;
  double m_nextDigestAt = kDigestEvery;
  bool m_digestDue = false; // a digest falls after the frame that just ran
  bool m_finished = false;
  bool m_ok = true;
};

} // namespace lp
