/*
 * Keeps the layer matrix as one 32-bit row per layer, in which bit b of row a says whether the two
 * touch. A change writes both rows, so either can be read, and raises the version that the physics
 * sync compares with its own.
 */
#include "platform/physics/PhysicsLayers.h"

namespace lp {

PhysicsLayers::PhysicsLayers() {
  m_matrix.fill(kAllLayers);
  m_names[0] = "Default";
}

void PhysicsLayers::setName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) m_names[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsLayers::name(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? m_names[static_cast<size_t>(layer)] : none;
}

int PhysicsLayers::layerNamed(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (m_names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

uint32_t PhysicsLayers::maskOf(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  // An unknown name gives -1, whose bit is 0.
  for (std::string_view n : names) mask |= bit(layerNamed(n));
  return mask;
}

void PhysicsLayers::setCollides(int a, int b, bool collides) {
  if (!bit(a) || !bit(b)) return;
  auto& ra = m_matrix[static_cast<size_t>(a)];
  auto& rb = m_matrix[static_cast<size_t>(b)];
  if (collides) {
    ra |= bit(b);
    rb |= bit(a);
  } else {
    ra &= ~bit(b);
    rb &= ~bit(a);
  }
  // Counts even when no bit changed, and the next sync then rebuilds every collider and body.
  ++m_version;
}

bool PhysicsLayers::collides(int a, int b) const {
  if (!bit(a) || !bit(b)) return false;
  return (m_matrix[static_cast<size_t>(a)] & bit(b)) != 0;
}

uint32_t PhysicsLayers::collisionMask(int layer) const {
  return bit(layer) ? m_matrix[static_cast<size_t>(layer)] : 0u;
}

bool PhysicsLayers::masksCollide(uint32_t a, uint32_t b) const {
  for (int i = 0; i < kLayerCount; ++i)
    if ((a & bit(i)) && (m_matrix[static_cast<size_t>(i)] & b)) return true;
  return false;
}

} // namespace lp
