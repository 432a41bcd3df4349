#include "platform/data/SceneMessages.h"

#include <algorithm>
#include <cctype>

namespace lp::scenefile {

namespace {

constexpr size_t kQuoteLimit = 40;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Edits between two names, a swap of neighbours counting as one ("Opne" is one slip from "Open"). Gives up
// with `limit + 1` as soon as the names are further apart than `limit`, so a long word costs little.
size_t editDistance(std::string_view a, std::string_view b, size_t limit) {
  size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  auto same = [&](size_t i, size_t j) {
    return std::tolower(static_cast<unsigned char>(a[i])) == std::tolower(static_cast<unsigned char>(b[j]));
  };
  // Three rows: the one before the last is needed for the swap.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same(i - 1, j - 1) ? 0 : 1)});
      if (i > 1 && j > 1 && same(i - 1, j - 2) && same(i - 2, j - 1))
        row[j] = std::min(row[j], before[j - 2] + 1);
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

// " at line 3, column 14" for the character at 1-based `byte` of `text`.
std::string position(std::string_view text, size_t byte) {
  if (byte == 0) return {};
  size_t at = std::min(byte - 1, text.size());
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
  size_t column = lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart;
  return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its exception label and its own (differently counted) position.
std::string reason(std::string_view what) {
  if (size_t label = what.find("] "); label != std::string_view::npos) what.remove_prefix(label + 2);
  if (what.starts_with("parse error"))
    if (size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
  return std::string(what);
}

} // namespace

bool parseJson(std::string_view text, nlohmann::json& out, std::string& problem) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    problem = "malformed JSON" + position(text, e.byte) + ": " + reason(e.what());
  } catch (const nlohmann::json::exception& e) {
    problem = "malformed JSON: " + reason(e.what());
  }
  return false;
}

std::string inQuotes(std::string_view text) {
  std::string out = "\"";
  if (text.size() > kQuoteLimit) {
    out.append(text.substr(0, kQuoteLimit));
    out += "...";
  } else {
    out.append(text);
  }
  return out + "\"";
}

std::string describeValue(const nlohmann::json& v) {
  switch (v.type()) {
  case nlohmann::json::value_t::null:
    return "null";
  case nlohmann::json::value_t::boolean:
    return v.get<bool>() ? "bool true" : "bool false";
  case nlohmann::json::value_t::string:
    return "string " + inQuotes(v.get_ref<const std::string&>());
  case nlohmann::json::value_t::array:
    if (v.empty()) return "empty array";
    return "array of " + std::to_string(v.size()) + (v.size() == 1 ? " value" : " values");
  case nlohmann::json::value_t::object:
    return "object";
  default:
    return "number " + v.dump();
  }
}

std::string displayTypeName(std::string_view name) {
  std::string s(name);
  for (std::string_view anon : {"(anonymous namespace)::", "{anonymous}::"})
    for (size_t at; (at = s.find(anon)) != std::string::npos;) s.erase(at, anon.size());
  // Drop every `qualifier::` by walking back from each "::" to the start of its name.
  for (size_t at; (at = s.find("::")) != std::string::npos;) {
    size_t start = at;
    while (start > 0 && isNameChar(s[start - 1])) --start;
    s.erase(start, at + 2 - start);
  }
  return s;
}

std::string closestName(std::string_view word, const std::vector<std::string>& candidates) {
  // Short words allow one slip, longer ones two: enough for a typo, not for a different word.
  size_t allowed = word.size() >= 6 ? 2 : 1;
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& c : candidates) {
    size_t d = editDistance(word, c, allowed);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

std::string suggestion(std::string_view word, const std::vector<std::string>& candidates,
                       std::string_view listIntro) {
  std::string close = closestName(word, candidates);
  if (!close.empty()) return " (did you mean " + inQuotes(close) + "?)";
  if (candidates.empty()) return "";
  std::string out = " (" + std::string(listIntro) + ": ";
  for (size_t i = 0; i < candidates.size(); ++i) out += (i ? ", " : "") + candidates[i];
  return out + ")";
}

} // namespace lp::scenefile
