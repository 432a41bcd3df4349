#pragma once
// The torch's beam: the spot light that the carried-items behaviour switches on and off with the torch
// (its `tourch`). The level owns it, not the player, so it follows the view itself: every frame it takes
// the player camera's place and looks where the camera looks. Its light weakens over the last part of the
// battery's charge and is gone when the charge is, so the player sees the battery dying before it does.
// A level played in the dark can make the dead battery lose the level; the battery ends only while the
// light is on, so turning it off in time saves it.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {
class Image;
class Light;
} // namespace lp

namespace game {

class TorchBeam final : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Image> charge;            ///< the battery's charge (the carried items' Mask)
  lp::Ref<lp::SceneObject> holder;      ///< what the beam follows; unset: the level's player camera
  lp::Vec3 offset{0.25f, -0.25f, 0.1f}; ///< where the torch is held, in the holder's own axes
  float dimBelow = 0.2f;                ///< under this charge the light weakens with it
  bool failWhenEmpty = false;           ///< a dead battery with the light on loses the level
  std::string reason = "The torch battery is dead";
  lp::Ref<lp::SceneObject> gm; ///< carries the GameManager; unset: the live one

  // ---- run-time state ----
  float fullIntensity = 0; ///< the light's own intensity, taken before the first frame
  bool failed = false;

  static void describe(lp::TypeBuilder<TorchBeam>& t);
  void start() override;
  void lateUpdate() override;

private:
  [[nodiscard]] lp::SceneObject* followed() const;
};

} // namespace game
