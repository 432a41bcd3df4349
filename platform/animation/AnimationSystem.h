#pragma once
// Steps every enabled animation controller once per frame, after update and the routines (so this
// frame's parameter changes count) and before lateUpdate (so followers see the final pose).

#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <vector>

namespace lp {

class AnimationController;

class AnimationSystem final : public WorldSystem {
public:
  void afterUpdate(World& world) override;

  /// Controllers join when enabled and leave when disabled; they are stepped in the order they joined.
  void add(AnimationController& controller);
  void remove(AnimationController& controller);
  [[nodiscard]] size_t controllerCount() const;

private:
  std::vector<Ref<AnimationController>> m_controllers;
  bool m_stepping = false;
};

/// The world's animation system, added on first use. Install it while setting up the world: adding a
/// system from inside another system's phase is not safe.
AnimationSystem& installAnimation(World& world);

} // namespace lp
