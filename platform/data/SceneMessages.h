#pragma once
// Wording of scene-file errors (internal to the data module): how a value, a type, a near miss and a
// parse error read in a message such as
//   scenes/Menu.json: Canvas/Play: Button.interactable: expected bool, got string "yes"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace lp::scenefile {

/// Parses `text` (comments allowed); false with `problem` ("malformed JSON at line 3, column 14: ...").
bool parseJson(std::string_view text, nlohmann::json& out, std::string& problem);
/// A value as a message shows it: `string "yes"`, `number 2.5`, `bool true`, `array of 2 values`.
[[nodiscard]] std::string describeValue(const nlohmann::json& v);
/// `text` in double quotes, cut short when long.
[[nodiscard]] std::string inQuotes(std::string_view text);
/// A C++ type name without namespaces: "Ref<lp::Button>" -> "Ref<Button>".
[[nodiscard]] std::string displayTypeName(std::string_view name);
/// The candidate a typo most likely meant, or "" when none is close.
[[nodiscard]] std::string closestName(std::string_view word, const std::vector<std::string>& candidates);
/// ` (did you mean "x"?)` or ` (one of: a, b, c)`: the tail of an "unknown name" message.
[[nodiscard]] std::string suggestion(std::string_view word, const std::vector<std::string>& candidates,
                                     std::string_view listIntro = "one of");

} // namespace lp::scenefile
