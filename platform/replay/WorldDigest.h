#pragma once
// A digest of what a session changed: the scene, every object's name, active flag and world position
// (to a tenth of a millimetre) and every value of the saved game. Two runs with equal digests after the same
// frame are the same game as far as a player could tell; a replay compares them with the recording's.

#include <cstdint>

namespace lp {

class World;

[[nodiscard]] uint64_t worldDigest(World& world);

} // namespace lp
