#pragma once
// Settings of the build kept in one content file, settings.json: a flat object of named strings, such as
// the store addresses behind the rate-us and more-games buttons. The file is read on each call, so a
// content folder swapped in (tests, a second build flavour) is seen at once.

#include <string>
#include <string_view>

namespace lp {

/// The content file that holds the settings.
inline constexpr std::string_view kSettingsFile = "settings.json";

/// The string under `name` in settings.json; "" when the file, the name or a string value is missing (a
/// missing name or a malformed file is logged).
[[nodiscard]] std::string contentSetting(std::string_view name);

} // namespace lp
