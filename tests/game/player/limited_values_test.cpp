// Bounded values: writes and arithmetic saturate at the range ends; constructors and the bound setters
// store what they are given.
#include "game/player/LimitedValues.h"

#include <gtest/gtest.h>

#include <limits>

using game::LimitedFloat;
using game::LimitedInt;

namespace {
// For integers lowest() is the same as min(): -2147483648, one further from zero than the maximum,
// so its negation does not fit the type.
constexpr int32_t kIntLow = std::numeric_limits<int32_t>::lowest();
constexpr int32_t kIntHigh = std::numeric_limits<int32_t>::max();
// The float range is symmetric, so -kFloatHigh is its lowest finite value;
// numeric_limits<float>::min() would be the smallest positive normal number instead.
constexpr float kFloatHigh = std::numeric_limits<float>::max();
} // namespace

TEST(LimitedInt, arithmeticSaturatesAtBothEnds) {
  struct Case {
    int32_t start, delta;
    bool add;
    int32_t expected;
  };
  // Every row copies this constant range, so no row sees a value left by an earlier one.
  const LimitedInt range(5, 0, 10);
  // 5 + kIntHigh and 5 - kIntLow both lie beyond 32 bits, so the sum must be formed without
  // wrapping before it is clamped. Subtraction cannot be done by adding the negated delta either,
  // since -kIntLow overflows.
  for (Case c :
       {Case{10, 1, true, 10}, Case{10, 1000, true, 10}, Case{0, 1, false, 0}, Case{0, 1000, false, 0},
        Case{5, -20, true, 0}, Case{5, -20, false, 10}, Case{5, 3, true, 8}, Case{5, 3, false, 2},
        Case{5, kIntHigh, true, 10}, Case{5, kIntLow, false, 10}, Case{5, kIntLow, true, 0}}) {
    LimitedInt v(range);
    // Each start lies within 0..10, so this clamping write stores it as given and the later check
    // against c.start holds.
    v.Current(c.start);
    const LimitedInt out = c.add ? v + c.delta : v - c.delta;
    EXPECT_EQ(out.Current(), c.expected) << c.start << (c.add ? " + " : " - ") << c.delta;
    EXPECT_EQ(v.Current(), c.start) << "the left operand is unchanged";
    EXPECT_EQ(out.Min(), 0);
    EXPECT_EQ(out.Max(), 10);
  }
}

TEST(LimitedInt, theWholeTypeIsTheRangeOfAStartValueAloneAndSumsDoNotWrap) {
  LimitedInt v(7);
  EXPECT_EQ(v.Min(), kIntLow);
  EXPECT_EQ(v.Max(), kIntHigh);
  v.Current(kIntLow);
  EXPECT_EQ(v.Current(), kIntLow);
  EXPECT_EQ((v - 1).Current(), kIntLow) << "saturates instead of wrapping round";
  v.Current(kIntHigh);
  EXPECT_EQ((v + 1).Current(), kIntHigh);
}

TEST(LimitedInt, boundSettersAndConstructorsDoNotClamp) {
  LimitedInt outside(50, 0, 10);
  EXPECT_EQ(outside.Current(), 50) << "a start value outside the range is kept";
  // Adding zero runs the clamp without any other change: 50 + 0 gives 10.
  EXPECT_EQ((outside + 0).Current(), 10) << "until the first operator";

  LimitedInt v(5, 0, 10);
  v.Min(8);
  EXPECT_EQ(v.Current(), 5) << "raising min leaves current where it is";
  EXPECT_EQ((v + 0).Current(), 8);
  // Min is 8 by now, so Max(3) stores 8 and the range shrinks to the single value 8.
  v.Max(3);
  EXPECT_EQ(v.Max(), 8) << "max below min stores min";

  // The constructor keeps the crossed bounds. Cutting to max and then raising to min gives the
  // expected result: 15 becomes 0, then 10.
  LimitedInt crossed(5, 10, 0);
  for (int32_t value : {-5, 5, 15}) {
    crossed.Current(value);
    EXPECT_EQ(crossed.Current(), 10) << "with min above max every write lands on min";
  }
  const LimitedInt copy(crossed);
  EXPECT_EQ(copy.Min(), 10);
  EXPECT_EQ(copy.Max(), 0);
  EXPECT_EQ(copy.Current(), 10);
}

TEST(LimitedFloat, arithmeticSaturatesAtBothEnds) {
  struct Case {
    float start, delta;
    bool add;
    float expected;
  };
  const LimitedFloat range(3, 1, 10);
  // 5 + kFloatHigh rounds back to kFloatHigh, since 5 is far below the float spacing there, so
  // that row stays finite before it is clamped to 10.
  for (Case c : {Case{10, 0.001f, true, 10}, Case{10, 1e30f, true, 10}, Case{1, 0.5f, false, 1},
                 Case{1, 1e30f, false, 1}, Case{5, -9, true, 1}, Case{5, -9, false, 10},
                 Case{5, 2.5f, true, 7.5f}, Case{5, kFloatHigh, true, 10}}) {
    LimitedFloat v(range);
    v.Current(c.start);
    const LimitedFloat out = c.add ? v + c.delta : v - c.delta;
    EXPECT_FLOAT_EQ(out.Current(), c.expected) << c.start << (c.add ? " + " : " - ") << c.delta;
    EXPECT_FLOAT_EQ(v.Current(), c.start);
  }
}

TEST(LimitedFloat, boundsAndInfinity) {
  LimitedFloat v(0.5f);
  EXPECT_FLOAT_EQ(v.Min(), -kFloatHigh);
  EXPECT_FLOAT_EQ(v.Max(), kFloatHigh);
  v.Current(-kFloatHigh);
  EXPECT_FLOAT_EQ(v.Current(), -kFloatHigh) << "any float of the type is in range";

  LimitedFloat w(1, 0, 2);
  w.Max(std::numeric_limits<float>::infinity());
  // Compared exactly, because EXPECT_FLOAT_EQ allows a few representable steps and infinity lies
  // one step above the largest finite float.
  EXPECT_EQ(w.Max(), kFloatHigh) << "infinity is stored as the largest finite float";
  w.Max(-1);
  EXPECT_FLOAT_EQ(w.Max(), 0) << "below min stores min";
  // Min accepts a value above max (4 over 0), while Max does not go below min; that is how the
  // bounds become crossed here.
  w.Min(4);
  EXPECT_FLOAT_EQ(w.Current(), 1);
  w.Current(2);
  EXPECT_FLOAT_EQ(w.Current(), 4) << "min above max: every write lands on min";
}
