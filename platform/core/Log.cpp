/*
 * Sends each line to stderr, filtered by level and two switches, to an optional file, and to an
 * in-memory history that takes everything. One static state, built on first use and not locked,
 * holds it all. Marks count lines written since the last reset rather than positions in the
 * vector, so they survive trimming.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <unordered_set>

namespace lp {
namespace {

struct LogState {
  bool quiet = false;
  bool verbose = false;
  std::unique_ptr<std::ofstream> file;
  std::vector<std::string> history;
  size_t dropped = 0; // lines trimmed from the front of the history
  std::unordered_set<std::string> onceKeys;
};

LogState& state() {
  static LogState s;
  return s;
}

// The history only serves "was this written since the script began"; keep it bounded.
constexpr size_t kHistoryLimit = 200000;

} // namespace

void log(std::string_view line) { log(LogLevel::Debug, line); }
void logWarning(std::string_view line) { log(LogLevel::Warning, line); }
void logError(std::string_view line) { log(LogLevel::Error, line); }

void log(LogLevel level, std::string_view line) {
  LogState& s = state();
  // Quiet wins over verbose and hides errors too.
  if (!s.quiet && (level != LogLevel::Debug || s.verbose)) {
    std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cerr.put('\n');
  }
  if (s.file) {
    *s.file << line << '\n';
    // Flushing each line keeps the file complete up to the last message if the program dies.
    s.file->flush();
  }
  // Dropping half at once means the vector is shifted once per 100000 lines, not on every line
  // past the limit. Adding the same count to dropped leaves mark() unchanged.
  if (s.history.size() >= kHistoryLimit) {
    size_t half = kHistoryLimit / 2;
    s.history.erase(s.history.begin(), s.history.begin() + static_cast<long>(half));
    s.dropped += half;
  }
  s.history.emplace_back(line);
}

void logOnce(std::string_view key, std::string_view line, LogLevel level) {
  // The key alone decides: a repeat is dropped even if its text or level differs.
  if (state().onceKeys.emplace(key).second) log(level, line);
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }

void Log::setVerbose(bool verbose) { state().verbose = verbose; }

void Log::setFile(const std::string& path) {
  LogState& s = state();
  // The old file closes before the new path is tried, so a path that cannot be opened leaves no
  // log file.
  s.file.reset();
  if (path.empty()) return;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (*f) s.file = std::move(f);
}

size_t Log::mark() { return state().dropped + state().history.size(); }

std::vector<std::string> Log::since(size_t mark) {
  LogState& s = state();
  // Turns a mark into an index: with 100000 lines dropped, mark 100250 gives 250, and an older
  // mark such as 40 gives 0, the oldest line still held.
  size_t from = mark > s.dropped ? mark - s.dropped : 0;
  if (from >= s.history.size()) return {};
  return {s.history.begin() + static_cast<long>(from), s.history.end()};
}

bool Log::containsSince(size_t mark, std::string_view text) {
  LogState& s = state();
  size_t from = mark > s.dropped ? mark - s.dropped : 0;
  for (size_t i = from; i < s.history.size(); ++i)
    if (s.history[i].find(text) != std::string::npos) return true;
  return false;
}

size_t Log::countSince(size_t mark, std::string_view text) {
  LogState& s = state();
  size_t from = mark > s.dropped ? mark - s.dropped : 0;
  size_t n = 0;
  for (size_t i = from; i < s.history.size(); ++i) n += s.history[i].find(text) != std::string::npos;
  return n;
}

void Log::reset() {
  LogState& s = state();
  // Counting restarts at zero, so marks taken earlier no longer fit. The switches and the open
  // file stay as they are.
  s.history.clear();
  s.dropped = 0;
  s.onceKeys.clear();
}

} // namespace lp
