#pragma once
// The platform log: plain strings, no levels. Goes to stderr, to a file in the data folder and to an
// in-memory history that automation scripts and tests read.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

/// Writes one line to every sink.
void log(std::string_view line);

/// Writes a line only the first time `key` is seen; for designer errors that would repeat every frame.
void logOnce(std::string_view key, std::string_view line);

class Log {
public:
  /// Silences stderr (the file and the history still receive lines).
  static void setQuiet(bool quiet);
  /// Also appends every line to this file; an empty path closes it.
  static void setFile(const std::string& path);
  /// Number of lines written so far; a mark to read the history from.
  [[nodiscard]] static size_t mark();
  /// Lines written since `mark`.
  [[nodiscard]] static std::vector<std::string> since(size_t mark);
  /// True if a line written since `mark` contains `text`.
  [[nodiscard]] static bool containsSince(size_t mark, std::string_view text);
  /// How many lines written since `mark` contain `text` (a message logged once is counted once).
  [[nodiscard]] static size_t countSince(size_t mark, std::string_view text);
  /// Forgets the history and the once-keys (tests start clean).
  static void reset();
};

} // namespace lp
