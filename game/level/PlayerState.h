#pragma once
// Whether the player walks or drives; LevelManager holds it, the vehicle scripts change it.

#include "platform/core/Type.h"

namespace game {

enum class PlayerState { onFoot = 0, onRide = 1 };

} // namespace game

template <>
struct lp::EnumNames<game::PlayerState> {
  static inline const std::vector<std::string> names{"onFoot", "onRide"};
};
