#pragma once
// The geometry of UI images, apart from GL: points of a widget's unit square on its screen quad, the
// triangles of a radial fill, and the frame pixels a mask's cut keeps.

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <vector>

namespace lp {

/// A point of a widget's unit square (x right, y down, as texture coordinates run) on its screen quad.
[[nodiscard]] Vec2 onQuad(const Quad& q, Vec2 unit);

/// The triangles, in the unit square, that cover `amount` (0 to 1) of a radial fill. Origins: Radial90
/// corners bottom left, top left, top right, bottom right; Radial180 edges bottom, left, top, right;
/// Radial360 the middle of the bottom, right, top or left side. Clockwise is as seen on screen.
[[nodiscard]] std::vector<std::array<Vec2, 3>> radialFillTriangles(FillMethod method, int origin,
                                                                   bool clockwise, float amount);

/// The scissor box (x, y from the bottom, width, height) that keeps the pixels of a `frame`-sized image
/// whose centres lie inside `clip`, a rectangle in game screen pixels (origin top left, y down), as the
/// UI is drawn into the frame image at the game's screen size. Zero wide or high when nothing is kept.
[[nodiscard]] glm::ivec4 scissorBox(const Rect& clip, glm::ivec2 frame);

} // namespace lp
