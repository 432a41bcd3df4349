/*
 * Checks script key and axis names against two fixed lists and offers the nearest entry for a
 * misspelled one. Key names are lowered before the lookup, while axis names are compared as
 * written. The lists are built on first use, and the check and the suggestion read the same one,
 * so a name added there reaches both.
 */
#include "platform/automation/ScriptNames.h"

#include "platform/data/SceneMessages.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace lp {
namespace {

// The names the window gives the keys a keyboard or a phone has (lower case, as Input stores them).
const std::vector<std::string>& keyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) n.push_back("f" + std::to_string(f));
    for (const char* k :
         {"space",    "return",     "escape",      "backspace", "tab",        "delete",      "insert",
          "home",     "end",        "pageup",      "pagedown",  "up",         "down",        "left",
          "right",    "left shift", "right shift", "left ctrl", "right ctrl", "left alt",    "right alt",
          "capslock", "-",          "=",           "[",         "]",          ";",           "'",
          ",",        ".",          "/",           "\\",        "`",          "keypad enter"})
      n.emplace_back(k);
    // Adds "keypad 0" to "keypad 9", which are distinct from the plain digits added above.
    for (char c = '0'; c <= '9'; ++c) n.push_back(std::string("keypad ") + c);
    return n;
  }();
  return names;
}

const std::vector<std::string>& standardAxes() {
  static const std::vector<std::string> names{"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                              "Mouse ScrollWheel"};
  return names;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

} // namespace

bool isKeyName(std::string_view name) {
  const std::vector<std::string>& names = keyNames();
  return std::find(names.begin(), names.end(), lower(name)) != names.end();
}

// Lowered first, so that capitals do not count as differences from the lower-case list.
std::string closestKeyName(std::string_view name) { return scenefile::closestName(lower(name), keyNames()); }

bool isStandardAxis(std::string_view name) {
  const std::vector<std::string>& names = standardAxes();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string closestStandardAxis(std::string_view name) {
  // The name goes in unchanged, since a wrong capital is one of the mistakes this must answer.
  return scenefile::closestName(name, standardAxes());
}

std::string standardAxisList() {
  std::string out;
  // The separator goes before each name but the first, which is when out is still empty.
  for (const std::string& a : standardAxes()) out += (out.empty() ? "" : ", ") + a;
  return out;
}

} // namespace lp
