/*
 * Steps a recording through a world one frame per call, comparing digests on the way. After
 * prepare has set the starting state, beforeFrame checks the digest of the frame that just ran,
 * feeds the next input and keeps its frame time for the caller, who must run the world before
 * calling again. The position in the digests advances only when the count of fed frames meets the
 * next digest's frame number. The digest at the last frame is left to finish, which gives the
 * verdict.
 */
#include "platform/replay/SessionReplayer.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/replay/WorldDigest.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScreenKeyboard.h"

namespace lp {

std::string ReplayVerdict::summary() const {
  std::string s = "replay: " + std::to_string(frames) + " frames, digest " + digestText(digest);
  if (matches) return s + ": matches the recording";
  if (!firstDifference) return s + ": the recording holds no digest to compare";
  return s + ": differs from the recording after frame " + std::to_string(*firstDifference) +
         " (it still agreed after frame " + std::to_string(lastAgreement) + ")";
}

// m_rec is declared before m_total, so frameCount already reads the moved-in recording; swapping
// the members would break this.
SessionReplayer::SessionReplayer(Recording recording)
    : m_rec(std::move(recording)), m_total(m_rec.frameCount()) {}

void SessionReplayer::prepare(World& world) {
  PrefsStore& prefs = world.prefs();
  // Saved values are part of the digest, so a key left over from before would make the comparisons
  // differ.
  prefs.deleteAll();
  for (const auto& [key, value] : m_rec.prefs) {
    if (const int* i = std::get_if<int>(&value))
      prefs.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
      prefs.setFloat(key, *f);
    else
      prefs.setString(key, std::get<std::string>(value));
  }
  prefs.flush();
  world.random().setSeed(m_rec.seed);
  if (Input* input = Input::of(world)) {
    input->setScreenSize(m_rec.screen);
    input->developerKeys = m_rec.developerKeys;
  }
}

void SessionReplayer::check(World& world) {
  // Relies on digests in ascending frame order: one whose frame has already passed can't equal
  // m_next again and would hold back those after it.
  if (m_nextDigest >= m_rec.digests.size() || m_rec.digests[m_nextDigest].frame != m_next) return;
  const RecordedDigest& want = m_rec.digests[m_nextDigest++];
  if (worldDigest(world) == want.digest) {
    // Frozen once a difference is found: if 120 agrees, 240 differs and 360 agrees again, the
    // verdict still says 240 and 120, placing the split in frames 121 to 240.
    if (!m_firstDifference) m_lastAgreement = want.frame;
  } else if (!m_firstDifference) {
    m_firstDifference = want.frame;
  }
}

bool SessionReplayer::beforeFrame(World& world) {
  // The digest after the previous frame, taken where the recorder took it: before this frame's input.
  if (m_next < m_total) check(world);
  if (m_entry >= m_rec.frames.size()) return false;
  const RecordedFrame& f = m_rec.frames[m_entry];
  if (m_within == 0)
    for (const InputEvent& e : f.events) feed(world, e);
  m_dt = f.dt;
  ++m_next;
  // An entry with repeat 120 serves 120 calls: m_within climbs to 119, and the last call moves to
  // the next entry and resets it, so that entry's events are fed too.
  if (++m_within >= f.repeat) {
    ++m_entry;
    m_within = 0;
  }
  return true;
}

ReplayVerdict SessionReplayer::finish(World& world) {
  ReplayVerdict v;
  v.frames = m_next;
  v.digest = worldDigest(world);
  if (m_next == m_total) {
    // The end's digest is the last; a mid-run one at the very last frame would be checked here too.
    while (m_nextDigest < m_rec.digests.size() && m_rec.digests[m_nextDigest].frame == m_next) {
      if (m_rec.digests[m_nextDigest].digest == v.digest) {
        if (!m_firstDifference) m_lastAgreement = m_next;
      } else if (!m_firstDifference) {
        m_firstDifference = m_next;
      }
      ++m_nextDigest;
    }
  }
  v.firstDifference = m_firstDifference;
  v.lastAgreement = m_lastAgreement;
  // Needs every digest reached as well as equal: a 600-frame recording stopped after 300 has its
  // end digest uncompared and doesn't match.
  v.matches = !m_firstDifference && !m_rec.digests.empty() && m_nextDigest == m_rec.digests.size();
  return v;
}

void SessionReplayer::feed(World& world, const InputEvent& e) {
  using Kind = InputEvent::Kind;
  Input* in = Input::of(world);
  TouchInput* touch = TouchInput::of(world);
  // Looked up anew for each keyboard event; without a visible keyboard the event is dropped.
  auto keyboard = [&]() -> std::shared_ptr<ScreenKeyboard> {
    const EventSystem* es = EventSystem::of(world);
    std::shared_ptr<ScreenKeyboard> kb = es ? es->keyboard() : nullptr;
    return kb && kb->visible() ? kb : nullptr;
  };
  // Map nodes don't move when others are added, so a hold and its release with the same id get the
  // same address, and different ids get different ones. The stored int is never read.
  auto source = [&]() -> const void* { return &m_sources[e.id]; };
  switch (e.kind) {
  case Kind::KeyDown:
    if (in) in->pressKey(e.name);
    break;
  case Kind::KeyUp:
    if (in) in->releaseKey(e.name);
    break;
  case Kind::MouseMove:
    if (in) in->mouseMove(e.position);
    break;
  case Kind::MouseDown:
    if (in) in->mouseDown(static_cast<MouseButton>(e.id));
    break;
  case Kind::MouseUp:
    if (in) in->mouseUp(static_cast<MouseButton>(e.id));
    break;
  case Kind::Scroll:
    if (in) in->scroll(e.position);
    break;
  case Kind::TouchDown:
    if (in) in->touchDown(e.id, e.position);
    break;
  case Kind::TouchMove:
    if (in) in->touchMove(e.id, e.position);
    break;
  case Kind::TouchUp:
    if (in) in->touchUp(e.id, e.position);
    break;
  case Kind::TouchCancel:
    if (in) in->touchCancel(e.id);
    break;
  case Kind::Text:
    if (in) in->textInput(e.name);
    break;
  case Kind::Screen:
    if (in) in->setScreenSize(e.position);
    break;
  case Kind::Axis:
    if (touch) touch->setAxis(e.name, e.value);
    break;
  case Kind::AxisForFrame:
    if (touch) touch->setAxisForFrame(e.name, e.value);
    break;
  case Kind::ButtonDown:
    if (touch) touch->setButtonDown(e.name);
    break;
  case Kind::ButtonUp:
    if (touch) touch->setButtonUp(e.name);
    break;
  case Kind::ButtonHold:
  case Kind::ButtonLetGo:
    if (touch) touch->holdButton(e.name, source(), e.kind == Kind::ButtonHold);
    break;
  case Kind::KeyboardType:
    if (auto kb = keyboard()) kb->type(e.name);
    break;
  case Kind::KeyboardBackspace:
    if (auto kb = keyboard()) kb->backspace();
    break;
  case Kind::KeyboardSubmit:
    if (auto kb = keyboard()) kb->submit();
    break;
  case Kind::KeyboardCancel:
    if (auto kb = keyboard()) kb->cancel();
    break;
  case Kind::FocusLost:
    // What the window does when the game loses the focus, besides letting go of what was held (recorded).
    world.prefs().flush();
    break;
  case Kind::FocusGained:
    break;
  }
}

} // namespace lp
