#include "platform/services/AdsTimedRewards.h"

#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <chrono>
#include <string>

namespace lp {

void TimedReward::describe(RecordBuilder<TimedReward>& r) {
  r.field("unit", &TimedReward::unit).field("amount", &TimedReward::amount);
}

void TimedRewards::describe(TypeBuilder<TimedRewards>& t) {
  t.field("rewards", &TimedRewards::rewards)
      .field("intervalHours", &TimedRewards::intervalHours)
      .field("storeKey", &TimedRewards::storeKey)
      .field("onRewardClaimed", &TimedRewards::onRewardClaimed)
      .op("Claim", &TimedRewards::Claim);
}

LP_REGISTER(TimedRewards);

TimedRewards::TimedRewards() {
  now = [] {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  };
}

// The last claim is kept as text: a float cannot hold seconds since the epoch to the second.
namespace {
double lastClaim(const PrefsStore& prefs, const std::string& key) {
  std::string s = prefs.getString(key + ".last");
  if (s.empty()) return -1;
  try {
    return std::stod(s);
  } catch (...) {
    return -1;
  }
}
} // namespace

double TimedRewards::secondsUntilClaim() const {
  const double last = lastClaim(world().prefs(), storeKey);
  if (last < 0) return 0;
  const double due = last + double(intervalHours) * 3600.0;
  const double t = now();
  // A clock set back before the last claim counts as due, so a player is never locked out for good.
  if (t < last) return 0;
  return due > t ? due - t : 0;
}

bool TimedRewards::canClaim() const { return !rewards.empty() && secondsUntilClaim() <= 0; }

int TimedRewards::nextIndex() const {
  if (rewards.empty()) return 0;
  int i = world().prefs().getInt(storeKey + ".next");
  return i >= 0 && i < int(rewards.size()) ? i : 0;
}

bool TimedRewards::claim() {
  if (!canClaim()) return false;
  PrefsStore& prefs = world().prefs();
  const int index = nextIndex();
  prefs.setString(storeKey + ".last", std::to_string(now()));
  prefs.setInt(storeKey + ".next", (index + 1) % int(rewards.size()));
  onRewardClaimed.invoke(Value(index));
  return true;
}

const TimedReward* TimedRewards::reward(int index) const {
  if (index < 0 || index >= int(rewards.size())) return nullptr;
  return &rewards[size_t(index)];
}

} // namespace lp
