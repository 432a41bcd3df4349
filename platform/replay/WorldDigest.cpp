/*
 * Folds the active scene's name, the object trees and the saved values into one 64-bit number.
 * Order counts throughout, and recordings store the results, so changing what is hashed, or its
 * order, makes existing recordings differ on replay.
 */
#include "platform/replay/WorldDigest.h"

#include "platform/core/BitCast.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <cmath>
#include <string_view>

namespace lp {
namespace {

// FNV-1a over bytes: small, and the same on every machine.
struct Hash {
  uint64_t h = 1469598103934665603ULL;
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ULL;
    }
  }
  void text(std::string_view s) {
    // The length goes first so that "ab", "c" and "a", "bc" hash differently.
    uint64_t n = s.size();
    bytes(&n, sizeof n);
    bytes(s.data(), s.size());
  }
  void whole(int64_t v) { bytes(&v, sizeof v); }
  // Rounded, so -0 and 0 (and the last bits of a sum taken in another order) do not count as a change.
  void coordinate(float v) {
    if (!std::isfinite(v)) {
      whole(std::isnan(v) ? 3 : v > 0 ? 1 : 2);
      return;
    }
    // Steps of 0.0001: 1.23456 becomes 12346. Huge values are clamped because casting them to
    // int64_t would be undefined.
    double r = std::round(static_cast<double>(v) * 1e4);
    whole(r > 9e18 ? INT64_MAX : r < -9e18 ? INT64_MIN : static_cast<int64_t>(r));
  }
};

void hashTree(Hash& h, const SceneObject& o) {
  h.text(o.name());
  h.whole(o.activeSelf() ? 1 : 0);
  Vec3 p = o.position();
  h.coordinate(p.x);
  h.coordinate(p.y);
  h.coordinate(p.z);
  h.whole(static_cast<int64_t>(o.childCount()));
  for (const SceneObject* c : o.children()) hashTree(h, *c);
}

} // namespace

uint64_t worldDigest(World& world) {
  Hash h;
  h.text(world.activeSceneName());
  for (const SceneObject* root : world.roots()) hashTree(h, *root);
  for (const auto& [key, value] : world.prefs().values()) {
    h.text(key);
    // Without the type, int 0 and float 0 would feed identical bytes. Saved floats are hashed by
    // exact bits, unrounded.
    h.whole(static_cast<int64_t>(value.index()));
    if (const int* i = std::get_if<int>(&value))
      h.whole(*i);
    else if (const float* f = std::get_if<float>(&value))
      h.whole(lp::bitCast<uint32_t>(*f));
    else
      h.text(std::get<std::string>(value));
  }
  return h.h;
}

} // namespace lp
