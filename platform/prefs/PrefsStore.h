#pragma once
// The game's persistent key/value store of integers, floats and strings. Setting a value only changes
// memory and marks the store dirty. The frame loop saves a change at the end of its frame, then at most
// once every half second while values keep changing (a dragged slider changes one every frame); the
// moments that matter (a level ends, the game pauses, quits or loses the focus) save at once with flush.
// A save that fails is retried later and later, and once it keeps failing the player is told.

#include "platform/prefs/PrefsBacking.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lp {

class PrefsStore {
public:
  // Opening

  /// A store kept only in memory; flush just clears the dirty flag. For tests.
  [[nodiscard]] static PrefsStore inMemory();
  /// A store kept in the file at `path` (see PrefsFile), loaded now. A damaged file falls back to its last
  /// good copy, with a log line; if neither reads the store starts empty. The folder is made on first flush.
  [[nodiscard]] static PrefsStore openFile(std::string path);
  /// A store over any backing, loaded from it now. A null backing keeps values in memory only.
  explicit PrefsStore(std::unique_ptr<PrefsBacking> backing);

  /// The player's data folder: $LIFEPATH_DATA_DIR, else $XDG_DATA_HOME/lifepath, else
  /// $HOME/.local/share/lifepath, else the current folder. The program's --data-dir flag overrides it.
  [[nodiscard]] static std::string defaultDataDir();
  /// The store's file name inside the data folder.
  static constexpr std::string_view kFileName = "prefs.json";

  // Reading. A missing key, or one stored with another type, gives the default. Keys are case-sensitive.

  /// The integer at `key`, or `def`.
  [[nodiscard]] int getInt(std::string_view key, int def = 0) const;
  /// The float at `key`, or `def`. An integer is not converted: it gives `def` too.
  [[nodiscard]] float getFloat(std::string_view key, float def = 0.0f) const;
  /// The string at `key`, or `def`.
  [[nodiscard]] std::string getString(std::string_view key, std::string def = "") const;
  /// True if `key` holds a value of any type.
  [[nodiscard]] bool hasKey(std::string_view key) const;
  /// Every value, by key (a recorded session starts from a copy of them).
  [[nodiscard]] const PrefsValues& values() const { return values_; }

  // Writing: memory only until flush. Setting a key replaces its value and its type.

  /// Stores an integer at `key`.
  void setInt(std::string_view key, int value);
  /// Stores a float at `key`; it reads back bit for bit, NaN and infinities included.
  void setFloat(std::string_view key, float value);
  /// Stores a string at `key`; any UTF-8 text, newlines and quotes included.
  void setString(std::string_view key, std::string value);
  /// Removes `key`; a missing key is no change.
  void deleteKey(std::string_view key);
  /// Removes every key.
  void deleteAll();

  // Saving

  /// The shortest time between two saves while values keep changing, in seconds of the store's clock.
  static constexpr double kSaveInterval = 0.5;
  /// A failed save is retried after kSaveInterval, then after twice as long each time, up to this.
  static constexpr double kMaxRetryDelay = 30.0;
  /// Failed saves in a row after which the player is told.
  static constexpr int kFailuresBeforeNotice = 2;

  /// True if anything changed since the last successful save.
  [[nodiscard]] bool dirty() const { return dirty_; }
  /// Saves now if dirty: the call for the moments that matter. False (logged by the backing) if the values
  /// did not reach storage; the store then stays dirty and retries. Unsaved changes are lost when the store
  /// is destroyed.
  bool flush();
  /// Saves if dirty and the last save (or failed try) is far enough back; the frame loop's call. False
  /// while a change waits or the save failed.
  bool flushIfDue();
  /// Where the store reads the time for flushIfDue, in seconds; a steady clock unless set. The world sets
  /// its own unscaled time, so headless runs save at the same frames every time.
  void setClock(std::function<double()> clock);

  /// Why the last save failed, in a few words; empty once a save worked.
  [[nodiscard]] const std::string& saveProblem() const { return saveProblem_; }
  /// "Progress cannot be saved: <reason>" the first time saves have kept failing, then nothing until a save
  /// works and fails again. Whoever shows it to the player takes it.
  [[nodiscard]] std::optional<std::string> takePlayerNotice();

private:
  void put(std::string_view key, PrefsValue value);
  template <class T>
  [[nodiscard]] const T* find(std::string_view key) const;
  bool save();

  std::unique_ptr<PrefsBacking> backing_;
  PrefsValues values_;
  bool dirty_ = false;

  std::function<double()> clock_;
  // No save before this time, unless flush asks for one.
  double nextSaveAt_ = 0;
  int failuresInARow_ = 0;
  std::string saveProblem_;
  std::optional<std::string> notice_;
  bool noticeGiven_ = false;
};

} // namespace lp
