#pragma once
// An image widget: a sprite (by name) or a plain colour, tinted, optionally filled in part.
//
// The fill amount is kept in [0, 1] on every write (a NaN becomes 0): many activities keep their whole
// score in it and add to it every frame without bounds of their own.

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace lp {

enum class ImageType { Simple, Sliced, Tiled, Filled };

/// How a filled image grows. fillOrigin picks the side it starts from: horizontal 0 left, 1 right;
/// vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<ImageType> {
  static inline const std::vector<std::string> names{"Simple", "Sliced", "Tiled", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static inline const std::vector<std::string> names{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                     "Radial360"};
};

class Image : public Graphic {
public:
  std::string sprite; ///< empty: a plain rectangle of the colour
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  static void describe(TypeBuilder<Image>& t);

  [[nodiscard]] float fillAmount() const { return m_fillAmount; }
  /// Stores `amount` clamped to [0, 1]; NaN is stored as 0.
  void setFillAmount(float amount);

  void awake() override;

private:
  float m_fillAmount = 1;
};

} // namespace lp
