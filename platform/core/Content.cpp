/*
 * Resolves names against one process-wide root folder, then reads or stamps the files found there.
 * A name is judged by its text before the disk is touched. Failures come back as an empty
 * optional, and unreadableReason is asked separately for the words to show.
 */
#include "platform/core/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lp {

namespace {
std::string& root() {
  // Worked out once, on first use: a non-empty environment variable wins, then the compiled-in
  // folder, then "content" relative to the working directory. Later changes to the environment
  // have no effect.
  static std::string r = [] {
    if (const char* env = std::getenv("LIFEPATH_CONTENT_DIR"); env && *env) return std::string(env);
#ifdef LP_CONTENT_DIR
    return std::string(LP_CONTENT_DIR);
#else
    return std::string("content");
#endif
  }();
  return r;
}

// Compares whole parts between slashes, so "a/../b" is refused while "a..b/c" passes. A leading
// slash is refused as well.
bool climbsOut(std::string_view rel) {
  if (!rel.empty() && rel.front() == '/') return true;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    std::string_view part =
        rel.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}
} // namespace

const std::string& contentRoot() { return root(); }

void setContentRoot(std::string r) { root() = std::move(r); }

std::string contentPath(std::string_view relative) { return root() + "/" + std::string(relative); }

std::optional<std::string> readContent(std::string_view relative) {
  if (climbsOut(relative)) return std::nullopt;
  std::error_code ec;
  // With the error_code overload, a missing file or failed lookup gives false instead of throwing.
  if (!std::filesystem::is_regular_file(contentPath(relative), ec)) return std::nullopt;
  std::ifstream in(contentPath(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<ContentStamp> contentStamp(std::string_view relative) {
  if (climbsOut(relative)) return std::nullopt;
  std::error_code ec;
  const std::string path = contentPath(relative);
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto modified = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  // The ticks count from the file clock's own epoch, so they suit comparison with another stamp,
  // not display as a date.
  return ContentStamp{static_cast<int64_t>(modified.time_since_epoch().count()), size};
}

std::string unreadableReason(std::string_view relative) {
  std::error_code ec;
  if (!climbsOut(relative) && std::filesystem::is_directory(contentPath(relative), ec))
    return "is a folder, not a file";
  return "cannot read the file";
}

} // namespace lp
