#pragma once
// Timed routines: C++20 coroutines stepped by the frame loop. A routine belongs to the behaviour that
// started it and stops when that behaviour's object is deactivated or destroyed, or through its handle.
//
//   lp::TimedRoutine Door::open() {
//     co_await lp::wait::seconds(1.5f);          // scaled time: frozen at time scale 0
//     co_await lp::wait::until([this] { return ready; });
//     co_await lp::wait::nextFrame();
//   }
//   startRoutine(open());

#include "platform/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace lp {

class RoutineScheduler;

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, Seconds, UnscaledSeconds, Until, Routine };

/// A handle to a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  [[nodiscard]] explicit operator bool() const { return index != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

/// The return type of a routine function.
class TimedRoutine {
public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;

    TimedRoutine get_return_object() { return TimedRoutine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  TimedRoutine() = default;
  TimedRoutine(TimedRoutine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  TimedRoutine& operator=(TimedRoutine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  ~TimedRoutine() {
    if (m_handle) m_handle.destroy();
  }

  /// Hands the coroutine over to a scheduler.
  Handle release() { return std::exchange(m_handle, {}); }
  [[nodiscard]] bool valid() const { return bool(m_handle); }

  /// Awaiting a routine from another runs it as a child and resumes the parent when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return {release()}; }

private:
  explicit TimedRoutine(Handle h) : m_handle(h) {}
  Handle m_handle;
};

/// Waits a routine can co_await.
namespace wait {

struct Awaiter {
  WaitKind kind;
  float seconds = 0;
  std::function<bool()> condition;
  RoutineHandle routine{};
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedRoutine::Handle h);
  void await_resume() const noexcept {}
};

/// Seconds of scaled game time; a time scale of 0 holds the routine.
inline Awaiter seconds(float s) { return {WaitKind::Seconds, s, {}, {}}; }
/// Seconds of real time, ignoring the time scale.
inline Awaiter unscaledSeconds(float s) { return {WaitKind::UnscaledSeconds, s, {}, {}}; }
/// Resumes in the routine step of the next frame.
inline Awaiter nextFrame() { return {WaitKind::NextFrame, 0, {}, {}}; }
/// Resumes at the end of this frame, after every late call.
inline Awaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}, {}}; }
/// Resumes in the first routine step in which `cond` holds (checked once per frame).
inline Awaiter until(std::function<bool()> cond) { return {WaitKind::Until, 0, std::move(cond), {}}; }
/// Resumes once another routine has ended.
inline Awaiter finished(RoutineHandle r) { return {WaitKind::Routine, 0, {}, r}; }

} // namespace wait

} // namespace lp
