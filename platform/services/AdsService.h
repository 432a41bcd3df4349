#pragma once
// The advertising mediation interface the game talks to: privacy flags, initialisation with its completion
// and consent events, full-screen placements (interstitial, rewarded, app-open) and banners. A build plugs a
// real service in with installAds; until one is installed, adsService() hands out the local test service,
// which shows its placements as a full-screen "Test advertisement" overlay.
//
// Events are delivered on the main thread, from the frame loop, never from inside the call that caused
// them, so a handler may call back into the service.

#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lp {

class World;

/// Callbacks subscribed to one service event.
template <class... Args>
class AdsEvent {
public:
  using Id = uint32_t;

  Id subscribe(std::function<void(Args...)> fn) {
    m_subscribers.push_back({m_next, std::move(fn)});
    return m_next++;
  }
  /// False when `id` is not subscribed (already removed, or never was).
  bool unsubscribe(Id id) {
    return std::erase_if(m_subscribers, [id](const Subscriber& s) { return s.id == id; }) > 0;
  }
  /// Calls every subscriber; subscribing or unsubscribing while it runs takes effect next time.
  void emit(Args... args) const {
    std::vector<Subscriber> copy = m_subscribers;
    for (const Subscriber& s : copy) s.fn(args...);
  }
  [[nodiscard]] size_t subscriberCount() const { return m_subscribers.size(); }

private:
  struct Subscriber {
    Id id;
    std::function<void(Args...)> fn;
  };
  std::vector<Subscriber> m_subscribers;
  Id m_next = 1;
};

struct AdsError {
  int code = 0;
  std::string message;
};

/// The colours of the service's privacy dialog.
struct AdsDialogColours {
  Color titleBackground{1, 1, 1, 1};
  Color titleText{0, 0, 0, 1};
  Color contentBackground{1, 1, 1, 1};
  Color contentText{0, 0, 0, 1};
  Color buttonBackground{1, 1, 1, 1};
  Color buttonText{1, 1, 1, 1};
};

/// What the game hands to initialize: its keys (settings, never code) and which dialogs the service may
/// show.
struct AdsConfig {
  std::string appKey;
  std::string bannerUnit, interstitialUnit, rewardedUnit, appOpenUnit;
  bool privacyDialog = false; ///< the service's own privacy dialog
  bool consentDialog = true;  ///< the consent-management dialog
  bool trackingPrompt = true; ///< the system's tracking-authorisation prompt, where there is one
  AdsDialogColours colours;
};

struct AdsInitResult {
  bool success = false;
  std::string configuration; ///< what the service reports it is running with
  AdsError error;            ///< set when !success; an empty message means the service gave none
};

struct AdsConsentResult {
  bool success = false;
  bool consented = false; ///< the player's answer, when success
  AdsError error;
};

enum class AdsFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2 };

/// The events of one full-screen placement.
struct AdsFullscreenEvents {
  AdsEvent<> loaded;
  AdsEvent<const AdsError&> loadFailed;
  AdsEvent<> opening;
  AdsEvent<> opened;
  AdsEvent<const AdsError&> openFailed;
  AdsEvent<> closed;
  AdsEvent<> earned; ///< rewarded only: the video was watched to the end
};

enum class AdsBannerPosition { TopCenter, BottomCenter };

/// A banner made by the service; gone (and silent) once destroyed.
class AdsBanner {
public:
  virtual ~AdsBanner() = default;
  virtual void load() = 0;
  virtual void destroy() = 0;
  [[nodiscard]] virtual bool isShown() const = 0;

  AdsEvent<> loaded;
  AdsEvent<const AdsError&> failedToLoad;
  AdsEvent<> opened;
  AdsEvent<const AdsError&> failedToOpen;
  AdsEvent<> closed;
};

class AdsService {
public:
  virtual ~AdsService() = default;

  // ---- privacy: set before initialize, and again whenever the answer changes ----
  virtual void setIsAgeRestrictedUser(bool restricted) = 0;
  virtual void setHasUserConsent(bool consented) = 0;
  virtual void setDoNotSell(bool optedOut) = 0;

  // ---- start-up ----
  /// Starts the service; `initialized` (and, with the consent dialog, `consentCompleted`) report the end.
  virtual void initialize(const AdsConfig& config) = 0;
  AdsEvent<const AdsInitResult&> initialized;
  AdsEvent<const AdsConsentResult&> consentCompleted;

  // ---- full-screen placements ----
  virtual void load(AdsFormat format) = 0;
  [[nodiscard]] virtual bool isLoaded(AdsFormat format) const = 0;
  /// Shows a loaded placement; `placement` names the spot in the game for the service's reports.
  virtual void show(AdsFormat format, std::string_view placement = {}) = 0;
  [[nodiscard]] AdsFullscreenEvents& events(AdsFormat format) { return m_events[static_cast<int>(format)]; }

  // ---- banners ----
  /// A banner of `size` ("Banner" is the standard one) at `position`; not loaded yet.
  virtual std::shared_ptr<AdsBanner> createBanner(std::string_view size, AdsBannerPosition position) = 0;

  /// Called once per frame by the host, with the world it runs in.
  virtual void tick(World& world) = 0;

private:
  AdsFullscreenEvents m_events[3];
};

/// The world's advertising service; installs the local test service on first use if none was installed.
AdsService& adsService(World& world);
/// Installs `service` as the world's advertising service, replacing any earlier one.
AdsService& installAds(World& world, std::unique_ptr<AdsService> service);

} // namespace lp
