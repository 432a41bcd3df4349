#pragma once
// How a script finds and reaches what is on screen: the text and fill a player reads, where a finger goes
// to touch an object, and whether a touch there would reach it.

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace lp {

class SceneObject;
class World;

/// The text a player reads on `object`: its own text widget, else the first active one among its children.
[[nodiscard]] std::optional<std::string> textOf(const SceneObject& object);

/// The fill amount of the image on `object`.
[[nodiscard]] std::optional<float> fillOf(const SceneObject& object);
/// The colour of the first mesh renderer on `object`.
[[nodiscard]] std::optional<Color> meshColorOf(const SceneObject& object);

/// Where a touch reaches an object, or why it cannot.
struct TouchPoint {
  bool ok = false;
  Vec2 pixel{0, 0};
  std::string why; // "its button is not interactable", "Canvas/Cover is hit first at (960, 540)"
};

/// The screen point of `target`: the centre of a UI element's rect, else its position through the main
/// camera. Fails only when there is no such point (no camera, behind it, off screen).
[[nodiscard]] TouchPoint pointOf(const World& world, const SceneObject& target, Vec2 screen);

/// Where a finger taps `target`, checking that the touch would reach it: it is active, its canvas is enabled,
/// its button (if any) is enabled and interactable, no mask above it cuts that point away, and nothing
/// else is hit first there.
/// `needInteractable` is off for drags, whose source need not be a button.
[[nodiscard]] TouchPoint touchPointOf(const World& world, const SceneObject& target, Vec2 screen,
                                      bool needInteractable = true);

/// The topmost active button whose own text or a child's reads `label`, or nullptr.
[[nodiscard]] SceneObject* findButtonByLabel(World& world, std::string_view label);

} // namespace lp
