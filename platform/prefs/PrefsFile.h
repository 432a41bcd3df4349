#pragma once
// Preferences kept in one file. Every save replaces the file atomically, and the copy it replaces is kept
// as `<path>.bak`, so neither a crash mid-save nor a damaged file loses the last good values.

#include "platform/prefs/PrefsBacking.h"

#include <string>

namespace lp {

class PrefsFile final : public PrefsBacking {
public:
  /// Backs a store with the file at `path`; nothing is read or written until load or save.
  explicit PrefsFile(std::string path);

  /// The file's values; if it is missing or damaged, the backup's (logged); if neither reads, none.
  [[nodiscard]] PrefsValues load() override;
  /// Writes `<path>.tmp`, syncs it, moves the current file to `<path>.bak` and renames the new one into
  /// place.
  [[nodiscard]] bool save(const PrefsValues& values) override;

  /// The main file's path.
  [[nodiscard]] const std::string& path() const { return path_; }
  /// The last good copy beside it.
  [[nodiscard]] std::string backupPath() const { return path_ + ".bak"; }
  /// Where a save is written before it replaces the main file.
  [[nodiscard]] std::string tempPath() const { return path_ + ".tmp"; }

private:
  // Empty on success, else what went wrong, for the log.
  [[nodiscard]] std::string writeAtomically(const std::string& text);

  std::string path_;
  // The main file is known to hold good values, so it may become the backup. False after a damaged load,
  // so a save never pushes the last good copy out in favour of a broken one.
  bool mainGood_ = false;
  // The problem of the last failed save; a save that keeps failing the same way logs only once.
  std::string lastSaveProblem_;
};

} // namespace lp
