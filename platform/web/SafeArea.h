#pragma once
// The browser page's safe area: the CSS env(safe-area-inset-*) of the page, measured by the page's own
// probe element (web/index.html) and turned into the canvas's drawing pixels.

#include "platform/input/Input.h"

namespace lp {

/// The page's safe-area insets in the canvas's pixels now; none where the browser gives none.
[[nodiscard]] ScreenInsets browserSafeAreaInsets();

} // namespace lp
