#pragma once
// The store pages behind the rate-us and more-games buttons. Their addresses are settings of the build
// (content/settings.json); while one is empty there is nothing to open, so the buttons that would open it
// are not shown and a rate-us popup that comes up anyway thanks the player and closes by itself.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The setting names of the two store pages.
inline constexpr std::string_view kRateUsAddress = "rateUsAddress";
inline constexpr std::string_view kMoreGamesAddress = "moreGamesAddress";

/// The address under `setting`, or "" when the build has none.
[[nodiscard]] std::string storeAddress(std::string_view setting);
/// Opens the page under `setting`; false (and logged) when the build has no address for it.
bool openStorePage(const lp::SceneBehaviour& from, std::string_view setting);

/// Hides its own object (a button) while the store address it opens is empty.
class AddressButton : public lp::SceneBehaviour {
public:
  std::string address{kRateUsAddress}; ///< the setting naming the page the button opens

  static void describe(lp::TypeBuilder<AddressButton>& t);

  void start() override;
};

/// On a rate-us popup: with no rate-us address, each time the popup opens it shows `thanks` in place of
/// `ask` and closes itself after `closeAfter` seconds.
class RateUsThanks : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> ask; ///< the question, the stars and the rate button
  lp::Ref<lp::SceneObject> thanks;           ///< the thank-you line
  float closeAfter = 2.5f;

  static void describe(lp::TypeBuilder<RateUsThanks>& t);

  void onEnable() override;

private:
  lp::TimedRoutine closeLater();
};

} // namespace game
