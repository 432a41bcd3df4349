// Start-up, privacy and the placement events.
#include "game/ads/AdManager.h"

#include "game/level/DesignerError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

// Show_Interstitial and ShowAppOpenAd are each registered twice under one name, without an
// argument and with a placement; the casts tell the compiler which overload is meant.
void AdManager::describe(lp::TypeBuilder<AdManager>& t) {
  t.field("COPPA", &AdManager::COPPA)
      .field("GDPR", &AdManager::GDPR)
      .field("CCPA", &AdManager::CCPA)
      .field("EnableUMP", &AdManager::EnableUMP)
      .field("EnableATTAuthorization", &AdManager::EnableATTAuthorization)
      .field("RewardPopup", &AdManager::RewardPopup)
      .field("RewardText", &AdManager::RewardText)
      .field("appKey", &AdManager::appKey)
      .field("bannerUnit", &AdManager::bannerUnit)
      .field("interstitialUnit", &AdManager::interstitialUnit)
      .field("rewardedUnit", &AdManager::rewardedUnit)
      .field("appOpenUnit", &AdManager::appOpenUnit)
      .op("Show_Interstitial", static_cast<void (AdManager::*)()>(&AdManager::Show_Interstitial))
      .op("Show_Interstitial", static_cast<void (AdManager::*)(std::string)>(&AdManager::Show_Interstitial))
      .op("ShowAppOpenAd", static_cast<void (AdManager::*)()>(&AdManager::ShowAppOpenAd))
      .op("ShowAppOpenAd", static_cast<void (AdManager::*)(std::string)>(&AdManager::ShowAppOpenAd))
      .op("RequestBannerAd", &AdManager::RequestBannerAd)
      .op("DestroyBannerAd", &AdManager::DestroyBannerAd)
      .op("DestroyInterstitialAd", &AdManager::DestroyInterstitialAd)
      .op("DestroyRewardedAd", &AdManager::DestroyRewardedAd)
      .op("DestroyRewardedInterstitialAd", &AdManager::DestroyRewardedInterstitialAd)
      .op("HandleRewardGrant", &AdManager::HandleRewardGrant);
}

// Callers must test the result for null before using it.
AdManager* AdManager::live(const lp::SceneBehaviour& caller) {
  if (AdManager* m = instance.get()) return m;
  designerError(caller,
                "no AdManager is running (the game did not start from a scene with one); no advertisement");
  return nullptr;
}

lp::AdsService& AdManager::service() const { return lp::adsService(world()); }

// Wraps fn so that it receives the live AdManager as its first argument, followed by the event's
// own arguments, and is skipped once the instance has gone. Handlers therefore need no captures of
// their own.
template <class... Args, class Fn>
void AdManager::listen(lp::AdsEvent<Args...>& event, Fn fn) {
  lp::Ref<AdManager> self(this);
  auto id = event.subscribe([self, fn](Args... args) {
    if (AdManager* m = self.get()) fn(*m, args...);
  });
  // The undo closure keeps a reference to the event, so the event has to outlive the call in
  // onDestroy that runs it.
  m_unsubscribe.push_back([&event, id] { event.unsubscribe(id); });
}

void AdManager::start() {
  // The first instance wins. A second one, as when a scene containing an AdManager is loaded
  // again, destroys its object before it has subscribed to anything or started the service.
  if (instance && instance.get() != this) {
    object().destroy();
    return;
  }
  instance = this;
  object().root().setPersistent(true);
  initializeService();
}

void AdManager::onDestroy() {
  // A duplicate turned away by start owns no subscriptions, so it must leave the running
  // instance's state alone.
  if (instance.get() != this) return;
  // Unsubscribing cannot fail in a way that matters here: a handler already gone is simply not found.
  lp::AdsService& s = service();
  // Zero means never subscribed. The two start-up subscriptions are kept by id, while those made
  // through listen are undone by the closures below.
  if (m_initSub) s.initialized.unsubscribe(m_initSub);
  if (m_consentSub) s.consentCompleted.unsubscribe(m_consentSub);
  for (auto& undo : m_unsubscribe) undo();
  m_unsubscribe.clear();
  if (bannerAdView) bannerAdView->destroy();
}

// ---- start-up
// ----------------------------------------------------------------------------------------------

void AdManager::initializeService() {
  if (serviceInitializationStarted) return;
  // Set before any other work, so a repeated call can neither subscribe twice nor initialize
  // twice. Nothing here clears it after a failure, so this instance makes one attempt.
  serviceInitializationStarted = true;

  lp::AdsConfig config;
  config.appKey = appKey;
  config.bannerUnit = bannerUnit;
  config.interstitialUnit = interstitialUnit;
  config.rewardedUnit = rewardedUnit;
  config.appOpenUnit = appOpenUnit;
  config.privacyDialog = false;
  config.consentDialog = EnableUMP;
  config.trackingPrompt = EnableATTAuthorization;
  config.colours.titleBackground = {1, 1, 1, 1};
  config.colours.titleText = {0, 0, 0, 1};
  config.colours.contentBackground = {1, 1, 1, 1};
  config.colours.contentText = {0, 0, 0, 1};
  // The fractions are 235/255 and 4/255, so the button is the yellow 255, 235, 4.
  config.colours.buttonBackground = {1.0f, 0.92156863f, 0.015686275f, 1};
  config.colours.buttonText = {1, 1, 1, 1};

  // Consent is never claimed before the player answered: while the consent dialog is to ask, the service
  // hears "no consent" until the answer comes in.
  if (EnableUMP) GDPR = false;
  lp::AdsService& s = service();
  // The three privacy answers are handed over before initialize, so the service has them when it
  // starts.
  s.setIsAgeRestrictedUser(COPPA);
  s.setHasUserConsent(GDPR);
  s.setDoNotSell(CCPA);
  auto flag = [](bool b) { return b ? "true" : "false"; };
  lp::log(std::string("[AdManager] COPPA: ") + flag(COPPA) + ", GDPR: " + flag(GDPR) +
          ", CCPA: " + flag(CCPA));

  lp::Ref<AdManager> self(this);
  // Both subscriptions come before initialize, so a result reported during that call is not
  // missed.
  m_consentSub = s.consentCompleted.subscribe([self](const lp::AdsConsentResult& r) {
    if (AdManager* m = self.get()) m->onConsent(r);
  });
  m_initSub = s.initialized.subscribe([self](const lp::AdsInitResult& r) {
    if (AdManager* m = self.get()) m->onInitialized(r);
  });
  s.initialize(config);
}

void AdManager::onConsent(const lp::AdsConsentResult& result) {
  // A failed consent flow leaves GDPR as initializeService set it: false when the dialog was to
  // ask, otherwise the scene's value.
  if (!result.success) {
    lp::log("[AdManager] Consent error " + std::to_string(result.error.code) + ": " + result.error.message);
    return;
  }
  lp::log("[AdManager] Consent flow completed.");
  GDPR = result.consented;
  // Replaces the answer given at start-up, so the service and the GDPR field stay in step.
  service().setHasUserConsent(GDPR);
}

void AdManager::onInitialized(const lp::AdsInitResult& result) {
  if (!result.success) {
    lp::log("[AdManager] Initialization failed: " +
            (result.error.message.empty() ? std::string("Unknown error") : result.error.message));
    return;
  }
  lp::log("[AdManager] Initialized: " + result.configuration);
  // Set only on success. The Show_ requests and RequestBannerAd test it, so until then they
  // request nothing from the service.
  serviceInitialized = true;
  // Has to come before load, because bannerAdView is null until makeBanner fills it. This first
  // banner sits at the top; one made again by RequestBannerAd after DestroyBannerAd sits at the
  // bottom.
  makeBanner(lp::AdsBannerPosition::TopCenter);
  bannerAdView->load();
  // Done before the three loads, so that even their first results reach the handlers.
  subscribePlacements();
  service().load(lp::AdsFormat::Interstitial);
  service().load(lp::AdsFormat::Rewarded);
  service().load(lp::AdsFormat::AppOpen);
}

// Creates the banner and attaches handlers that only log; it does not load anything, so each
// caller calls load itself.
void AdManager::makeBanner(lp::AdsBannerPosition position) {
  bannerAdView = service().createBanner("Banner", position);
  // The banner belongs to this instance, so its handlers go with it; they still check the instance lives.
  lp::Ref<AdManager> self(this);
  auto alive = [self] { return self.get() != nullptr; };
  bannerAdView->loaded.subscribe([alive] {
    if (alive()) lp::log("[AdManager] Banner loaded.");
  });
  bannerAdView->failedToLoad.subscribe([alive](const lp::AdsError& e) {
    if (alive()) lp::log("[AdManager] Banner failed to load: " + e.message);
  });
  bannerAdView->opened.subscribe([alive] {
    if (alive()) lp::log("[AdManager] Banner opened.");
  });
  bannerAdView->failedToOpen.subscribe([alive](const lp::AdsError& e) {
    if (alive()) lp::log("[AdManager] Error: banner failed to open: " + e.message);
  });
  bannerAdView->closed.subscribe([alive] {
    if (alive()) lp::log("[AdManager] Banner closed.");
  });
}

// Each format has its own rule for loading again. An interstitial reloads after a failed load and
// after closing, a rewarded video likewise, though its reload after closing happens in
// rewardClosedEvent. An app-open advertisement reloads after a failed opening and after closing.
// In the remaining cases the next show request finds nothing loaded and asks for a load.
void AdManager::subscribePlacements() {
  using lp::AdsError;
  using lp::AdsFormat;
  lp::AdsService& s = service();

  lp::AdsFullscreenEvents& inter = s.events(AdsFormat::Interstitial);
  listen(inter.loaded, [](AdManager&) { lp::log("[AdManager] Interstitial loaded."); });
  listen(inter.loadFailed, [](AdManager& m, const AdsError& e) {
    lp::log("[AdManager] Interstitial failed to load: " + e.message);
    m.service().load(AdsFormat::Interstitial);
  });
  listen(inter.opening, [](AdManager&) { lp::log("[AdManager] Interstitial opening."); });
  listen(inter.opened, [](AdManager&) { lp::log("[AdManager] Interstitial opened."); });
  listen(inter.openFailed, [](AdManager&, const AdsError& e) {
    lp::log("[AdManager] Error: interstitial failed to open: " + e.message);
  });
  listen(inter.closed, [](AdManager& m) {
    lp::log("[AdManager] Interstitial closed.");
    m.service().load(AdsFormat::Interstitial);
  });

  lp::AdsFullscreenEvents& rewarded = s.events(AdsFormat::Rewarded);
  listen(rewarded.loaded, [](AdManager&) { lp::log("[AdManager] Rewarded ad loaded."); });
  listen(rewarded.loadFailed, [](AdManager& m, const AdsError& e) {
    lp::log("[AdManager] Rewarded ad failed to load: " + e.message);
    m.service().load(AdsFormat::Rewarded);
  });
  listen(rewarded.opening, [](AdManager&) { lp::log("[AdManager] Rewarded ad opening."); });
  listen(rewarded.opened, [](AdManager&) { lp::log("[AdManager] Rewarded ad opened."); });
  listen(rewarded.openFailed, [](AdManager& m, const AdsError& e) {
    lp::log("[AdManager] Error: rewarded ad failed to open: " + e.message);
    // The video never appeared, so it must not count as showing: if a close is still reported,
    // rewardClosedEvent then finds the flag false and allows no late earn.
    m.m_rewardShowing = false;
  });
  // These two work as a pair. If the earn comes first it is only noted, and the grant waits for
  // the close; if the close comes first, the earn itself grants. For a request of 100 coins,
  // either order adds 100 once.
  listen(rewarded.closed, [](AdManager& m) { m.rewardClosedEvent(); });
  listen(rewarded.earned, [](AdManager& m) { m.rewardEarnedEvent(); });

  lp::AdsFullscreenEvents& appOpen = s.events(AdsFormat::AppOpen);
  listen(appOpen.loaded, [](AdManager&) { lp::log("[AdManager] App Open loaded."); });
  // Only logged; showFullscreen asks for a new load when ShowAppOpenAd next finds none ready.
  listen(appOpen.loadFailed,
         [](AdManager&, const AdsError& e) { lp::log("[AdManager] App Open failed to load: " + e.message); });
  listen(appOpen.opening, [](AdManager&) { lp::log("[AdManager] App Open opening."); });
  listen(appOpen.opened, [](AdManager&) { lp::log("[AdManager] App Open opened."); });
  listen(appOpen.openFailed, [](AdManager& m, const AdsError& e) {
    lp::log("[AdManager] Error: App Open failed to open: " + e.message);
    m.service().load(AdsFormat::AppOpen);
  });
  listen(appOpen.closed, [](AdManager& m) {
    lp::log("[AdManager] App Open closed.");
    m.service().load(AdsFormat::AppOpen);
  });
}

LP_REGISTER(AdManager);

} // namespace game
