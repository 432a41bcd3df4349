#pragma once
// Preferences kept in one file, `prefs.json`, with up to four companions beside it:
//   `.tmp`      the next save while it is written; renamed over the main file in one step
//   `.bak`      the previous save, made by a hard link (or a copy) so the main file is never missing
//   `.damaged`  the newest damaged file, set aside before a save replaces it
//   `.bak.new`, `.damaged.new`  a copy on its way to one of those names
// A crash at any moment leaves a whole main file: the last finished save, or the one in progress when
// its `.tmp` is complete, verified and not older than the main file.

#include "platform/prefs/PrefsBacking.h"

#include <string>

namespace lp {

class PrefsFile final : public PrefsBacking {
public:
  /// Backs a store with the file at `path`; nothing is read or written until load or save.
  explicit PrefsFile(std::string path);

  /// The newest whole save: a finished `.tmp` left by a crash (moved into place), else the main file,
  /// else the backup. With none of them whole, the values that can still be read from the damaged one,
  /// each dropped value logged. Never throws.
  [[nodiscard]] PrefsValues load() override;
  /// Writes `.tmp` (opened fresh, never through a planted link), syncs it, keeps the current file as the
  /// backup (or as `.damaged` when it was damaged) and renames the new one into place.
  [[nodiscard]] PrefsSaveResult save(const PrefsValues& values) override;

  /// The main file's path.
  [[nodiscard]] const std::string& path() const { return m_path; }
  /// The last good copy beside it.
  [[nodiscard]] std::string backupPath() const { return m_path + ".bak"; }
  /// Where a save is written before it replaces the main file.
  [[nodiscard]] std::string tempPath() const { return m_path + ".tmp"; }
  /// Where a damaged file is kept before a save replaces it.
  [[nodiscard]] std::string damagedPath() const { return m_path + ".damaged"; }

private:
  [[nodiscard]] PrefsSaveResult writeAtomically(const std::string& text);
  // Sets a damaged file aside before anything replaces it. Empty on success.
  [[nodiscard]] PrefsSaveResult keepDamaged(const std::string& from);

  std::string m_path;
  // The main file holds a whole save, so it may become the backup.
  bool m_mainGood = false;
  // The main file (or, with no main file to speak for it, the backup) is damaged: it is kept as
  // `.damaged` before a save replaces it.
  bool m_mainDamaged = false;
  bool m_backupDamaged = false;
  // The problem of the last failed save or backup; one that keeps coming back is logged once.
  std::string m_lastSaveProblem;
  std::string m_lastBackupProblem;
};

} // namespace lp
