/*
 * Generates a repeatable stream of 32-bit numbers and maps it to integers and floats. Each draw
 * advances the state once, except an empty integer range, which draws nothing, so results depend
 * on the seed and the order of calls.
 */
#include "platform/core/Random.h"

namespace lp {

// PCG32 (O'Neill): small state, good statistics, identical everywhere.
void Random::setSeed(uint64_t seed) {
  m_seed = seed;
  m_state = 0;
  // The increment must be odd for the generator to reach its full period.
  m_inc = (seed << 1u) | 1u;
  (void)next();
  m_state += seed;
  (void)next();
}

uint32_t Random::next() {
  uint64_t old = m_state;
  m_state = old * 6364136223846793005ULL + m_inc;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Takes the high half of a 64-bit product: for a span of 10, a raw 0x80000000 gives offset 5.
  return static_cast<int>(min + static_cast<int64_t>((uint64_t(next()) * span) >> 32));
}

// Keeps 24 bits, which a float holds exactly; the largest value gives exactly 1.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace lp
