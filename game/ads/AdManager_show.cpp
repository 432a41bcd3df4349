// Showing placements and granting rewards.
#include "game/ads/AdManager.h"
#include "game/progress/PrefsKeys.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
const char* const kNotInitialized = "[AdManager] Ads service not initialized.";
} // namespace

void AdManager::showFullscreen(lp::AdsFormat format, const std::string& placement, bool named) {
  lp::AdsService& s = service();
  if (s.isLoaded(format)) {
    s.show(format, placement);
    return;
  }
  if (!named) {
    switch (format) {
    case lp::AdsFormat::Interstitial:
      lp::log("[AdManager] Interstitial not ready. Loading...");
      break;
    case lp::AdsFormat::Rewarded:
      lp::log("[AdManager] Rewarded ad not ready. Loading...");
      break;
    case lp::AdsFormat::AppOpen:
      lp::log("[AdManager] App Open not ready. Loading...");
      break;
    }
  }
  // Dropped, not queued: the player gets no advertisement and no reward this time.
  s.load(format);
}

void AdManager::Show_Interstitial() {
  if (!serviceInitialized) {
    lp::log(kNotInitialized);
    return;
  }
  showFullscreen(lp::AdsFormat::Interstitial, "", false);
}

void AdManager::Show_Interstitial(std::string placement) {
  if (serviceInitialized) showFullscreen(lp::AdsFormat::Interstitial, placement, true);
}

void AdManager::ShowRewardAd(std::string rewardT, int rewardValue) {
  if (!serviceInitialized) {
    lp::log(kNotInitialized);
    return;
  }
  showReward(std::move(rewardT), rewardValue, "", false);
}

void AdManager::ShowRewardAd(std::string rewardT, int rewardValue, std::string placement) {
  if (serviceInitialized) showReward(std::move(rewardT), rewardValue, placement, true);
}

void AdManager::showReward(std::string rewardT, int rewardValue, const std::string& placement, bool named) {
  lp::AdsService& s = service();
  if (!s.isLoaded(lp::AdsFormat::Rewarded)) {
    showFullscreen(lp::AdsFormat::Rewarded, placement, named);
    return;
  }
  // The pending reward is stored only for a video that is actually shown, so the reward granted is
  // always that of the last request that found one ready.
  RewardType = std::move(rewardT);
  rewardAmount = rewardValue;
  rewardEarned = false;
  m_rewardShowing = true;
  m_lateEarnAllowed = false;
  s.show(lp::AdsFormat::Rewarded, placement);
}

void AdManager::ShowRewardedInterstitial(std::string rewardT, int rewardValue) {
  ShowRewardAd(std::move(rewardT), rewardValue);
}

void AdManager::ShowAppOpenAd() {
  if (serviceInitialized) showFullscreen(lp::AdsFormat::AppOpen, "", false);
}

void AdManager::ShowAppOpenAd(std::string placement) {
  if (serviceInitialized) showFullscreen(lp::AdsFormat::AppOpen, placement, true);
}

// ---- the reward ------------------------------------------------------------------------------------------

// Services differ in whether "earned" comes before or after "closed". Either way only a video of ours that
// was watched to the end grants, and it grants once: a close without an earn leaves the reward waiting only
// for a late earn of that same video, which a video closed early never sends.
void AdManager::rewardEarnedEvent() {
  lp::log("[AdManager] Reward earned.");
  if (m_rewardShowing) {
    rewardEarned = true;
  } else if (m_lateEarnAllowed) {
    m_lateEarnAllowed = false;
    HandleRewardGrant();
  }
}

void AdManager::rewardClosedEvent() {
  lp::log("[AdManager] Rewarded ad closed.");
  const bool wasOurs = m_rewardShowing;
  m_rewardShowing = false;
  if (rewardEarned)
    HandleRewardGrant();
  else
    m_lateEarnAllowed = wasOurs;
  rewardEarned = false;
  service().load(lp::AdsFormat::Rewarded);
}

void AdManager::HandleRewardGrant() {
  if (RewardType.empty()) return;
  lp::PrefsStore& prefs = world().prefs();
  if (RewardType == "Coins") {
    if (rewardAmount > 0) {
      prefs.setInt(keys::kCoins, prefs.getInt(keys::kCoins) + rewardAmount);
      prefs.flush();
      if (RewardText) RewardText->text = "You have got " + std::to_string(rewardAmount) + " Coins";
      if (RewardPopup) RewardPopup->setActive(true);
    }
  } else if (RewardType == "LevelSkip") {
    prefs.setInt(keys::kOpenLevel, prefs.getInt(keys::kOpenLevel, 0) + 1);
    prefs.flush();
    world().loadScene("levelselecion");
  }
  RewardType.clear();
  rewardAmount = 0;
  m_lateEarnAllowed = false;
}

// ---- banner and the placements the service manages itself ------------------------------------------------

void AdManager::RequestBannerAd() {
  if (!serviceInitialized) {
    lp::log(kNotInitialized);
    return;
  }
  if (!bannerAdView) makeBanner(lp::AdsBannerPosition::BottomCenter);
  bannerAdView->load();
}

void AdManager::DestroyBannerAd() {
  if (!bannerAdView) return;
  bannerAdView->destroy();
  bannerAdView.reset();
  lp::log("[AdManager] Banner destroyed.");
}

void AdManager::DestroyInterstitialAd() { lp::log("[AdManager] Interstitial is managed by the service."); }

void AdManager::DestroyRewardedAd() { lp::log("[AdManager] Rewarded ad is managed by the service."); }

void AdManager::DestroyRewardedInterstitialAd() {
  lp::log("[AdManager] Rewarded interstitial is managed by the service.");
}

} // namespace game
