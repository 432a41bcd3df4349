// Canvases and layout: where rectangles land on screen, what draws on top of what, and the difference
// between disabling a canvas and deactivating its object.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace lp;
using namespace lp::test;

namespace {

// The tolerance of a thousandth of a pixel absorbs rounding from canvas scales such as 2/3.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// The names come in drawing order, from back to front, so the last one is on top.
std::vector<std::string> drawnNames(World& world) {
  std::vector<std::string> out;
  for (const DrawItem& d : drawList(world)) out.push_back(d.object->name());
  return out;
}

/// Counts its frames, to tell whether a behaviour still runs.
class FrameCounter : public SceneBehaviour {
public:
  int frames = 0;
  void update() override { ++frames; }
};

} // namespace

// Anchors and offsets count y upwards, screen rectangles count it downwards. "Moved up and right"
// puts the pivot at 960 + 100, 540 - 200, or 1060, 340, and half the size taken off gives 960,
// 290. Where the anchors are apart, the size delta is added to the span between them: the
// stretched case is 1920 - 40 wide and 1080 - 20 high.
TEST_F(UiTest, AnchorsPivotAndSizeResolveToScreenPixels) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expected; // top-left origin, y down
  };
  const Case cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
      {"moved up and right",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 200},
       {200, 100},
       {960, 290, 200, 100}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {300, 50}, {10, 20, 300, 50}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}, {1820, 980, 100, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
      {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 60}, {0, 990, 1920, 60}},
  };
  SceneObject* c = canvas();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* o = world.createObject(k.what, c);
    auto* r = o->addBehaviour<RectTransform>();
    r->setAnchors(k.anchorMin, k.anchorMax);
    r->setPivot(k.pivot);
    r->setSizeDelta(k.sizeDelta);
    r->setAnchoredPosition(k.anchored);
    // No frame runs before this read, so `screenRect` must work out the layout from the values
    // just set.
    expectRect(r->screenRect(), k.expected.x, k.expected.y, k.expected.width, k.expected.height);
  }
}

// At 1280 x 720 the scale is 2/3. The box's centre lands at 640 + 480 * 2/3 = 960, its width
// becomes 128, and so its left edge is 896.
TEST_F(UiTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  input->setScreenSize({1280, 720});
  SceneObject* c = canvas();
  SceneObject* box = panel(c, "Box", {480, 0}, {192, 108});
  EXPECT_FLOAT_EQ(c->get<Canvas>()->scale(), 720.0f / 1080.0f);
  expectRect(box->get<RectTransform>()->screenRect(), 896, 324, 128, 72);

  // A wider screen than the reference, matched by height: the canvas grows sideways, the box keeps its place
  // relative to the centre and its size.
  input->setScreenSize({2400, 1080});
  frame();
  EXPECT_FLOAT_EQ(c->get<Canvas>()->scale(), 1.0f);
  EXPECT_FLOAT_EQ(c->get<Canvas>()->size().x, 2400.0f);
  expectRect(box->get<RectTransform>()->screenRect(), 1584, 486, 192, 108);

  // At 0 the canvas matches the width alone, so the scale becomes 2400 / 1920 = 1.25, with no
  // frame needed in between.
  c->get<Canvas>()->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(c->get<Canvas>()->scale(), 2400.0f / 1920.0f);
}

// The holder's centre is at 960 - 300 = 660, and the item sits 50 right of it and 50 up, at 710,
// 490.
TEST_F(UiTest, AnObjectsPositionIsItsPivotOnScreenAndMovesThroughTheTransformStick) {
  SceneObject* c = canvas();
  SceneObject* holder = panel(c, "Holder", {-300, 0}, {400, 400});
  SceneObject* item = image(holder, "Item", {50, 50}, {80, 80});
  frame();
  EXPECT_EQ(Vec2(item->position()), Vec2(710, 490));

  // Drag-and-drop code writes the pointer position straight into the object.
  item->setPosition({1000, 300, 0});
  frame();
  // The written pixels are turned back into an offset from the holder's centre: 1000 - 660 = 340
  // across, and 540 - 300 = 240 up.
  EXPECT_EQ(item->get<RectTransform>()->anchoredPosition(), Vec2(340, 240));
  expectRect(drawList(world).back().bounds, 960, 260, 80, 80);

  // A resize keeps the anchored position, not the old pixels.
  input->setScreenSize({3840, 2160});
  frame();
  // The scale is now 2, so the offset of 340 counts as 680 pixels from the holder's new centre at
  // 1320, which gives 2000.
  EXPECT_EQ(Vec2(item->position()), Vec2(2000, 600));
}

// The scale works along the bar's own axis before it turns: the length of 400 is halved to 200,
// and the quarter turn makes that the height. Around the centre this gives a box 40 wide and 200
// high from 940, 440.
TEST_F(UiTest, RotationAndScaleComeFromTheTransform) {
  SceneObject* c = canvas();
  SceneObject* bar = image(c, "Bar", {0, 0}, {400, 40});
  bar->setLocalEulerAngles({0, 0, 90});
  bar->setLocalScale({0.5f, 1, 1});
  frame();
  expectRect(bar->get<RectTransform>()->screenRect(), 940, 440, 40, 200);
  // This point is 90 pixels above the centre, beyond the 20 the unturned bar would reach, so hit
  // testing must follow the rotation too.
  EXPECT_EQ(events->widgetAt({960, 450}), bar);
  EXPECT_EQ(events->widgetAt({1100, 540}), nullptr); // inside the unrotated bar, outside the turned one
}

// Within a canvas a child draws right after its parent and before the parent's next sibling.
// Between canvases the sort order decides: -1 for Back, 5 for Top, 10 for the popup.
TEST_F(UiTest, LaterSiblingsDrawOnTopAndCanvasesSortByOrder) {
  SceneObject* top = canvas("Top", 5);
  image(top, "TopPanel", {0, 0}, {100, 100});
  SceneObject* back = canvas("Back", -1);
  SceneObject* parent = image(back, "BackParent", {0, 0}, {100, 100});
  image(parent, "BackChild", {0, 0}, {50, 50});
  image(back, "BackSibling", {0, 0}, {80, 80});
  SceneObject* popup = image(back, "Popup", {0, 0}, {30, 30});
  auto* own = popup->addBehaviour<Canvas>();
  // With its own sorting the popup leaves the order of the canvas it is nested in, and so draws
  // above Top although Back is below it.
  own->overrideSorting = true;
  own->sortOrder = 10;
  frame();
  EXPECT_EQ(drawnNames(world),
            (std::vector<std::string>{"BackParent", "BackChild", "BackSibling", "TopPanel", "Popup"}));

  // -5 is below Back's -1, so the panel moves to the very back, and the list shows it without
  // another frame.
  top->get<Canvas>()->sortOrder = -5;
  EXPECT_EQ(drawnNames(world).front(), "TopPanel");
  EXPECT_EQ(events->widgetAt(kCentre), popup);
}

TEST_F(UiTest, DisablingACanvasHidesItButItsBehavioursRunWhileDeactivatingStopsThem) {
  SceneObject* hud = canvas("HUD");
  SceneObject* pause = image(hud, "Pause", {0, 0}, {200, 100});
  auto* button = pause->addBehaviour<Button>();
  int clicks = 0;
  button->onClick.add([&] { ++clicks; });
  auto* counter = pause->addBehaviour<FrameCounter>();
  frame();

  hud->get<Canvas>()->setEnabled(false);
  frame(3);
  tap(kCentre);
  EXPECT_TRUE(drawList(world).empty());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(events->widgetAt(kCentre), nullptr);
  // Disabling the canvas leaves the active and enabled states beneath it alone, so code that asks
  // the button still finds it live although no tap can reach it.
  EXPECT_TRUE(pause->activeInHierarchy());
  EXPECT_TRUE(button->isActiveAndEnabled());
  // One frame ran before the canvas was disabled, then three, then two for the tap: 6.
  EXPECT_EQ(counter->frames, 6); // the behaviours under a disabled canvas keep running

  hud->get<Canvas>()->setEnabled(true);
  // One click, not two: the tap made while the canvas was hidden is not delivered later.
  tap(kCentre);
  EXPECT_EQ(clicks, 1);

  pause->setActive(false);
  // The count is taken after deactivating, so the five frames that follow, three plus the tap's
  // two, must add nothing.
  int before = counter->frames;
  frame(3);
  tap(kCentre);
  EXPECT_EQ(counter->frames, before);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(hud->get<Canvas>()->isDrawing());
}

// `isDrawing` takes the canvases above into account: the inner canvas stays enabled here, yet
// reports false once the outer one is off.
TEST_F(UiTest, ADisabledCanvasHidesTheCanvasesNestedInIt) {
  SceneObject* hud = canvas("HUD");
  SceneObject* controls = panel(hud, "Controls", {0, 0}, {400, 400});
  controls->addBehaviour<Canvas>();
  image(controls, "Stick", {0, 0}, {100, 100});
  frame();
  ASSERT_EQ(drawnNames(world), std::vector<std::string>{"Stick"});
  hud->get<Canvas>()->setEnabled(false);
  EXPECT_TRUE(drawnNames(world).empty());
  EXPECT_FALSE(controls->get<Canvas>()->isDrawing());

  hud->get<Canvas>()->setEnabled(true);
  // The timer sits 400 above the centre, clear of it, so the hit test below finds nothing there
  // once the stick is hidden.
  image(hud, "Timer", {0, 400}, {100, 50});
  controls->get<Canvas>()->setEnabled(false); // the controls alone
  EXPECT_EQ(drawnNames(world), std::vector<std::string>{"Timer"});
  EXPECT_EQ(events->widgetAt(kCentre), nullptr);
}

TEST_F(UiTest, CanvasGroupsFadeLockAndLetHitsThrough) {
  SceneObject* c = canvas();
  SceneObject* below = image(c, "Below", {0, 0}, {300, 300});
  int belowClicks = 0;
  below->addBehaviour<Button>()->onClick.add([&] { ++belowClicks; });
  SceneObject* group = panel(c, "Group", {0, 0}, {300, 300});
  auto* g = group->addBehaviour<CanvasGroup>();
  g->alpha = 0.5f;
  SceneObject* front = image(group, "Front", {0, 0}, {300, 300});
  front->get<Image>()->color = {1, 0, 0, 0.8f};
  int frontClicks = 0;
  auto* frontButton = front->addBehaviour<Button>();
  // Without a transition the button has no tint of its own to apply, which leaves the image's 0.8
  // times the group's 0.5, or 0.4, as the expected alpha.
  frontButton->transition = Transition::None;
  frontButton->onClick.add([&] { ++frontClicks; });
  frame();

  EXPECT_NEAR(drawList(world).back().color.a, 0.4f, 1e-6f);
  tap(kCentre);
  EXPECT_EQ(frontClicks, 1);

  // A group that is not interactable still catches the tap: the front button ignores it, and the
  // one below gets nothing either.
  g->interactable = false;
  tap(kCentre);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(belowClicks, 0);
  EXPECT_FALSE(frontButton->isInteractable());

  // Only once the group stops blocking does the tap fall through to the button below.
  g->blocksRaycasts = false;
  tap(kCentre);
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(frontClicks, 1);
}

// The screen is half the reference size, so the font size of 40 is listed as 20. The item keeps
// the raw text with its tags, while the runs hold the parsed pieces, "Tap " and "here".
TEST_F(UiTest, DrawListCarriesTextRunsInScreenPixelsAndSkipsClearWidgets) {
  input->setScreenSize({960, 540});
  SceneObject* c = canvas();
  SceneObject* label = panel(c, "Label", {0, 0}, {400, 100});
  auto* text = label->addBehaviour<Text>();
  text->text = "Tap <color=red>here</color>";
  text->fontSize = 40;
  // Alpha 0 keeps this image out of the list, so the label is the only item.
  image(c, "Clear", {0, 0}, {10, 10})->get<Image>()->color.a = 0;
  frame();

  auto items = drawList(world);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, DrawItem::Kind::Text);
  EXPECT_EQ(items[0].text, "Tap <color=red>here</color>");
  EXPECT_FLOAT_EQ(items[0].fontSize, 20);
  ASSERT_EQ(items[0].runs.size(), 2u);
  EXPECT_EQ(items[0].runs[1].text, "here");
  EXPECT_EQ(items[0].runs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(items[0].runs[1].size, 20);
}

TEST_F(UiTest, AWidgetWithoutLayoutLogsOnceAndIsNotDrawn) {
  SceneObject* c = canvas();
  SceneObject* bare = world.createObject("Bare", c);
  bare->addBehaviour<Image>();
  // The mark is set before the first frame, so the single line expected must cover three frames
  // and a `drawList` call: the warning is given once, not on each pass.
  size_t mark = Log::mark();
  frame(3);
  EXPECT_TRUE(drawList(world).empty());
  auto lines = Log::since(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Canvas/Bare"), std::string::npos);
}
