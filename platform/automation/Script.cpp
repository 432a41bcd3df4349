// The small shared pieces of the script language: names, quoting, paths and comparisons.
#include "platform/automation/Script.h"

#include <cmath>
#include <filesystem>
#include <iterator>

namespace lp {

using namespace script;

const char* commandName(const script::Command& c) {
  static const char* const names[] = {"wait",      "frames",    "tap",     "tap-text",   "drag", "drag-by",
                                      "hold-axis", "press",     "release", "key",        "type", "until",
                                      "expect",    "set-prefs", "seed",    "screenshot", "hold"};
  // The names are looked up by variant index, so they must stand in the order of Command's
  // alternatives. The assert catches a missing name but not two that are swapped.
  static_assert(std::size(names) == std::variant_size_v<Command>);
  return names[c.index()];
}

std::string quoteText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool isContainedPath(std::string_view path) {
  if (path.empty()) return false;
  std::string normal(path);
  for (char& c : normal)
    if (c == '\\') c = '/'; // a script written on Windows must not escape through the other separator
  std::filesystem::path p(normal);
  if (p.has_root_name() || p.has_root_directory()) return false;
  if (normal.size() > 1 && normal[1] == ':') return false; // "C:..." from a Windows drive
  // Compares whole parts, so "a..b" passes, while "a/../b" is refused even though it would end up
  // inside the folder.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

const char* compareOpName(CompareOp op) {
  switch (op) {
  case CompareOp::Less:
    return "<";
  case CompareOp::LessEqual:
    return "<=";
  case CompareOp::Equal:
    return "==";
  case CompareOp::GreaterEqual:
    return ">=";
  case CompareOp::Greater:
    return ">";
  }
  return "?";
}

bool compare(float lhs, CompareOp op, float rhs) {
  // The tolerance is absolute and applies to all five operators: 0.999995 against 1 counts as
  // equal, so Less is false and LessEqual true. A NaN on either side makes each comparison false.
  const bool equal = std::fabs(lhs - rhs) <= kCompareTolerance;
  switch (op) {
  case CompareOp::Less:
    return lhs < rhs && !equal;
  case CompareOp::LessEqual:
    return lhs < rhs || equal;
  case CompareOp::Equal:
    return equal;
  case CompareOp::GreaterEqual:
    return lhs > rhs || equal;
  case CompareOp::Greater:
    return lhs > rhs && !equal;
  }
  return false;
}

} // namespace lp
