// Bounded values.
#include "game/player/LimitedValues.h"

#include <algorithm>

namespace game {

// The lower bound has the last word: with min above max every result is min, whichever side of the
// crossed range the value came from.
int32_t LimitedInt::clamped(int64_t value) const {
  const int64_t below = value > max ? max : value;
  return below < min ? min : static_cast<int32_t>(below);
}

LimitedInt LimitedInt::movedBy(int64_t delta) const {
  const int64_t sum =
      std::clamp<int64_t>(static_cast<int64_t>(current) + delta, std::numeric_limits<int32_t>::lowest(),
                          std::numeric_limits<int32_t>::max());
  LimitedInt out(*this);
  out.current = clamped(sum);
  return out;
}

void LimitedInt::describe(lp::RecordBuilder<LimitedInt>& r) {
  r.field("min", &LimitedInt::min).field("max", &LimitedInt::max).field("current", &LimitedInt::current);
}

void LimitedFloat::Max(float value) {
  const float finite = std::min(value, std::numeric_limits<float>::max());
  max = finite < min ? min : finite;
}

float LimitedFloat::clamped(float value) const {
  const float below = value > max ? max : value;
  return below < min ? min : below;
}

void LimitedFloat::describe(lp::RecordBuilder<LimitedFloat>& r) {
  r.field("min", &LimitedFloat::min)
      .field("max", &LimitedFloat::max)
      .field("current", &LimitedFloat::current);
}

} // namespace game
