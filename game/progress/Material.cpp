/*
 * Names a material's two fields for scene data and writes both of them onto a mesh renderer.
 */
#include "game/progress/Material.h"

#include "platform/graphics/MeshRenderer.h"

namespace game {

void Material::describe(lp::RecordBuilder<Material>& b) {
  b.field("color", &Material::color).field("texture", &Material::texture);
}

void Material::applyTo(lp::MeshRenderer& renderer) const {
  renderer.setColor(color);
  renderer.setMainTexture(texture);
}

} // namespace game
