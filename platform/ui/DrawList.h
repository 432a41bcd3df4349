#pragma once
// What the window backend draws: every visible widget of a world, in draw order, resolved to the screen.

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace lp {

class SceneObject;
class World;

struct DrawItem {
  enum class Kind { Image, Text, ScreenFill };
  Kind kind = Kind::Image;
  SceneObject* object = nullptr; ///< valid until the world's next frame
  Quad corners{};                ///< screen pixels: top left, top right, bottom right, bottom left
  Rect bounds;                   ///< the corners' bounding box
  Color color;                   ///< tint with state and canvas-group alpha applied
  int sortOrder = 0;             ///< of the canvas it draws in
  std::optional<Rect> clip;      ///< screen pixels the masks above it cut it to; none: drawn whole

  // Image: the sprite by name (empty: a plain colour) and its fill.
  std::string sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Text: as written (tags included) and as coloured runs, sizes in screen pixels.
  std::string text;
  std::vector<TextRun> runs;
  std::string font;
  float fontSize = 0;
  TextAlign alignment = TextAlign::UpperLeft;
};

/// Lays out every canvas and lists the widgets that draw (alpha above 0, not cut away entirely by a mask),
/// bottom first, followed by the screen overlays (the fader). Empty before installUi.
[[nodiscard]] std::vector<DrawItem> drawList(World& world);

/// Something drawn over every canvas. A behaviour implementing it registers with the event system.
class ScreenOverlay {
public:
  virtual ~ScreenOverlay() = default;
  virtual void appendDrawItems(World& world, std::vector<DrawItem>& out) const = 0;
};

} // namespace lp
