#pragma once
// The world's seeded random generator. Its own mapping from bits to ranges keeps a seed's sequence the same
// on every standard library.

#include <cstdint>

namespace lp {

class Random {
public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);
  /// The seed last set (a recorded session starts its replay from it).
  [[nodiscard]] uint64_t seed() const { return m_seed; }
  [[nodiscard]] uint32_t next();
  /// An integer in [min, maxExclusive); min when the range is empty.
  [[nodiscard]] int range(int min, int maxExclusive);
  /// A float in [min, max].
  [[nodiscard]] float range(float min, float max);
  /// A float in [0, 1].
  [[nodiscard]] float value();

private:
  uint64_t m_seed = 1;
  uint64_t m_state = 0;
  uint64_t m_inc = 0;
};

} // namespace lp
