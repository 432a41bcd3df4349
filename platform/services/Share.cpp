/*
 * Passes text to one process-wide handler, after refusing empty text. With no handler the text is
 * logged and counts as shared; a handler returning false gives a warning and false.
 */
#include "platform/services/Share.h"

#include "platform/core/Log.h"

namespace lp {

namespace {
ShareHandler& handler() {
  static ShareHandler h;
  return h;
}
} // namespace

void setShareHandler(ShareHandler h) { handler() = std::move(h); }

bool shareText(std::string_view text) {
  const std::string t(text);
  if (t.empty()) {
    logWarning("share refused: there is no text to share");
    return false;
  }
  if (!handler()) {
    log("share: " + t);
    return true;
  }
  if (handler()(t)) return true;
  logWarning("share failed: the platform could not share \"" + t + "\"");
  return false;
}

} // namespace lp
