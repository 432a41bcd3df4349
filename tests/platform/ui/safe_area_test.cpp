// A phone's notch and rounded corners: with the browser's safe-area insets the root canvas covers only the
// safe part of the screen, so what is anchored to its edges and corners stays clear of them, while the
// scale still follows the whole screen's height. The desktop gives no insets and nothing moves.
#include "UiFixture.h"

#include "platform/ui/Button.h"

#include <limits>
#include <vector>

using namespace lp;
using namespace lp::test;

namespace {

// A 20:9 phone held sideways, its notch on the left and rounded corners all round.
constexpr Vec2 kPhone{2400, 1080};
const ScreenInsets kNotch{132, 0, 48, 63};

SceneObject* anchored(World& world, SceneObject* canvas, const std::string& name, Vec2 anchor) {
  SceneObject* o = world.createObject(name, canvas);
  auto* r = o->addBehaviour<RectTransform>();
  r->setAnchors(anchor, anchor);
  r->setPivot(anchor);
  r->setSizeDelta({120, 120});
  o->addBehaviour<Button>();
  return o;
}

} // namespace

TEST_F(UiTest, TheSafeAreaInsetsKeepAnchoredButtonsClearOfTheNotchAndCorners) {
  input->setScreenSize(kPhone);
  input->setSafeAreaInsets(kNotch);
  SceneObject* c = canvas();
  struct Case {
    const char* name;
    Vec2 anchor;
  };
  const Case corners[] = {{"TopLeft", {0, 1}},
                          {"TopRight", {1, 1}},
                          {"BottomLeft", {0, 0}},
                          {"BottomRight", {1, 0}},
                          {"Middle", {0.5f, 0.5f}}};
  std::vector<SceneObject*> buttons;
  for (const Case& k : corners) buttons.push_back(anchored(world, c, k.name, k.anchor));
  frame();

  const Rect safe{kNotch.left, kNotch.top, kPhone.x - kNotch.left - kNotch.right,
                  kPhone.y - kNotch.top - kNotch.bottom};
  EXPECT_FLOAT_EQ(c->get<Canvas>()->scale(), 1.0f) << "scaled by the whole screen's height";
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(corners[i].name);
    const Rect r = buttons[i]->get<RectTransform>()->screenRect();
    const Vec2 corner = corners[i].anchor;
    // Each corner button sits in the safe area's own corner, the middle one in its middle.
    EXPECT_NEAR(r.x, safe.x + (safe.width - r.width) * corner.x, 1e-3f);
    EXPECT_NEAR(r.y, safe.y + (safe.height - r.height) * (1 - corner.y), 1e-3f);
  }

  // The insets go (the phone turned its notch away, or a desktop window): the canvas fills the screen.
  input->setSafeAreaInsets({});
  frame();
  const Rect topLeft = buttons[0]->get<RectTransform>()->screenRect();
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 0, 1e-3f);
  EXPECT_FLOAT_EQ(c->get<Canvas>()->size().x, kPhone.x);
}

TEST_F(UiTest, SafeAreaInsetsThatMakeNoSenseAreReadAsNoneOrCutDownToHalfTheScreen) {
  input->setScreenSize({1000, 500});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    ScreenInsets given, read;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"ordinary", {40, 10, 20, 30}, {40, 10, 20, 30}},
      {"not numbers or negative", {nan, -5, std::numeric_limits<float>::infinity(), 12}, {0, 0, 0, 12}},
      {"wider than half the screen", {600, 0, 200, 0}, {375, 0, 125, 0}},
      {"taller than half the screen", {0, 500, 0, 500}, {0, 125, 0, 125}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    input->setSafeAreaInsets(k.given);
    const ScreenInsets s = input->safeAreaInsets();
    EXPECT_FLOAT_EQ(s.left, k.read.left);
    EXPECT_FLOAT_EQ(s.top, k.read.top);
    EXPECT_FLOAT_EQ(s.right, k.read.right);
    EXPECT_FLOAT_EQ(s.bottom, k.read.bottom);
  }
  EXPECT_EQ(Input::safeAreaInsetsOf(World{}), ScreenInsets{}) << "a world without input has no insets";
}
