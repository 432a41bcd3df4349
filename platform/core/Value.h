#pragma once
// The optional argument of an operation called by name: none, bool, int, float or string.

#include <string>
#include <type_traits>
#include <variant>

namespace lp {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

/// In the order of Value's alternatives, so a value's index is its kind.
enum class ArgKind { None, Bool, Int, Float, String };
static_assert(std::variant_size_v<Value> == 5 &&
              std::is_same_v<std::variant_alternative_t<4, Value>, std::string>);

/// Converts `v` to the kind an operation takes; false when it cannot (a string to an int, say).
bool convertValue(const Value& v, ArgKind kind, Value& out);

[[nodiscard]] const char* argKindName(ArgKind k);

} // namespace lp
