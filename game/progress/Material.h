#pragma once
// A material as the game's costume and colour swaps use it: the colour and main texture given to a mesh
// renderer. Designers write it as {"color": ..., "texture": ...}.

#include "platform/core/Math.h"
#include "platform/core/Type.h"

#include <string>

namespace lp {
class MeshRenderer;
}

namespace game {

struct Material {
  lp::Color color{1, 1, 1, 1};
  std::string texture; ///< "" draws the colour alone

  static void describe(lp::RecordBuilder<Material>& b);

  void applyTo(lp::MeshRenderer& renderer) const;
};

} // namespace game
