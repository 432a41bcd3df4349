// Masks: a scrolled list shows and answers only what lies inside its window, to a finger, to the draw
// list and to a script's taps alike.
#include "UiFixture.h"

#include "platform/automation/ScriptWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectMask.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace lp;
using namespace lp::test;

namespace {

constexpr Vec2 kScreen{1920, 1080};
// The list's window on screen: 800 x 400 canvas units around the centre, at scale 1.
constexpr Rect kWindow{560, 340, 800, 400};

void expectClip(const std::optional<Rect>& clip, const std::optional<Rect>& expected) {
  ASSERT_EQ(clip.has_value(), expected.has_value());
  if (!clip) return;
  EXPECT_NEAR(clip->x, expected->x, 1e-3f);
  EXPECT_NEAR(clip->y, expected->y, 1e-3f);
  EXPECT_NEAR(clip->width, expected->width, 1e-3f);
  EXPECT_NEAR(clip->height, expected->height, 1e-3f);
}

std::map<std::string, DrawItem> drawnByName(World& world) {
  std::map<std::string, DrawItem> out;
  for (DrawItem& d : drawList(world)) out[d.object->name()] = d;
  return out;
}

} // namespace

class ClipTest : public UiTest {
protected:
  /// A button that notes its clicks in `clicked`.
  SceneObject* button(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
    SceneObject* o = image(parent, name, centre, size);
    o->addBehaviour<Button>()->onClick.add([this, name] { clicked.push_back(name); });
    return o;
  }

  /// A level grid in small: a window with a mask over a button that covers the whole screen, and in the
  /// window a content panel wider than it with "Inside" wholly in view (660..860 across), "Edge" across
  /// the right edge (1260..1460), "Out" beyond it (1560..1760) and "Low" across the bottom edge
  /// (690..890 down).
  void buildList() {
    root = canvas();
    button(root, "Behind", {0, 0}, {1920, 1080});
    window = image(root, "Viewport", {0, 0}, {800, 400}); // takes the hits between buttons, as a drag area
    mask = window->addBehaviour<RectMask>();
    content = panel(window, "Content", {0, 0}, {1600, 400});
    button(content, "Inside", {-200, 0}, {200, 200});
    button(content, "Edge", {400, 0}, {200, 200});
    button(content, "Out", {700, 0}, {200, 200});
    button(content, "Low", {-200, -250}, {200, 200});
    frame();
  }

  std::string hitName(Vec2 at) {
    SceneObject* o = events->widgetAt(at);
    return o ? o->name() : "";
  }

  SceneObject* root = nullptr;
  SceneObject* window = nullptr;
  SceneObject* content = nullptr;
  RectMask* mask = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(ClipTest, ATapLandsOnlyOnThePartOfAButtonTheWindowLeavesInView) {
  buildList();
  struct Case {
    const char* where;
    Vec2 at;
    const char* hit; // and the button clicked, unless it is the window itself
  };
  const Case cases[] = {
      {"a button wholly in view", {760, 540}, "Inside"},
      {"the part of a button left in view by the right edge", {1300, 540}, "Edge"},
      {"the part the right edge cuts away", {1400, 540}, "Behind"},
      {"a button beyond the right edge", {1660, 540}, "Behind"},
      {"the part of a button left in view by the bottom edge", {760, 720}, "Low"},
      {"the part the bottom edge cuts away", {760, 800}, "Behind"},
      {"the window between buttons", {1100, 540}, "Viewport"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(hitName(c.at), c.hit);
    clicked.clear();
    tap(c.at);
    const std::vector<std::string> expected =
        std::string(c.hit) == "Viewport" ? std::vector<std::string>{} : std::vector<std::string>{c.hit};
    EXPECT_EQ(clicked, expected);
  }
}

TEST_F(ClipTest, AButtonScrolledOutOfTheWindowTakesNoTapFromAFingerOrAScript) {
  buildList();
  SceneObject* inside = content->findChild("Inside");
  SceneObject* edge = content->findChild("Edge");
  // Scrolled as the level grid scrolls: the content moves left under its window.
  content->get<RectTransform>()->setAnchoredPosition({-500, 0});
  frame();
  const Vec2 insideAt = inside->get<RectTransform>()->screenRect().center(); // (260, 540), left of the window
  const Vec2 edgeAt = edge->get<RectTransform>()->screenRect().center();     // (900, 540), now in view

  tap(insideAt);
  tap(edgeAt);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Behind", "Edge"}));

  TouchPoint scripted = touchPointOf(world, *inside, kScreen);
  EXPECT_FALSE(scripted.ok);
  EXPECT_EQ(scripted.why, "it is cut away by the mask of Canvas/Viewport at (260, 540)");
  // Its label reads the same: the mask is above it too.
  SceneObject* label = image(inside, "Label", {0, 0}, {100, 50});
  label->get<Image>()->raycastTarget = false;
  EXPECT_FALSE(touchPointOf(world, *label, kScreen).ok);
  TouchPoint visible = touchPointOf(world, *edge, kScreen);
  EXPECT_TRUE(visible.ok) << visible.why;
  EXPECT_EQ(visible.pixel, edgeAt);

  // Back in view, it answers again.
  content->get<RectTransform>()->setAnchoredPosition({0, 0});
  frame();
  EXPECT_TRUE(touchPointOf(world, *inside, kScreen).ok);
}

TEST_F(ClipTest, TheDrawListCarriesTheCutAndLeavesOutWhatIsWhollyCutAway) {
  buildList();
  // A badge drawn by a canvas of its own sort order, nested in the list: it is still in the window.
  SceneObject* badge = panel(content->findChild("Edge"), "Badge", {0, 0}, {100, 100});
  Canvas* own = badge->addBehaviour<Canvas>();
  own->overrideSorting = true;
  own->sortOrder = 5;
  image(badge, "Star", {0, 0}, {300, 60});

  std::map<std::string, DrawItem> drawn = drawnByName(world);
  EXPECT_EQ(drawn.count("Out"), 0u) << "nothing of it is in view";
  for (const char* name : {"Inside", "Edge", "Low", "Star"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(drawn.count(name), 1u);
    expectClip(drawn[name].clip, kWindow);
  }
  // The window's own image is not cut by its mask, nor is what lies beside the list.
  expectClip(drawn["Viewport"].clip, std::nullopt);
  expectClip(drawn["Behind"].clip, std::nullopt);
  EXPECT_EQ(hitName({1400, 540}), "Behind") << "the star's cut-away part takes no hit";
}

TEST_F(ClipTest, MasksInsideMasksCutToTheirOverlapAndASwitchedOffMaskCutsNothing) {
  buildList();
  // A pane across the window's right edge (1060..1460 across, 390..690 down) with a widget in it that
  // would cover the whole screen.
  SceneObject* pane = panel(window, "Pane", {300, 0}, {400, 300});
  RectMask* inner = pane->addBehaviour<RectMask>();
  image(pane, "Leaf", {0, 0}, {1600, 1000});

  struct Case {
    const char* masks;
    bool outer, innerOn;
    std::optional<Rect> clip;
    const char* hitBeyondTheWindow; // at (1400, 540): inside the pane, outside the window
  };
  const Case cases[] = {
      {"both", true, true, Rect{1060, 390, 300, 300}, "Behind"},
      {"the window's only", true, false, kWindow, "Behind"},
      {"the pane's only", false, true, Rect{1060, 390, 400, 300}, "Leaf"},
      {"neither", false, false, std::nullopt, "Leaf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masks);
    mask->setEnabled(c.outer);
    inner->setEnabled(c.innerOn);
    frame();
    std::map<std::string, DrawItem> drawn = drawnByName(world);
    ASSERT_EQ(drawn.count("Leaf"), 1u);
    expectClip(drawn["Leaf"].clip, c.clip);
    EXPECT_EQ(hitName({1400, 540}), c.hitBeyondTheWindow);
    EXPECT_EQ(hitName({1100, 450}), "Leaf") << "where both leave it in view";
  }

  // Masks that leave nothing between them: the leaf lies in both, yet neither draws nor takes hits.
  mask->setEnabled(true);
  inner->setEnabled(true);
  pane->get<RectTransform>()->setAnchoredPosition({800, 0}); // 1560..1960 across
  frame();
  EXPECT_EQ(drawnByName(world).count("Leaf"), 0u);
  EXPECT_EQ(hitName({1000, 540}), "Viewport");
  EXPECT_EQ(hitName({1560, 540}), "Behind") << "not even on the pane's edge, where the two would meet";
}

TEST_F(ClipTest, AMaskWithoutLayoutLogsOnceAndCutsNothing) {
  SceneObject* c = canvas();
  SceneObject* bare = world.createObject("Bare", c);
  bare->addBehaviour<RectMask>();
  image(bare, "Wide", {0, 0}, {1920, 1080});
  size_t mark = Log::mark();
  frame(3);
  std::vector<DrawItem> items = drawList(world);
  ASSERT_EQ(items.size(), 1u);
  expectClip(items[0].clip, std::nullopt);
  EXPECT_EQ(events->widgetAt({10, 10}), items[0].object);
  std::vector<std::string> lines = Log::since(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Canvas/Bare"), std::string::npos);
}
