#pragma once
// The key and axis names a script may use, so a typo ("retrun") is an error at its line instead of a
// key nobody ever reads.

#include <string>
#include <string_view>

namespace lp {

/// True for a key name as the window reports keys ("a", "7", "space", "left shift", "f5"), in any case.
[[nodiscard]] bool isKeyName(std::string_view name);
/// The key name `name` most likely meant, or "" when none is close.
[[nodiscard]] std::string closestKeyName(std::string_view name);

/// True for an axis the touch-input layer always has: "Horizontal", "Vertical", "Mouse X", "Mouse Y",
/// "Mouse ScrollWheel". Axis names are case-sensitive.
[[nodiscard]] bool isStandardAxis(std::string_view name);
/// The standard axis `name` most likely meant ("vertical" -> "Vertical"), or "".
[[nodiscard]] std::string closestStandardAxis(std::string_view name);
/// The standard axes, for messages: "Horizontal, Vertical, ...".
[[nodiscard]] std::string standardAxisList();

} // namespace lp
