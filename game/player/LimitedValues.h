#pragma once
// A number that stays inside its range: writing it or adding to it saturates at the range ends instead
// of running past them, so a pinch or a held key can never push the orbit camera outside its limits.
//
// The surprising part: only the Current setter and the two operators clamp. The constructors and the
// Min and Max setters store what they are given, so a value may sit outside its range (or min may
// exceed max) until the next write; with min above max that write always lands on min.

#include "platform/core/Type.h"

#include <cstdint>
#include <limits>

namespace game {

class LimitedInt {
public:
  LimitedInt() : LimitedInt(0) {}
  /// Any number of the type is in range.
  explicit LimitedInt(int32_t start)
      : min(std::numeric_limits<int32_t>::lowest()), max(std::numeric_limits<int32_t>::max()),
        current(start) {}
  /// Stores the three numbers as given, without clamping.
  LimitedInt(int32_t start, int32_t lowest, int32_t highest) : min(lowest), max(highest), current(start) {}
  LimitedInt(const LimitedInt& other) = default;
  LimitedInt& operator=(const LimitedInt& other) = default;

  [[nodiscard]] int32_t Min() const { return min; }
  /// Stored unchanged; neither max nor current follows.
  void Min(int32_t value) { min = value; }
  [[nodiscard]] int32_t Max() const { return max; }
  /// A value below min stores min; current is left where it is.
  void Max(int32_t value) { max = value < min ? min : value; }
  [[nodiscard]] int32_t Current() const { return current; }
  void Current(int32_t value) { current = clamped(value); }

  /// A copy whose current is moved by `delta` and clamped; the sum saturates at the type's ends first.
  [[nodiscard]] friend LimitedInt operator+(const LimitedInt& value, int32_t delta) {
    return value.movedBy(static_cast<int64_t>(delta));
  }
  [[nodiscard]] friend LimitedInt operator-(const LimitedInt& value, int32_t delta) {
    return value.movedBy(-static_cast<int64_t>(delta));
  }

  static void describe(lp::RecordBuilder<LimitedInt>& r);

private:
  [[nodiscard]] int32_t clamped(int64_t value) const;
  [[nodiscard]] LimitedInt movedBy(int64_t delta) const;

  int32_t min;
  int32_t max;
  int32_t current;
};

class LimitedFloat {
public:
  LimitedFloat() : LimitedFloat(0.0f) {}
  /// Any finite float is in range.
  explicit LimitedFloat(float start)
      : min(std::numeric_limits<float>::lowest()), max(std::numeric_limits<float>::max()), current(start) {}
  /// Stores the three numbers as given, without clamping.
  LimitedFloat(float start, float lowest, float highest) : min(lowest), max(highest), current(start) {}
  LimitedFloat(const LimitedFloat& other) = default;
  LimitedFloat& operator=(const LimitedFloat& other) = default;

  [[nodiscard]] float Min() const { return min; }
  /// Stored unchanged; neither max nor current follows.
  void Min(float value) { min = value; }
  [[nodiscard]] float Max() const { return max; }
  /// Infinity is lowered to the largest finite float; a value below min stores min. Current stays.
  void Max(float value);
  [[nodiscard]] float Current() const { return current; }
  void Current(float value) { current = clamped(value); }

  [[nodiscard]] friend LimitedFloat operator+(const LimitedFloat& value, float delta) {
    LimitedFloat out(value);
    out.Current(value.current + delta);
    return out;
  }
  [[nodiscard]] friend LimitedFloat operator-(const LimitedFloat& value, float delta) {
    LimitedFloat out(value);
    out.Current(value.current - delta);
    return out;
  }

  static void describe(lp::RecordBuilder<LimitedFloat>& r);

private:
  [[nodiscard]] float clamped(float value) const;

  float min;
  float max;
  float current;
};

} // namespace game
