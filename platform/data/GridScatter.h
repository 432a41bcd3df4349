#pragma once
// Fills a rectangle with copies of a template, laid out in a grid below its own object: a lawn of grass
// tufts, a field of flowers, a crowd of bollards. The copies are made when the object first becomes active,
// so a level that is never played costs nothing, and a scene file stays small however many copies there are.
//
// Each copy can be pushed off its grid point by up to `jitter` metres and turned about its up axis by up to
// `turn` degrees. The offsets come from the copy's grid position alone, not the world's random generator,
// so the same scene always lays out the same copies and nothing else's random sequence shifts.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {

class GridScatter final : public SceneBehaviour {
public:
  std::string templateName; ///< the template copied, as a scene file names it ("dressing/grass_tuft")
  int columns = 1;          ///< along the object's x axis
  int rows = 1;             ///< along the object's z axis
  Vec2 spacing{1, 1};       ///< metres between grid points along x and z
  float jitter = 0;         ///< largest push off the grid point, metres
  float turn = 0;           ///< largest turn about the up axis, degrees

  static void describe(TypeBuilder<GridScatter>& t);
  void awake() override;

  /// How many copies were made.
  [[nodiscard]] int made() const { return m_made; }

private:
  int m_made = 0;
};

} // namespace lp
