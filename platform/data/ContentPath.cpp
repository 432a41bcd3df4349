/*
 * Walks the path part by part between slashes and stops at the first part that breaks a rule.
 */
#include "platform/data/ContentPath.h"

#include <cctype>

namespace lp {

bool isSafeContentPath(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty part means a leading, trailing or doubled slash: "/a", "a/" and "a//b" all fail
    // here.
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

} // namespace lp
