#pragma once
// The text form of the preferences file: a JSON object with one section per value type, so a value reads
// back with the type it was set with, and a checksum over the values, so a changed byte is noticed.
//
//   {"checksum": "1c291ca3", "floats": {...}, "format": 1, "ints": {...}, "strings": {...}}
//
// Files written before the checksum existed have none and still read.

#include "platform/prefs/PrefsBacking.h"

#include <string>
#include <string_view>
#include <vector>

namespace lp {

/// What a file's text held.
struct PrefsDecoded {
  /// Every value that could be read; the ones that could not are left out, each with a line in `problems`.
  PrefsValues values;
  /// One line per thing that could not be read or looks wrong, naming the key or section.
  std::vector<std::string> problems;
  /// The text carries a checksum and it matches the values.
  bool checksumMatches = false;

  /// Nothing wrong was found: the text is a whole save, with or without a checksum.
  [[nodiscard]] bool clean() const { return problems.empty(); }
  /// A whole save whose checksum proves it is the one that was written.
  [[nodiscard]] bool verified() const { return clean() && checksumMatches; }
};

/// The file text for `values`. Strings that are not valid UTF-8 are written with U+FFFD in place of the
/// bad bytes and `replacedInvalidText` is set; nothing else is ever altered. Its decoding is verified.
[[nodiscard]] std::string encodePrefs(const PrefsValues& values, bool& replacedInvalidText);

/// Reads `text` value by value. A value that cannot be read is dropped and named in the problems; every
/// other value is kept. A text cut short keeps the values that ended before the cut. Pure: any input is
/// safe, nothing is logged, nothing throws.
[[nodiscard]] PrefsDecoded decodePrefs(std::string_view text);

} // namespace lp
