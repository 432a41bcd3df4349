/*
 * Runs coroutines held in numbered slots: start runs a routine at once, an await records its wait
 * in the slot, and step or endOfFrame resumes it when that wait is over. A child routine has its
 * own slot, linked with its parent's, and its end resumes the parent. Ending a routine raises the
 * slot's generation, so old handles read as not running. Routines may start or stop others while
 * they run, so m_stepping counts the nesting and puts off tidying the active list until it is back
 * to zero.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Log.h"

namespace lp {

namespace {
RoutineScheduler* schedulerOf(TimedRoutine::Handle h) { return h.promise().scheduler; }
} // namespace

void wait::Awaiter::await_suspend(TimedRoutine::Handle h) {
  schedulerOf(h)->setWait(h.promise().slot, std::move(*this));
}

bool TimedRoutine::ChildAwaiter::await_suspend(TimedRoutine::Handle parent) {
  return schedulerOf(parent)->startChild(child, parent.promise().slot);
}

RoutineScheduler::~RoutineScheduler() {
  // Ended routines have already had their handle cleared by release, so no frame is destroyed
  // twice.
  for (auto& s : m_slots)
    if (s.coroutine) s.coroutine.destroy();
}

uint32_t RoutineScheduler::allocate(TimedRoutine::Handle h, SceneBehaviour* owner, std::string_view name) {
  uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<uint32_t>(m_slots.size());
    m_slots.emplace_back();
  }
  Slot& s = m_slots[index];
  s.coroutine = h;
  s.owner = owner;
  s.alive = true;
  s.executing = false;
  s.stopRequested = false;
  s.kind = WaitKind::NextFrame;
  s.waitFrame = m_frame;
  s.condition = nullptr;
  s.waitFor = {};
  s.parent = 0;
  s.child = 0;
  s.name.assign(name);
  h.promise().scheduler = this;
  h.promise().slot = index;
  m_active.push_back(index);
  return index;
}

RoutineHandle RoutineScheduler::start(TimedRoutine routine, SceneBehaviour* owner, std::string_view name) {
  TimedRoutine::Handle h = routine.release();
  if (!h) return {};
  uint32_t index = allocate(h, owner, name);
  // Taken before the first run: if the routine ends during it, the generation moves on and the
  // returned handle rightly reads as not running.
  RoutineHandle handle{index, m_slots[index].generation};
  resume(index);
  return handle;
}

bool RoutineScheduler::startChild(TimedRoutine::Handle child, uint32_t parentSlot) {
  // The child takes over the parent's owner, so stopping everything of that owner reaches it too.
  // It has no name, so a stop by name reaches it through its parent.
  uint32_t index = allocate(child, m_slots[parentSlot].owner, {});
  m_slots[index].parent = parentSlot;
  // Looked up only after allocate, which may grow the vector and move the slots.
  Slot& parent = m_slots[parentSlot];
  parent.kind = WaitKind::Routine;
  parent.waitFor = {index, m_slots[index].generation};
  parent.child = index;
  parent.waitFrame = m_frame;
  // Suspend the parent first; the child's end resumes it.
  resume(index);
  // If the child ended during its first run, finish() could not resume the parent (it is executing), so
  // tell the caller to go on without suspending.
  if (!running(m_slots[parentSlot].waitFor)) {
    m_slots[parentSlot].child = 0;
    return false;
  }
  return true;
}

void RoutineScheduler::setWait(uint32_t slot, wait::Awaiter&& w) {
  Slot& s = m_slots[slot];
  s.kind = w.kind;
  s.waitFrame = m_frame;
  s.condition = std::move(w.condition);
  s.waitFor = w.routine;
  switch (w.kind) {
  // Counts from the time given at the latest beginFrame: 1.5 seconds awaited at 10.0 wake in the
  // first step at 11.5 or later.
  case WaitKind::Seconds: s.wakeAt = m_time + w.seconds; break;
  case WaitKind::UnscaledSeconds: s.wakeAt = m_unscaledTime + w.seconds; break;
  default: s.wakeAt = 0; break;
  }
}

bool RoutineScheduler::running(RoutineHandle h) const {
  if (h.index == 0 || h.index >= m_slots.size()) return false;
  const Slot& s = m_slots[h.index];
  return s.alive && s.generation == h.generation;
}

void RoutineScheduler::resume(uint32_t slot) {
  ++m_stepping;
  m_slots[slot].executing = true;
  TimedRoutine::Handle h = m_slots[slot].coroutine;
  h.resume();
  Slot& s = m_slots[slot]; // the vector may have grown while the routine ran
  s.executing = false;
  --m_stepping;
  // A running coroutine must not be destroyed, so stop only leaves a flag, which takes effect here
  // once the routine has suspended.
  if (h.done() || s.stopRequested) finish(slot);
}

void RoutineScheduler::finish(uint32_t slot) {
  uint32_t parent = m_slots[slot].parent;
  release(slot);
  if (parent != 0) {
    Slot& p = m_slots[parent];
    // The child check keeps this from waking a parent that is no longer waiting for this slot.
    if (p.alive && p.child == slot && !p.executing) {
      p.child = 0;
      resume(parent);
    }
  }
}

void RoutineScheduler::release(uint32_t slot) {
  Slot& s = m_slots[slot];
  if (!s.alive) return;
  // The slot is marked dead before the frame is destroyed, because that runs the destructors of
  // the routine's locals, and a call back from one of them must find the routine already ended.
  s.alive = false;
  ++s.generation;
  // Unlinks a child that lives on, so its end cannot resume some other routine that has taken this
  // slot.
  if (s.child != 0 && m_slots[s.child].alive && m_slots[s.child].parent == slot) m_slots[s.child].parent = 0;
  TimedRoutine::Handle h = s.coroutine;
  s.coroutine = {};
  s.condition = nullptr;
  s.owner = nullptr;
  ++m_deadInActive;
  if (h) h.destroy();
  // The slot goes back to the free list once it has left the active list (compact).
  if (m_stepping == 0) compact();
}

void RoutineScheduler::stop(RoutineHandle h) {
  if (!running(h)) return;
  Slot& s = m_slots[h.index];
  if (s.child != 0) stop({s.child, m_slots[s.child].generation});
  // Looked up again because stopping the child destroys its locals, and their destructors may
  // start routines and move the slots.
  Slot& again = m_slots[h.index];
  if (again.executing) {
    again.stopRequested = true;
    return;
  }
  again.parent = 0;
  release(h.index);
}

void RoutineScheduler::stopOwnedBy(const SceneBehaviour* owner, std::string_view name) {
  if (!owner) return;
  // Holds compact back so entries keep their places during the loop. The size is read on every
  // pass, so routines added meanwhile are checked as well.
  ++m_stepping;
  for (size_t i = 0; i < m_active.size(); ++i) {
    uint32_t idx = m_active[i];
    const Slot& s = m_slots[idx];
    if (s.alive && s.owner == owner && (name.empty() || s.name == name)) stop({idx, s.generation});
  }
  --m_stepping;
  if (m_stepping == 0) compact();
}

void RoutineScheduler::beginFrame(uint64_t frame, double time, double unscaledTime) {
  m_frame = frame;
  m_time = time;
  m_unscaledTime = unscaledTime;
}

void RoutineScheduler::step(uint64_t frame, double time, double unscaledTime) {
  beginFrame(frame, time, unscaledTime);
  ++m_stepping;
  // Routines started during the loop have already had their first run, so they are left for the
  // next step.
  size_t n = m_active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t idx = m_active[i];
    Slot& s = m_slots[idx];
    // A wait begun in frame 7 is passed over by step(7) and first looked at in step(8). A parent
    // with a child is left for the child's end to resume.
    if (!s.alive || s.executing || s.child != 0 || s.waitFrame >= frame) continue;
    bool ready = false;
    switch (s.kind) {
    case WaitKind::NextFrame: ready = true; break;
    case WaitKind::EndOfFrame: break;
    case WaitKind::Seconds: ready = time >= s.wakeAt; break;
    case WaitKind::UnscaledSeconds: ready = unscaledTime >= s.wakeAt; break;
    case WaitKind::Until: ready = !s.condition || s.condition(); break;
    case WaitKind::Routine: ready = !running(s.waitFor); break;
    }
    if (ready) resume(idx);
  }
  --m_stepping;
  compact();
}

void RoutineScheduler::endOfFrame(uint64_t frame) {
  m_frame = frame;
  ++m_stepping;
  size_t n = m_active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t idx = m_active[i];
    Slot& s = m_slots[idx];
    // Accepts the current frame, unlike step, so a wait made during step in frame 7 is met at the
    // end of frame 7.
    if (s.alive && !s.executing && s.kind == WaitKind::EndOfFrame && s.waitFrame <= frame) resume(idx);
  }
  --m_stepping;
  compact();
}

void RoutineScheduler::compact() {
  if (m_deadInActive == 0 || m_stepping != 0) return;
  size_t out = 0;
  // Live entries keep their order, and so the order in which routines run. Dead slots become free
  // only here: reused while still listed, a slot would stand in the active list twice.
  for (uint32_t idx : m_active) {
    if (m_slots[idx].alive) m_active[out++] = idx;
    else m_free.push_back(idx);
  }
  m_active.resize(out);
  m_deadInActive = 0;
}

} // namespace lp
