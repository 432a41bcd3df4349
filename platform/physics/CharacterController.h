#pragma once
// A walking character's capsule, moved by the game rather than by forces. It slides along walls, climbs
// steps up to `stepOffset` and ramps up to `slopeLimit`, and keeps `skinWidth` between itself and what it
// touches. It is always upright; the object's position is read at every move, so setting the transform
// teleports it. Triggers see it like any collider; rigid bodies bump into it as into a wall, and it does
// not push them.

#include "platform/physics/Collider.h"

#include <cstdint>

namespace lp {

/// Which sides of the capsule touched something during a move.
enum CollisionFlags : uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

class CharacterController final : public Collider {
public:
  // ---- designer fields ----
  float height = 2.0f; ///< end to end; at least twice the radius
  float radius = 0.5f;
  float stepOffset = 0.3f;  ///< the highest step it walks onto
  float slopeLimit = 45.0f; ///< degrees; steeper surfaces are walls
  float skinWidth = 0.04f;

  static void describe(TypeBuilder<CharacterController>& t);

  /// Moves by `motion` (metres, world space), sliding along what it meets. Returns the sides it touched.
  CollisionFlags move(Vec3 motion);
  /// Walks at a horizontal velocity (its y is ignored) for this frame's time, with gravity added by the
  /// controller; returns whether it stands on the ground afterwards.
  bool simpleMove(Vec3 velocity);

  /// Whether the last move ended standing on something.
  [[nodiscard]] bool isGrounded() const { return (m_flags & kCollidedBelow) != 0; }
  [[nodiscard]] CollisionFlags collisionFlags() const { return m_flags; }
  /// The velocity the last move achieved (distance moved over that frame's time).
  [[nodiscard]] Vec3 velocity() const { return m_velocity; }

protected:
  bool localShape(ColliderShape& out, std::string& problem) const override;

private:
  CollisionFlags m_flags = kCollidedNone;
  Vec3 m_velocity{0, 0, 0};
  float m_fallSpeed = 0; // simpleMove's vertical speed, negative when falling
};

} // namespace lp
