// The saved-game decoder on any bytes: it never crashes or throws, and whatever it reads survives a round
// trip: encoding the values and decoding them again gives the same values, and encoding is then stable.
#include "platform/prefs/PrefsJson.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

// Floats compare by their bits, so a NaN read back is still the same value.
bool sameValue(const lp::PrefsValue& a, const lp::PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

bool sameValues(const lp::PrefsValues& a, const lp::PrefsValues& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
    if (ia->first != ib->first || !sameValue(ia->second, ib->second)) return false;
  return true;
}

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "prefs_fuzz: %s\n", what);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Whatever a damaged file decodes to is saved again as it is: it must read back whole.
  const lp::PrefsDecoded first = lp::decodePrefs(text);
  bool replaced = false;
  std::string encoded = lp::encodePrefs(first.values, replaced);
  const lp::PrefsDecoded again = lp::decodePrefs(encoded);
  if (!again.verified()) finding("the encoder wrote a file its decoder does not read back whole");
  // Invalid UTF-8 is written as U+FFFD on purpose; everything else must come back as it was.
  if (!replaced && !sameValues(first.values, again.values)) finding("a value changed in the round trip");
  bool replacedAgain = false;
  if (lp::encodePrefs(again.values, replacedAgain) != encoded)
    finding("encoding the decoded file is not stable");
  return 0;
}
