#pragma once
// Timed rewards: a list of rewards handed out one per interval (a daily reward), cycling through the list.
// A claim raises onRewardClaimed with the index of the reward claimed; the game fetches the reward by that
// index and grants it. The component keeps the time of the last claim and the next index in the
// preferences store under `storeKey`, so the interval holds across runs.

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace lp {

struct TimedReward {
  std::string unit; ///< what is given ("Coins")
  int amount = 0;

  static void describe(RecordBuilder<TimedReward>& r);
};

class TimedRewards : public SceneBehaviour {
public:
  // ---- designer fields ----
  std::vector<TimedReward> rewards;
  float intervalHours = 24;
  std::string storeKey = "TimedRewards";
  ActionList onRewardClaimed; ///< carries the index (int) of the reward claimed

  static void describe(TypeBuilder<TimedRewards>& t);

  /// Seconds since the epoch; the wall clock unless a test puts its own clock here.
  std::function<double()> now;

  TimedRewards();

  /// True when the interval since the last claim has passed (or nothing was claimed yet).
  [[nodiscard]] bool canClaim() const;
  /// Seconds until the next claim is possible; 0 when it is possible now.
  [[nodiscard]] double secondsUntilClaim() const;
  /// The index the next claim hands out.
  [[nodiscard]] int nextIndex() const;
  /// Claims the next reward if it is due; false (and nothing raised) otherwise.
  bool claim();
  /// Bound to the claim button.
  void Claim() { claim(); }
  /// The reward at `index`, or nullptr.
  [[nodiscard]] const TimedReward* reward(int index) const;
};

} // namespace lp
