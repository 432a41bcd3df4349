#pragma once
// Splitting one script line into its arguments.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct ScriptToken {
  std::string text;
  bool quoted = false; ///< written in quotes: never a command name or an operator
};

/// Spaces and tabs between arguments (and the carriage return of a Windows line end).
[[nodiscard]] bool isScriptSpace(char c);

/// Splits `line` into `out`. A quoted argument keeps its spaces; `\"` and `\\` are its only escapes. A `#` at
/// the start of the line, or standing alone, starts a comment; `#id` is an argument. False with `error`
/// ("expected ... but ...") for a broken quote.
bool tokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& out, std::string& error);

} // namespace lp
