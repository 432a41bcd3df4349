/*
 * Checks a web address and passes it to the one process-wide opener. openAddress asks
 * addressProblem first, so the opener receives just those addresses for which it returned an empty
 * string. Refusals and failed openings are logged as warnings and return false.
 */
#include "platform/services/OpenAddress.h"

#include "platform/core/Log.h"

#include <cctype>

namespace lp {

namespace {

AddressOpener& opener() {
  static AddressOpener o;
  return o;
}

// Only `s` is lowered, so `prefix` must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Long enough for any store link, short enough that a corrupted setting is caught.
constexpr size_t kMaxLength = 2048;

} // namespace

void setAddressOpener(AddressOpener o) { opener() = std::move(o); }

std::string addressProblem(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (address.size() > kMaxLength)
    return "the address is longer than " + std::to_string(kMaxLength) + " characters";
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
      return "the address holds a space or a control character";
  size_t schemeEnd = 0;
  if (startsWithNoCase(address, "https://"))
    schemeEnd = 8;
  else if (startsWithNoCase(address, "http://"))
    schemeEnd = 7;
  else
    return "only http and https addresses are opened";
  std::string_view rest = address.substr(schemeEnd);
  // The host ends at the first "/", "?" or "#"; without one, find_first_of gives npos and substr
  // keeps the whole rest. Cutting here also means an "@" later in the path or query is not taken
  // for a user part.
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty()) return "the address names no host";
  // A user part ("https://store.example@elsewhere") disguises where the link really goes.
  if (host.find('@') != std::string_view::npos) return "the address hides its host behind a user name";
  return {};
}

bool openAddress(std::string_view address) {
  const std::string text(address);
  if (std::string problem = addressProblem(address); !problem.empty()) {
    logWarning("open address refused (" + problem + "): " + text);
    return false;
  }
  if (!opener()) {
    log("open address: " + text);
    return true;
  }
  if (opener()(text)) return true;
  logWarning("open address failed: the platform could not open " + text);
  return false;
}

} // namespace lp
