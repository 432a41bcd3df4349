#include "platform/replay/SessionRecorder.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/replay/WorldDigest.h"

#include <filesystem>

namespace lp {

SessionRecorder* SessionRecorder::start(World& world, const std::string& path, const std::string& scene,
                                        const std::string& ads, std::string& error) {
  Input* input = Input::of(world);
  if (!input) {
    error = "cannot record: the world has no input system";
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write the recording " + path;
    return nullptr;
  }
  Recording header;
  header.scene = scene;
  header.seed = world.random().seed();
  header.screen = input->screenSize();
  header.ads = ads.empty() ? "default" : ads;
  header.developerKeys = input->developerKeys;
  header.prefs = world.prefs().values();

  SessionRecorder& rec = world.addSystem<SessionRecorder>(world, std::move(file), path);
  rec.m_writer.start(header);
  rec.writeOut();
  input->setListener(&rec);
  return &rec;
}

SessionRecorder::SessionRecorder(World& world, std::ofstream file, const std::string& path)
    : m_world(world), m_file(std::move(file)), m_path(path) {
  // First in the frame, before the input system applies what was fed.
  order = -100000;
}

// Systems go only with their world, whose input goes with it: nothing is left to tell this one anything, and
// the world's look-ups are already gone.
SessionRecorder::~SessionRecorder() { writeOut(); }

void SessionRecorder::heard(const InputEvent& event) {
  // During a frame the game's own controls write axes and buttons: the replayed frame writes them again.
  if (m_finished || m_world.inFrame()) return;
  InputEvent e = event;
  if (e.kind == InputEvent::Kind::ButtonHold || e.kind == InputEvent::Kind::ButtonLetGo) {
    auto [it, added] = m_sources.emplace(e.source, static_cast<int>(m_sources.size()));
    e.id = it->second;
    e.source = nullptr;
  }
  m_events.push_back(std::move(e));
}

void SessionRecorder::beginFrame(World& world) {
  if (m_finished) return;
  // The digest after the last frame is taken here, before this frame's input is applied: it is the world as
  // the frame left it, and a replay takes it at the same point between the same two frames.
  if (m_digestDue) {
    m_digestDue = false;
    m_writer.digest({m_frames, worldDigest(world)});
    writeOut();
  }
  RecordedFrame f;
  f.dt = world.time().unscaledDeltaTime;
  f.events.swap(m_events);
  m_writer.frame(f);
  ++m_frames;
}

void SessionRecorder::endFrame(World& world) {
  if (m_finished || world.time().unscaledTime + 1e-9 < m_nextDigestAt) return;
  while (m_nextDigestAt <= world.time().unscaledTime + 1e-9) m_nextDigestAt += kDigestEvery;
  m_digestDue = true;
}

bool SessionRecorder::finish() {
  if (m_finished) return m_ok;
  m_writer.end({m_frames, worldDigest(m_world)});
  m_finished = true;
  writeOut();
  m_file.close();
  if (!m_file) m_ok = false;
  if (Input* input = Input::of(m_world); input && input->listener() == this) input->setListener(nullptr);
  if (!m_ok) logError("the recording " + m_path + " could not be written");
  return m_ok;
}

void SessionRecorder::writeOut() {
  if (m_pending.empty() || !m_file.is_open()) return;
  m_file << m_pending;
  m_file.flush();
  if (!m_file) m_ok = false;
  m_pending.clear();
}

} // namespace lp
