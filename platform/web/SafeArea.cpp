#include "platform/web/SafeArea.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, lp_safe_area, (float* out), {
  const probe = document.getElementById('safe-area');
  const canvas = Module.canvas;
  const f = HEAPF32, o = out >> 2;
  f[o] = f[o + 1] = f[o + 2] = f[o + 3] = 0;
  if (!probe || !canvas) return;
  const box = canvas.getBoundingClientRect();
  if (!(box.width > 0) || !(box.height > 0)) return;
  // CSS pixels to the canvas's own: the drawing buffer is the page's size times the pixel ratio.
  const sx = canvas.width / box.width, sy = canvas.height / box.height;
  const style = getComputedStyle(probe);
  f[o] = (parseFloat(style.paddingLeft) || 0) * sx;
  f[o + 1] = (parseFloat(style.paddingTop) || 0) * sy;
  f[o + 2] = (parseFloat(style.paddingRight) || 0) * sx;
  f[o + 3] = (parseFloat(style.paddingBottom) || 0) * sy;
});
// clang-format on

namespace lp {

ScreenInsets browserSafeAreaInsets() {
  float v[4];
  lp_safe_area(v);
  return {v[0], v[1], v[2], v[3]};
}

} // namespace lp
