#pragma once
// Tells the player when progress stops reaching storage: a strip low in the middle of the screen, over every
// scene and through every scene change, with the store's "Progress cannot be saved: <reason>". It shows
// for a few seconds and takes no taps, so play goes on under it.

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace lp {

class SceneObject;

class SaveProblemNotice final : public WorldSystem {
public:
  /// Seconds of unscaled time the strip stays up.
  static constexpr double kShownFor = 8.0;

  void endFrame(World& world) override;
  /// The strip while it shows, else nullptr.
  [[nodiscard]] SceneObject* banner() const { return m_banner.get(); }

private:
  void show(World& world, const std::string& message);

  Ref<SceneObject> m_banner;
  double m_hideAt = 0;
};

} // namespace lp
