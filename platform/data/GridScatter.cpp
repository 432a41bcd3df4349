/*
 * Lays out copies of a template when its behaviour wakes, one for each grid point, as children of
 * its own object. A small integer hash of the column, the row and a channel number supplies the
 * random-looking push and turn, so no state carries over from one copy to the next.
 */
#include "platform/data/GridScatter.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <cstdint>

namespace lp {

namespace {

// A well-mixed value in [-1, 1] for grid point (i, j) and channel `salt`.
float hashed(int i, int j, uint32_t salt) {
  uint32_t h =
      static_cast<uint32_t>(i) * 0x8da6b343u ^ static_cast<uint32_t>(j) * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // Maps the full 32-bit range onto [-1, 1]: an h of 0 gives -1, and the largest h divides to 2
  // and gives 1.
  return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

} // namespace

void GridScatter::describe(TypeBuilder<GridScatter>& t) {
  t.field("templateName", &GridScatter::templateName)
      .field("columns", &GridScatter::columns)
      .field("rows", &GridScatter::rows)
      .field("spacing", &GridScatter::spacing)
      .field("jitter", &GridScatter::jitter)
      .field("turn", &GridScatter::turn);
}

void GridScatter::awake() {
  // Copies already made are kept, so a second call adds none on top of them.
  if (m_made > 0) return;
  if (templateName.empty() || columns <= 0 || rows <= 0) {
    const std::string line =
        object().path() + ": GridScatter: needs a templateName and a grid of at least 1 x 1";
    logOnce(line, line);
    return;
  }
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      SceneObject* copy = world().instantiate(templateName, &object());
      if (!copy) return; // the template is missing: instantiate has said so, once is enough
      // Channels 1, 2 and 3 give the x push, the z push and the turn separate values at the same
      // grid point.
      const Vec3 at{static_cast<float>(i) * spacing.x + jitter * hashed(i, j, 1), 0,
                    static_cast<float>(j) * spacing.y + jitter * hashed(i, j, 2)};
      // Added to the template's own offset, not put in its place. Column 2, row 1 with spacing
      // (1.5, 2) and no jitter moves the copy by (3, 0, 2).
      copy->setLocalPosition(copy->localPosition() + at);
      copy->setLocalRotation(angleAxis(turn * hashed(i, j, 3), kUp) * copy->localRotation());
      ++m_made;
    }
}

LP_REGISTER(GridScatter);

} // namespace lp
