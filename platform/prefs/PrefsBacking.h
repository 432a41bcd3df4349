#pragma once
// The storage under a PrefsStore: a file on desktop today, whatever a phone or a browser offers later.

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace lp {

/// One stored value; the alternative held is the type it was set with.
using PrefsValue = std::variant<int, float, std::string>;

/// All values by key. Ordered, so a saved file lists keys the same way every time.
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

/// How a save went.
struct PrefsSaveResult {
  /// What went wrong, in full, for the log; empty when the values reached storage.
  std::string problem;
  /// The same in a few words a player can read ("No space left on device").
  std::string reason;

  [[nodiscard]] bool ok() const { return problem.empty(); }
};

class PrefsBacking {
public:
  virtual ~PrefsBacking() = default;

  /// Reads the stored values. Problems are logged and whatever can be recovered is returned; never throws.
  [[nodiscard]] virtual PrefsValues load() = 0;
  /// Writes all values durably; says why not if they did not reach storage. Never throws.
  [[nodiscard]] virtual PrefsSaveResult save(const PrefsValues& values) = 0;
};

} // namespace lp
