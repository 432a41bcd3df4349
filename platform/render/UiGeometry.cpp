#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace lp {

Vec2 onQuad(const Quad& q, Vec2 u) {
  Vec2 top = q[0] + (q[1] - q[0]) * u.x;
  Vec2 bottom = q[3] + (q[2] - q[3]) * u.x;
  return top + (bottom - top) * u.y;
}

namespace {

// Radial fills are worked out with y up (angles counter-clockwise from +x), then flipped into the
// widget's y-down unit square. Returns the point where a ray from `c` at `degrees` leaves the square.
Vec2 rayToEdge(Vec2 c, float degrees) {
  Vec2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(d[axis]) < 1e-6f) continue;
    float bound = d[axis] > 0 ? 1.0f : 0.0f;
    float s = (bound - c[axis]) / d[axis];
    if (s >= 0) t = std::min(t, s);
  }
  return c + d * (t > 1e8f ? 0.0f : t);
}

float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

struct Sweep {
  Vec2 centre;
  float start; // degrees, y up
  float extent;
};

Sweep radialSweep(FillMethod method, int origin, bool clockwise) {
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial90) {
    // Origins are corners: bottom left, top left, top right, bottom right.
    static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float inward[4] = {45, -45, -135, 135};
    return {corners[origin], inward[origin] + (clockwise ? 45.0f : -45.0f), 90};
  }
  if (method == FillMethod::Radial180) {
    // Origins are edges: bottom, left, top, right; the fan turns about the edge's middle.
    static const Vec2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float inward[4] = {90, 0, -90, 180};
    return {mids[origin], inward[origin] + (clockwise ? 90.0f : -90.0f), 180};
  }
  // Radial360 starts at the middle of a side: bottom, right, top, left.
  static const float starts[4] = {-90, 0, 90, 180};
  return {{0.5f, 0.5f}, starts[origin], 360};
}

// The triangles covering `amount` of the sweep: a fan from the centre through every square corner the
// sweep passes, so each triangle's outer edge lies on one side of the square.
} // namespace

std::vector<std::array<Vec2, 3>> radialFillTriangles(FillMethod method, int origin, bool clockwise,
                                                     float amount) {
  std::vector<std::array<Vec2, 3>> tris;
  if (amount <= 0) return tris;
  Sweep s = radialSweep(method, origin, clockwise);
  float sweep = s.extent * std::min(amount, 1.0f);
  float dir = clockwise ? -1.0f : 1.0f;
  std::vector<float> along{0, sweep};
  for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    Vec2 d = corner - s.centre;
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    float k = wrap360((a - s.start) * dir);
    if (k > 1e-4f && k < sweep - 1e-4f) along.push_back(k);
  }
  std::sort(along.begin(), along.end());
  auto flip = [](Vec2 p) { return Vec2(p.x, 1 - p.y); };
  for (size_t i = 0; i + 1 < along.size(); ++i) {
    if (along[i + 1] - along[i] < 1e-5f) continue;
    // A step of 180 degrees or more would make the fan's outer edge leave the square; split it.
    int pieces = static_cast<int>(std::ceil((along[i + 1] - along[i]) / 90.0f));
    for (int p = 0; p < pieces; ++p) {
      float a0 = along[i] + (along[i + 1] - along[i]) * p / pieces;
      float a1 = along[i] + (along[i + 1] - along[i]) * (p + 1) / pieces;
      Vec2 e0 = rayToEdge(s.centre, s.start + dir * a0), e1 = rayToEdge(s.centre, s.start + dir * a1);
      tris.push_back({flip(s.centre), flip(e0), flip(e1)});
    }
  }
  return tris;
}

glm::ivec4 scissorBox(const Rect& clip, glm::ivec2 frame) {
  // The first pixel whose centre lies at or past `v`, kept within the frame (NaN reads as 0).
  auto edge = [](float v, int size) {
    if (!(v > 0)) return 0;
    if (v >= static_cast<float>(size)) return size;
    return static_cast<int>(std::ceil(v - 0.5f));
  };
  const int x0 = edge(clip.x, frame.x), x1 = std::max(x0, edge(clip.x + clip.width, frame.x));
  const int y0 = edge(clip.y, frame.y), y1 = std::max(y0, edge(clip.y + clip.height, frame.y));
  // GL counts the frame image's rows from the bottom.
  return {x0, frame.y - y1, x1 - x0, y1 - y0};
}

} // namespace lp
