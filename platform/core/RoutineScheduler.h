#pragma once
// Steps every running timed routine. Owned by the World; behaviours start routines through their own
// startRoutine so that each routine has an owner.

#include "platform/core/Ref.h"
#include "platform/core/TimedRoutine.h"

#include <string>
#include <string_view>
#include <vector>

namespace lp {

class SceneBehaviour;

class RoutineScheduler {
public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Runs `routine` at once up to its first wait. `owner` may be null for engine-owned routines.
  RoutineHandle start(TimedRoutine routine, SceneBehaviour* owner, std::string_view name = {});
  /// Stops a routine (and the child it waits for). Stopping an ended routine does nothing.
  void stop(RoutineHandle h);
  /// Stops every routine of `owner`, or those started under `name` when it is given.
  void stopOwnedBy(const SceneBehaviour* owner, std::string_view name = {});
  [[nodiscard]] bool running(RoutineHandle h) const;
  [[nodiscard]] size_t runningCount() const { return m_active.size() - m_deadInActive; }

  /// Sets the clock at the start of a frame, so that a wait begun in start or update counts from this
  /// frame rather than the last one.
  void beginFrame(uint64_t frame, double time, double unscaledTime);
  /// Resumes routines whose wait is over. `frame` is the number of the current frame.
  void step(uint64_t frame, double time, double unscaledTime);
  /// Resumes routines waiting for the end of the frame.
  void endOfFrame(uint64_t frame);

  // Called by the awaiters of the current routine.
  void setWait(uint32_t slot, wait::Awaiter&& w);
  bool startChild(TimedRoutine::Handle child, uint32_t parentSlot);

private:
  struct Slot {
    TimedRoutine::Handle coroutine;
    SceneBehaviour* owner = nullptr;
    uint32_t generation = 1;
    bool alive = false;
    bool executing = false;
    bool stopRequested = false;
    WaitKind kind = WaitKind::NextFrame;
    uint64_t waitFrame = 0;
    double wakeAt = 0;
    std::function<bool()> condition;
    RoutineHandle waitFor;
    uint32_t parent = 0; // slot of the routine awaiting this one as a child
    uint32_t child = 0;
    std::string name;
  };

  uint32_t allocate(TimedRoutine::Handle h, SceneBehaviour* owner, std::string_view name);
  void resume(uint32_t slot);
  void finish(uint32_t slot);
  void release(uint32_t slot);
  void compact();

  std::vector<Slot> m_slots = std::vector<Slot>(1);
  std::vector<uint32_t> m_free;
  std::vector<uint32_t> m_active; // in start order
  size_t m_deadInActive = 0;
  uint64_t m_frame = 0;
  double m_time = 0, m_unscaledTime = 0;
  int m_stepping = 0;
};

} // namespace lp
