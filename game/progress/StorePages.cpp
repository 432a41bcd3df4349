/*
 * Turns the name of a build setting into a store address and opens that page. openStorePage,
 * AddressButton and RateUsThanks all ask storeAddress, so what the menu shows and what can be
 * opened follow one test: an empty address means no page.
 */
#include "game/progress/StorePages.h"

#include "game/level/DesignerError.h"
#include "platform/data/ContentSettings.h"
#include "platform/services/OpenAddress.h"

namespace game {

std::string storeAddress(std::string_view setting) { return lp::contentSetting(setting); }

bool openStorePage(const lp::SceneBehaviour& from, std::string_view setting) {
  const std::string address = storeAddress(setting);
  if (address.empty()) {
    designerError(from, "the build has no " + std::string(setting) + "; nothing to open");
    return false;
  }
  return lp::openAddress(address);
}

void AddressButton::describe(lp::TypeBuilder<AddressButton>& t) {
  t.field("address", &AddressButton::address);
}

void AddressButton::start() {
  // Tested once, at start; the object hides itself, not a separate target.
  if (storeAddress(address).empty()) object().setActive(false);
}

void RateUsThanks::describe(lp::TypeBuilder<RateUsThanks>& t) {
  t.field("ask", &RateUsThanks::ask)
      .field("thanks", &RateUsThanks::thanks)
      .field("closeAfter", &RateUsThanks::closeAfter);
}

void RateUsThanks::onEnable() {
  const bool canRate = !storeAddress(kRateUsAddress).empty();
  for (const auto& part : ask)
    if (part) part->setActive(canRate);
  // Both sides are set on each opening, in opposite senses, so neither keeps its state from an
  // earlier one.
  if (thanks) thanks->setActive(!canRate);
  if (!canRate) startRoutine(closeLater());
}

lp::TimedRoutine RateUsThanks::closeLater() {
  co_await lp::wait::seconds(closeAfter);
  object().setActive(false);
}

LP_REGISTER(AddressButton);
LP_REGISTER(RateUsThanks);

} // namespace game
