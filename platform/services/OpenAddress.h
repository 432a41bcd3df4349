#pragma once
// Opening a web address in the device's browser (store pages behind the rate-us and more-games
// buttons). Addresses come from designer data; only http and https ones are opened. The window backend
// plugs in the real opener; without one (headless runs, tests) an accepted address is only logged.

#include <functional>
#include <string>
#include <string_view>

namespace lp {

/// Hands an accepted address to the platform; returns whether it was opened.
using AddressOpener = std::function<bool(const std::string& address)>;

/// Plugs in the platform's opener; an empty function goes back to logging only.
void setAddressOpener(AddressOpener opener);

/// Why `address` may not be opened, or "" when it may: it must be http or https with a host, and hold
/// no spaces or control characters.
[[nodiscard]] std::string addressProblem(std::string_view address);

/// Opens `address`, or logs why it is refused. True when it was opened (or logged, with no opener).
bool openAddress(std::string_view address);

} // namespace lp
