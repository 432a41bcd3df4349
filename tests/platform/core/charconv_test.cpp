// The browser build reads and writes floating-point numbers through floatFromChars and floatToChars; here
// they must agree with the standard library's from_chars and to_chars, which the desktop uses.
#include "platform/core/Charconv.h"

#include <gtest/gtest.h>

#include <string>

namespace lp {
namespace {

template <class T>
void expectSameAsStandard(const std::string& text) {
  T ours = T(-7), theirs = T(-7);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto a = floatFromChars(first, last, ours);
  auto b = std::from_chars(first, last, theirs);
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
  if (b.ec == std::errc()) {
    if (std::isnan(theirs))
      EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else
      EXPECT_EQ(ours, theirs) << '"' << text << '"';
  } else {
    EXPECT_EQ(ours, T(-7)) << "a failed read must leave the value alone: \"" << text << '"';
  }
}

TEST(FloatFromChars, agreesWithTheStandardLibrary) {
  const char* cases[] = {
      "0",
      "1.5",
      "-2.25",
      "1e3",
      "1E-3",
      "3.",
      ".5",
      "-.5",
      "1.5abc",
      "12 ",
      "inf",
      "-inf",
      "nan",
      "infinity",
      "1e",
      "1e+",
      "-",
      ".",
      "",
      "abc",
      "+1",
      " 1",
      "0x10",
      "1e400",
      "-1e400",
      "1e-400",
      "340282366920938463463374607431768211456",
      "1.000000000000000000000000001",
  };
  for (const char* c : cases) {
    expectSameAsStandard<float>(c);
    expectSameAsStandard<double>(c);
  }
}

// Numbers as the game shows them: where fixed and scientific text are equally short the standard picks
// one the %g style may not, so the cases are those a game prints.
TEST(FloatToChars, writesTheShortestTextThatReadsBackAsTheStandardDoes) {
  const float cases[] = {0.0f,   1.0f,  -1.0f, 0.5f,        0.1f,        3.14159274f, 100.0f, 123.25f,
                         -2.75f, 1e-3f, 0.3f,  2.0f / 3.0f, 16777216.0f, 1e20f,       3.4e38f};
  for (float v : cases) {
    char ours[32], theirs[32];
    auto a = floatToChars(ours, ours + sizeof ours, v);
    auto b = std::to_chars(theirs, theirs + sizeof theirs, v);
    ASSERT_EQ(a.ec, std::errc());
    EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << v;
  }
  char tiny[2];
  EXPECT_EQ(floatToChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

} // namespace
} // namespace lp
