#pragma once
// The game's persistent key/value store of integers, floats and strings. Setting a value only changes
// memory and marks the store dirty; the frame loop flushes at the end of any frame that changed it and at
// exit, so writes stay cheap and a crash loses at most the current frame.

#include "platform/prefs/PrefsBacking.h"

#include <memory>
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

  /// True if anything changed since the last successful flush.
  [[nodiscard]] bool dirty() const { return dirty_; }
  /// Writes the values if dirty. False (logged by the backing) if they did not reach storage; the store then
  /// stays dirty and the next flush retries. Unflushed changes are lost when the store is destroyed.
  bool flush();

private:
  void put(std::string_view key, PrefsValue value);
  template <class T>
  [[nodiscard]] const T* find(std::string_view key) const;

  std::unique_ptr<PrefsBacking> backing_;
  PrefsValues values_;
  bool dirty_ = false;
};

} // namespace lp
