#pragma once
// The device's share sheet for a plain-text share (the game's store link). The window backend plugs in
// what it has (the clipboard on desktop); without it (headless runs, tests) the text is only logged.

#include <functional>
#include <string>
#include <string_view>

namespace lp {

/// Hands the text to the platform; returns whether it was shared.
using ShareHandler = std::function<bool(const std::string& text)>;

/// Plugs in the platform's share facility; an empty function goes back to logging only.
void setShareHandler(ShareHandler handler);

/// Shares `text`; empty text is refused. True when it was shared (or logged, with no handler).
bool shareText(std::string_view text);

} // namespace lp
