/*
 * Cuts one script line into arguments in a single left-to-right pass in which `i` only moves
 * forward. Each turn skips blanks, then stops at the end or a comment, or reads one quoted or bare
 * argument. Arguments gathered before an error stay in `out`.
 */
#include "platform/automation/ScriptTokens.h"

#include "platform/automation/Script.h"

namespace lp {

bool isScriptSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool tokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& out, std::string& error) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && isScriptSpace(line[i])) ++i;
    if (i == line.size()) return true;
    // An empty `out` marks the start of the line, so the caller must pass it in empty. `tap #id`
    // keeps `#id`, while `wait 2 # note` yields just `wait` and `2`.
    if (line[i] == '#' && (out.empty() || i + 1 == line.size() || isScriptSpace(line[i + 1]))) return true;
    ScriptToken t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
            error =
                "expected \\\" or \\\\ after a backslash but got " +
                (i == line.size() ? std::string("the end of the line") : quoteText(line.substr(i - 1, 2)));
            return false;
          }
          c = line[i++];
        }
        t.text += c;
      }
      if (!closed) {
        error = "expected a closing quote but the line ends first";
        return false;
      }
      if (i < line.size() && !isScriptSpace(line[i])) {
        error = "expected a space after the closing quote but got " + quoteText(line.substr(i, 1));
        return false;
      }
    } else {
      while (i < line.size() && !isScriptSpace(line[i])) {
        if (line[i] == '"') {
          error = "expected a space before the opening quote but got " + quoteText(t.text + '"');
          return false;
        }
        t.text += line[i++];
      }
    }
    // A pair of quotes with nothing between them still yields an argument, with empty text.
    out.push_back(std::move(t));
  }
}

// ---- argument readers: each fills `out` or sets `error` ----

} // namespace lp
