#pragma once
// The local test advertising service. It fills placements by a setting instead of a network, shows
// full-screen placements as a "Test advertisement" overlay with a countdown and a close button, and
// reports every event a real service would, on the frame loop. A rewarded placement is earned only when
// its countdown ran out before it was closed.

#include "platform/core/Ref.h"
#include "platform/services/AdsService.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lp {

class SceneObject;
class TestAdBanner;

/// Whether a load fills: every time, never, or every other attempt (starting with a fill).
enum class AdsFill { Always, Never, Alternate };
/// How the test consent dialog is answered: at once either way, or only when answerConsent is called.
enum class AdsConsentAnswer { Accept, Decline, Wait };
/// The order in which a watched rewarded placement reports: earned as the countdown ends, or after closed.
enum class AdsRewardOrder { EarnedThenClosed, ClosedThenEarned };

struct TestAdSettings {
  AdsFill interstitialFill = AdsFill::Always;
  AdsFill rewardedFill = AdsFill::Always;
  AdsFill appOpenFill = AdsFill::Always;
  AdsFill bannerFill = AdsFill::Always;
  float loadSeconds = 0.5f; ///< real seconds from a load request to its result
  float adSeconds = 5.0f;   ///< the countdown of a shown placement, real seconds
  bool initFails = false;
  AdsConsentAnswer consent = AdsConsentAnswer::Decline;
  AdsRewardOrder rewardOrder = AdsRewardOrder::EarnedThenClosed;

  void setFill(AdsFill fill) { interstitialFill = rewardedFill = appOpenFill = bannerFill = fill; }
};

/// The privacy flags as the service last received them.
struct AdsPrivacyFlags {
  bool ageRestricted = false;
  bool hasUserConsent = false;
  bool doNotSell = false;
};

class TestAdService final : public AdsService {
public:
  explicit TestAdService(TestAdSettings settings = {});
  ~TestAdService() override;

  // ---- AdsService ----
  void setIsAgeRestrictedUser(bool restricted) override { m_privacy.ageRestricted = restricted; }
  void setHasUserConsent(bool consented) override { m_privacy.hasUserConsent = consented; }
  void setDoNotSell(bool optedOut) override { m_privacy.doNotSell = optedOut; }
  void initialize(const AdsConfig& config) override;
  void load(AdsFormat format) override;
  [[nodiscard]] bool isLoaded(AdsFormat format) const override { return slot(format).loaded; }
  void show(AdsFormat format, std::string_view placement = {}) override;
  std::shared_ptr<AdsBanner> createBanner(std::string_view size, AdsBannerPosition position) override;
  void tick(World& world) override;

  // ---- test controls ----
  [[nodiscard]] TestAdSettings& settings() { return m_settings; }
  [[nodiscard]] const AdsPrivacyFlags& privacy() const { return m_privacy; }
  [[nodiscard]] const AdsConfig& config() const { return m_config; }
  [[nodiscard]] bool initializeCalled() const { return m_initializeCalls > 0; }
  [[nodiscard]] int initializeCalls() const { return m_initializeCalls; }
  /// Answers a consent dialog left open by AdsConsentAnswer::Wait.
  void answerConsent(bool consented);
  [[nodiscard]] bool consentPending() const { return m_consentPending; }
  /// The placement on screen, if any.
  [[nodiscard]] bool showing() const { return m_showing.has_value(); }
  [[nodiscard]] std::optional<AdsFormat> showingFormat() const { return m_showing; }
  [[nodiscard]] std::string shownPlacement() const { return m_shownPlacement; }
  /// Real seconds left on the shown placement's countdown.
  [[nodiscard]] float secondsLeft() const { return m_secondsLeft; }
  /// Presses the overlay's close button.
  void closeShown();
  [[nodiscard]] int showCount(AdsFormat format) const { return slot(format).shows; }
  [[nodiscard]] int loadRequests(AdsFormat format) const { return slot(format).loadRequests; }
  /// The overlay on screen, or null.
  [[nodiscard]] SceneObject* overlay() const;
  [[nodiscard]] int liveBanners() const;

private:
  friend class TestAdBanner;

  struct Slot {
    bool loaded = false;
    bool loading = false;
    bool nextFills = true; // for AdsFill::Alternate
    int shows = 0;
    int loadRequests = 0;
  };
  struct Pending {
    double at;
    std::function<void()> fn;
  };

  [[nodiscard]] Slot& slot(AdsFormat f) { return m_slots[static_cast<size_t>(f)]; }
  [[nodiscard]] const Slot& slot(AdsFormat f) const { return m_slots[static_cast<size_t>(f)]; }
  [[nodiscard]] AdsFill fillOf(AdsFormat f) const;
  /// Decides one load attempt of a placement that fills by `fill`, stepping the alternation.
  static bool fills(AdsFill fill, bool& nextFills);
  /// Runs `fn` from the frame loop `delay` real seconds from now (0: next tick).
  void post(float delay, std::function<void()> fn);
  void finishCountdown();
  void openOverlay(World& world);
  void updateOverlay();
  void closeOverlay();

  TestAdSettings m_settings;
  AdsPrivacyFlags m_privacy;
  AdsConfig m_config;
  int m_initializeCalls = 0;
  bool m_consentPending = false;
  std::array<Slot, 3> m_slots;
  std::vector<Pending> m_pending;
  double m_now = 0;
  World* m_world = nullptr;

  std::optional<AdsFormat> m_showing;
  std::string m_shownPlacement;
  float m_secondsLeft = 0;
  bool m_watched = false;
  Ref<SceneObject> m_overlay;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0); // the overlay's button checks it before calling in

  std::vector<std::weak_ptr<TestAdBanner>> m_banners;
};

/// Installs a test service with `settings` and returns it. The environment variable LIFEPATH_ADS_FILL
/// ("always", "never" or "alternate") overrides the fill of every placement, so scripts run against the
/// program can make placements not ready.
TestAdService& installTestAds(World& world, TestAdSettings settings = {});

} // namespace lp
