#pragma once
// The settings panel's "Record my sessions" check box: when on, the game records every session played in
// its window, from the next start on, into the data folder's recordings/ (a bug report can then carry the
// exact session). A session cannot start recording half way: the recording needs the state it began in.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class Toggle;
}

namespace game {

/// Sits on the toggle it drives; off unless the saved game says on.
class RecordSessionsToggle : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<RecordSessionsToggle>& t);

  void start() override;
  /// Stores the toggle's state; bound to its value changes at start.
  void RecordSessionsChanged();
};

} // namespace game
