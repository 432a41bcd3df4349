#pragma once
// Collision layers: every collider sits on one of 32 layers. A matrix says which layers touch each other,
// and queries take a mask of the layers they see. Layer 0 is where colliders start.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lp {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsLayers {
public:
  PhysicsLayers();

  // ---- names ----
  void setName(int layer, std::string name);
  /// The layer's name ("" for an unnamed or out-of-range layer).
  [[nodiscard]] const std::string& name(int layer) const;
  /// The layer with this name, or -1.
  [[nodiscard]] int layerNamed(std::string_view name) const;
  /// The mask of the named layers; unknown names add nothing.
  [[nodiscard]] uint32_t maskOf(std::initializer_list<std::string_view> names) const;
  /// The mask bit of one layer (0 when out of range).
  [[nodiscard]] static uint32_t bit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
  }

  // ---- the collision matrix (symmetric; every pair collides until told otherwise) ----
  void setCollides(int a, int b, bool collides);
  [[nodiscard]] bool collides(int a, int b) const;
  /// The layers that `layer` collides with, as a mask.
  [[nodiscard]] uint32_t collisionMask(int layer) const;
  /// True if some layer in `a` collides with some layer in `b`.
  [[nodiscard]] bool masksCollide(uint32_t a, uint32_t b) const;
  /// Grows on every change of the matrix, so the physics world knows to re-filter its pairs.
  [[nodiscard]] uint32_t version() const { return m_version; }

private:
  std::array<uint32_t, kLayerCount> m_matrix;
  std::array<std::string, kLayerCount> m_names;
  uint32_t m_version = 0;
};

} // namespace lp
