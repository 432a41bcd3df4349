#pragma once
// The optional argument of an operation called by name: none, bool, int, float or string.

#include <string>
#include <variant>

namespace lp {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

/// Converts `v` to the kind an operation takes; false when it cannot (a string to an int, say).
bool convertValue(const Value& v, ArgKind kind, Value& out);

[[nodiscard]] const char* argKindName(ArgKind k);

} // namespace lp
