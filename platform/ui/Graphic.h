#pragma once
// The base of every widget that draws: a colour and whether it takes pointer hits. It needs a
// RectTransform on its object; without one it logs once and neither draws nor takes hits.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {

class RectTransform;
class Selectable;

class Graphic : public SceneBehaviour {
public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  /// The colour to draw with: colour times the tint of the selectable driving it times its fade alpha.
  /// Canvas-group alpha comes on top (see drawList).
  [[nodiscard]] Color drawColor() const;
  /// The layout of this widget, or nullptr (logged once with the object's path).
  [[nodiscard]] RectTransform* rect() const;

  /// The selectable whose state tint applies to this graphic (its target graphic).
  void setTintSource(Selectable* source);
  /// An extra alpha factor; toggles show and hide their check mark with it.
  void setFadeAlpha(float a) { m_fadeAlpha = clamp01(a); }
  [[nodiscard]] float fadeAlpha() const { return m_fadeAlpha; }

protected:
  template <class T>
  static void describeGraphic(TypeBuilder<T>& t) {
    t.field("color", &T::color);
    t.field("raycastTarget", &T::raycastTarget);
  }

private:
  Ref<Selectable> m_tintSource;
  float m_fadeAlpha = 1;
};

/// Multiplies two colours component by component.
[[nodiscard]] inline Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace lp
