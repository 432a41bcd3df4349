/*
 * Plays the part of an advertising service without any network: settings decide whether loads
 * fill, how consent is answered and when a reward comes. Calls change the state at once but report
 * through post, which queues a function with a due time; tick advances the clock and the
 * countdown, then runs what is due. A full-screen placement goes from load to show, counts down
 * under the overlay, and ends in closeShown. AdsHost keeps the installed service in the world and
 * ticks it at the start of each frame.
 */
#include "platform/services/AdsTestService.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace lp {

namespace {

const char* formatName(AdsFormat f) {
  switch (f) {
  case AdsFormat::Interstitial:
    return "interstitial";
  case AdsFormat::Rewarded:
    return "rewarded";
  case AdsFormat::AppOpen:
    return "app-open";
  }
  return "?";
}

const AdsError kNoFill{204, "No fill"};
const AdsError kNotLoaded{1, "Not loaded"};
const AdsError kAlreadyShowing{2, "Another advertisement is on screen"};

} // namespace

/// A banner of the test service: a strip at the top or bottom of the screen while loaded.
class TestAdBanner final : public AdsBanner {
public:
  TestAdBanner(TestAdService& service, AdsBannerPosition position)
      : m_service(&service), m_position(position) {}

  void load() override {
    if (!m_service || m_loading) return;
    m_loading = true;
    m_service->post(m_service->m_settings.loadSeconds, [this, self = weak()] {
      // The weak pointer is tested first because `this` may already be destroyed. It is weak so
      // that a waiting load does not keep alive a banner the game has dropped. A null m_service
      // means destroy() came in between, and then no event is sent.
      if (self.expired() || !m_service) return;
      m_loading = false;
      if (TestAdService::fills(m_service->m_settings.bannerFill, m_nextFills)) {
        m_shown = true;
        loaded.emit();
      } else {
        failedToLoad.emit(kNoFill);
      }
    });
  }
  // The null service is what marks a banner as destroyed: alive() reads it, load() returns at
  // once, and a load still waiting ends silently.
  void destroy() override {
    m_service = nullptr;
    m_shown = false;
  }
  [[nodiscard]] bool isShown() const override { return m_shown; }
  [[nodiscard]] bool alive() const { return m_service != nullptr; }
  [[nodiscard]] AdsBannerPosition position() const { return m_position; }

  // Set by createBanner once the shared pointer exists. Left empty, it would count as expired and
  // no load would ever finish.
  std::weak_ptr<TestAdBanner> self;

private:
  [[nodiscard]] std::weak_ptr<TestAdBanner> weak() const { return self; }

  TestAdService* m_service;
  AdsBannerPosition m_position;
  bool m_loading = false;
  bool m_shown = false;
  // Kept per banner, so with alternating fill each banner's first load succeeds and its second
  // fails, whatever the others do.
  bool m_nextFills = true;
};

TestAdService::TestAdService(TestAdSettings settings) : m_settings(settings) {}

// The game may hold banners longer than the service lives, so each is cut off from it here. The
// overlay survives scene changes and has to be taken down explicitly.
TestAdService::~TestAdService() {
  for (auto& w : m_banners)
    if (auto b = w.lock()) b->destroy();
  closeOverlay();
}

// Due times count from the last tick's clock: posted at 10 with a delay of 2, a function runs in
// the first tick at 12 or later. A negative delay counts as 0.
void TestAdService::post(float delay, std::function<void()> fn) {
  m_pending.push_back({m_now + std::max(0.0f, delay), std::move(fn)});
}

// `nextFills` belongs to the caller and is flipped only by Alternate: starting from true, the
// answers run true, false, true.
bool TestAdService::fills(AdsFill fill, bool& nextFills) {
  switch (fill) {
  case AdsFill::Always:
    return true;
  case AdsFill::Never:
    return false;
  case AdsFill::Alternate: {
    bool f = nextFills;
    nextFills = !nextFills;
    return f;
  }
  }
  return false;
}

AdsFill TestAdService::fillOf(AdsFormat f) const {
  switch (f) {
  case AdsFormat::Interstitial:
    return m_settings.interstitialFill;
  case AdsFormat::Rewarded:
    return m_settings.rewardedFill;
  case AdsFormat::AppOpen:
    return m_settings.appOpenFill;
  }
  return AdsFill::Never;
}

void TestAdService::initialize(const AdsConfig& config) {
  ++m_initializeCalls;
  m_config = config;
  // Runs after the caller's config may be gone, so it reads the copy in m_config. A failed start
  // reports only `initialized`. Otherwise an automatic consent answer comes before `initialized`,
  // while with Wait it comes later, through answerConsent.
  post(0, [this] {
    if (m_settings.initFails) {
      initialized.emit(AdsInitResult{false, "", AdsError{-1, "The test service is set to fail"}});
      return;
    }
    if (m_config.consentDialog) {
      if (m_settings.consent == AdsConsentAnswer::Wait)
        m_consentPending = true;
      else
        consentCompleted.emit(AdsConsentResult{true, m_settings.consent == AdsConsentAnswer::Accept, {}});
    }
    initialized.emit(AdsInitResult{true, "test service, app key \"" + m_config.appKey + "\"", {}});
  });
}

void TestAdService::answerConsent(bool consented) {
  if (!m_consentPending) return;
  // Cleared before posting, so a second answer is ignored and the event goes out once.
  m_consentPending = false;
  post(0, [this, consented] { consentCompleted.emit(AdsConsentResult{true, consented, {}}); });
}

void TestAdService::load(AdsFormat format) {
  Slot& s = slot(format);
  ++s.loadRequests;
  // Counted above but otherwise ignored: a placement already loaded or on its way sends no second
  // event.
  if (s.loaded || s.loading) return;
  s.loading = true;
  post(m_settings.loadSeconds, [this, format] {
    Slot& sl = slot(format);
    // Cleared before the events go out, so a loadFailed handler can ask for another load straight
    // away.
    sl.loading = false;
    if (fills(fillOf(format), sl.nextFills)) {
      sl.loaded = true;
      events(format).loaded.emit();
    } else {
      events(format).loadFailed.emit(kNoFill);
    }
  });
}

void TestAdService::show(AdsFormat format, std::string_view placement) {
  Slot& s = slot(format);
  if (!s.loaded || m_showing) {
    // An unloaded placement reports "Not loaded" even while another is on screen. A loaded one
    // that is refused stays loaded and can be shown later.
    AdsError e = s.loaded ? kAlreadyShowing : kNotLoaded;
    post(0, [this, format, e] { events(format).openFailed.emit(e); });
    return;
  }
  // Showing uses up the load; the next show of this format needs a new one.
  s.loaded = false;
  ++s.shows;
  m_showing = format;
  m_shownPlacement = placement;
  m_secondsLeft = m_settings.adSeconds;
  m_watched = false;
  log(std::string("[TestAdService] showing ") + formatName(format) +
      (placement.empty() ? "" : " at " + std::string(placement)));
  // Before the first tick there is no world to build in; tick then opens the panel itself.
  if (m_world) openOverlay(*m_world);
  post(0, [this, format] {
    events(format).opening.emit();
    events(format).opened.emit();
  });
}

// Setting m_watched also stops the countdown in tick, so this runs once per showing. With
// EarnedThenClosed the reward is reported while the panel is still up.
void TestAdService::finishCountdown() {
  m_watched = true;
  if (m_showing == AdsFormat::Rewarded && m_settings.rewardOrder == AdsRewardOrder::EarnedThenClosed)
    post(0, [this] { events(AdsFormat::Rewarded).earned.emit(); });
}

void TestAdService::closeShown() {
  if (!m_showing) return;
  // Copied before the state is cleared, because the posted function runs later, when another
  // advertisement may be showing. For example, a five-second video closed after three seconds
  // carries watched = false and earns nothing.
  AdsFormat format = *m_showing;
  bool watched = m_watched;
  m_showing.reset();
  m_shownPlacement.clear();
  m_secondsLeft = 0;
  closeOverlay();
  post(0, [this, format, watched] {
    events(format).closed.emit();
    if (format == AdsFormat::Rewarded && watched &&
        m_settings.rewardOrder == AdsRewardOrder::ClosedThenEarned)
      events(format).earned.emit();
  });
}

std::shared_ptr<AdsBanner> TestAdService::createBanner(std::string_view size, AdsBannerPosition position) {
  (void)size; // the test service draws every size as the standard strip
  auto banner = std::make_shared<TestAdBanner>(*this, position);
  banner->self = banner;
  // The list holds weak pointers only, so banners the game has let go are dropped here rather than
  // piling up.
  std::erase_if(m_banners, [](const std::weak_ptr<TestAdBanner>& w) { return w.expired(); });
  m_banners.push_back(banner);
  return banner;
}

int TestAdService::liveBanners() const {
  int n = 0;
  for (auto& w : m_banners)
    if (auto b = w.lock(); b && b->alive()) ++n;
  return n;
}

void TestAdService::tick(World& world) {
  m_world = &world;
  m_now = world.time().unscaledTime;
  if (m_showing) {
    // The countdown runs on real time: levels that stop the clock still let an advertisement finish.
    if (!m_overlay) openOverlay(world);
    if (!m_watched) {
      m_secondsLeft = std::max(0.0f, m_secondsLeft - world.time().unscaledDeltaTime);
      if (m_secondsLeft <= 0) finishCountdown();
    }
    updateOverlay();
  }
  // Handlers may post more; those wait for the next tick.
  std::vector<Pending> due;
  // Moves what is due to the back and keeps the posting order in both parts: at time 10, due times
  // 9, 12, 10 become 12, then 9, 10. Due functions therefore run in the order they were posted,
  // not by due time.
  auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                     [this](const Pending& p) { return p.at > m_now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
  // Taken out of the queue before any of them runs, since a handler that posts adds to m_pending
  // and could move its storage under the loop.
  m_pending.erase(split, m_pending.end());
  for (Pending& p : due) p.fn();
}

// ---- installation ------------------------------------------------------------------------------------

namespace {

class AdsHost final : public WorldSystem {
public:
  void beginFrame(World& world) override {
    if (service) service->tick(world);
  }
  std::unique_ptr<AdsService> service;
};

} // namespace

// `service` must not be null, as the result is dereferenced. Replacing a service destroys the
// earlier one, so references to it must not be used afterwards.
AdsService& installAds(World& world, std::unique_ptr<AdsService> service) {
  AdsHost* host = world.system<AdsHost>();
  if (!host) host = &world.addSystem<AdsHost>();
  host->service = std::move(service);
  return *host->service;
}

AdsService& adsService(World& world) {
  if (AdsHost* host = world.system<AdsHost>(); host && host->service) return *host->service;
  return installTestAds(world);
}

TestAdService& installTestAds(World& world, TestAdSettings settings) {
  // The environment variable wins over the fill the caller passed in; unset or unrecognised, it
  // leaves the settings as they were.
  if (const char* env = std::getenv("LIFEPATH_ADS_FILL")) {
    std::string v = env;
    if (v == "always")
      settings.setFill(AdsFill::Always);
    else if (v == "never")
      settings.setFill(AdsFill::Never);
    else if (v == "alternate")
      settings.setFill(AdsFill::Alternate);
    else
      logWarning("LIFEPATH_ADS_FILL: \"" + v + "\" is not always, never or alternate; ignored");
  }
  auto service = std::make_unique<TestAdService>(settings);
  // Taken before the move, which hands over ownership but leaves the object where it is, so the
  // reference stays good until another service is installed.
  TestAdService& ref = *service;
  installAds(world, std::move(service));
  return ref;
}

} // namespace lp
