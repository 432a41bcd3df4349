// The world's seeded generator: a seed always gives the same game.
#include "CoreTestKit.h"

#include "platform/core/Random.h"

#include <set>
#include <vector>

using namespace lp;

namespace {

// Draws short lists of numbers from a generator and compares them, to check that a seed fixes the
// sequence, that worlds with equal seeds stay in step, and that every draw keeps to its bounds.
std::vector<int> rolls(Random& r, int n, int lo = 0, int hi = 100) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.range(lo, hi));
  return out;
}

TEST(Random, sameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<int> first = rolls(a, 200);
  EXPECT_EQ(first, rolls(b, 200));
  EXPECT_NE(first, rolls(c, 200));
  // By now a has made 200 draws, so only a full reset of its state can give the first list again.
  a.setSeed(42);
  EXPECT_EQ(rolls(a, 200), first) << "reseeding starts the sequence over";
}

TEST(Random, aSeedsSequenceNeverChanges) {
  // Saved playthroughs replay with the seed they were recorded with; changing the generator breaks them.
  Random r(7);
  // Fixed results for eight draws from 0 up to but not including 100. A change in the generator or
  // in how range maps its output shows up here.
  EXPECT_EQ(rolls(r, 8), (std::vector<int>{94, 3, 11, 98, 33, 11, 42, 8}));
}

TEST(Random, worldGeneratorIsSeededAndSharedByTheFrame) {
  World a, b;
  a.random().setSeed(2024);
  b.random().setSeed(2024);
  for (int i = 0; i < 3; ++i) {
    a.frame(0.1f);
    b.frame(0.1f);
  }
  EXPECT_EQ(rolls(a.random(), 20), rolls(b.random(), 20));
}

TEST(Random, rangesStayInsideTheirBounds) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    int v = r.range(-3, 3);
    ASSERT_GE(v, -3);
    // Whole-number ranges leave out the upper bound, so -3 to 3 has six values. Ranges of floats
    // may reach theirs.
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = r.range(2.5f, 4.0f);
    ASSERT_GE(f, 2.5f);
    ASSERT_LE(f, 4.0f);
    float u = r.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2})) << "every value turns up";
  EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its start";
  // Bounds the wrong way round count as empty and give the first one.
  EXPECT_EQ(r.range(5, 1), 5);
  EXPECT_EQ(r.range(1.0f, 1.0f), 1.0f);
}

} // namespace
