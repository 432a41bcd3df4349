#pragma once
// The platform log: plain strings. Every line goes to a file in the data folder and to an in-memory
// history that automation scripts and tests read. The console (stderr) shows warnings and errors; the
// game's own diagnostic lines, which are many and mostly placeholder words, only when asked (verbose).

#include <string>
#include <string_view>
#include <vector>

namespace lp {

enum class LogLevel { Debug, Warning, Error };

/// Writes one diagnostic line: to the file and the history, to the console only when verbose.
void log(std::string_view line);
/// Something the player or developer should know went wrong but play goes on (bad data, a missing font).
void logWarning(std::string_view line);
/// Something failed (a scene that cannot load, a save that cannot be written).
void logError(std::string_view line);
void log(LogLevel level, std::string_view line);

/// Writes a line only the first time `key` is seen; for designer errors that would repeat every frame,
/// which are warnings unless said otherwise.
void logOnce(std::string_view key, std::string_view line, LogLevel level = LogLevel::Warning);

class Log {
public:
  /// Silences stderr (the file and the history still receive lines).
  static void setQuiet(bool quiet);
  /// Shows the diagnostic (debug) lines on stderr too.
  static void setVerbose(bool verbose);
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
