#pragma once
// The text form of the preferences file: a JSON object with one section per value type, so a value reads
// back with the type it was set with.

#include "platform/prefs/PrefsBacking.h"

#include <optional>
#include <string>
#include <string_view>

namespace lp {

/// The file text for `values`. Strings that are not valid UTF-8 are written with U+FFFD in place of the
/// bad bytes and `replacedInvalidText` is set; nothing else is ever altered.
[[nodiscard]] std::string encodePrefs(const PrefsValues& values, bool& replacedInvalidText);

/// The values in `text`, or nullopt with `problem` saying what is wrong. Any input is safe; never throws.
[[nodiscard]] std::optional<PrefsValues> decodePrefs(std::string_view text, std::string& problem);

} // namespace lp
