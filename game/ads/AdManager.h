#pragma once
// The game's one gateway to the advertising service. It lives for the whole run, starts the service once
// with the player's privacy answers, keeps a banner, an interstitial, a rewarded video and an app-open
// advertisement loaded, shows them on request and grants the reward of a rewarded video watched to the
// end: coins, or one more unlocked level.

#include "platform/core/SceneBehaviour.h"
#include "platform/services/AdsService.h"

#include <memory>
#include <string>
#include <vector>

namespace lp {
class Text;
}

namespace game {

class AdManager : public lp::SceneBehaviour {
public:
  static inline lp::Ref<AdManager> instance;

  // ---- privacy ----
  bool COPPA = false;
  /// The player has consented. Stays false until the consent dialog answers; the answer is kept here.
  bool GDPR = false;
  bool CCPA = false;
  bool EnableUMP = true;
  bool EnableATTAuthorization = true;

  // ---- the pending reward ----
  int rewardAmount = 0;
  std::string RewardType;
  bool rewardEarned = false;

  // ---- designer data ----
  lp::Ref<lp::SceneObject> RewardPopup;
  lp::Ref<lp::Text> RewardText;
  // The service's keys are settings of the build, filled in the scene, never written in code.
  std::string appKey;
  std::string bannerUnit, interstitialUnit, rewardedUnit, appOpenUnit;

  // ---- run-time state ----
  bool serviceInitialized = false;
  bool serviceInitializationStarted = false;
  std::shared_ptr<lp::AdsBanner> bannerAdView;

  static void describe(lp::TypeBuilder<AdManager>& t);

  /// The live AdManager, or null (logged once for `caller`) when the game never passed a scene with one.
  static AdManager* live(const lp::SceneBehaviour& caller);

  void start() override;
  void onDestroy() override;

  // ---- requests ----
  void Show_Interstitial();
  void Show_Interstitial(std::string placement);
  void ShowRewardAd(std::string rewardT, int rewardValue);
  void ShowRewardAd(std::string rewardT, int rewardValue, std::string placement);
  void ShowRewardedInterstitial(std::string rewardT, int rewardValue);
  void ShowAppOpenAd();
  void ShowAppOpenAd(std::string placement);
  void RequestBannerAd();
  void DestroyBannerAd();
  void DestroyInterstitialAd();
  void DestroyRewardedAd();
  void DestroyRewardedInterstitialAd();

  /// Applies the pending reward and clears it.
  void HandleRewardGrant();

private:
  lp::AdsService& service() const;
  void initializeService();
  void onInitialized(const lp::AdsInitResult& result);
  void onConsent(const lp::AdsConsentResult& result);
  void subscribePlacements();
  void makeBanner(lp::AdsBannerPosition position);
  void showFullscreen(lp::AdsFormat format, const std::string& placement, bool named);
  void showReward(std::string rewardT, int rewardValue, const std::string& placement, bool named);
  void rewardEarnedEvent();
  void rewardClosedEvent();

  /// Subscribes `fn` to `event`, on this instance only while it lives.
  template <class... Args, class Fn>
  void listen(lp::AdsEvent<Args...>& event, Fn fn);

  lp::AdsEvent<const lp::AdsInitResult&>::Id m_initSub = 0;
  lp::AdsEvent<const lp::AdsConsentResult&>::Id m_consentSub = 0;
  std::vector<std::function<void()>> m_unsubscribe;
  bool m_rewardShowing = false;   ///< a rewarded video of ours is on screen
  bool m_lateEarnAllowed = false; ///< it closed unearned; the service may still report the earn
};

} // namespace game
