// The canvases are laid out again only when something the layout depends on changed; every such change
// shows in the next draw list and hit test, and frames where nothing changed reuse the last layout.
#include "UiFixture.h"

#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"

#include <functional>
#include <vector>

using namespace lp;
using namespace lp::test;

namespace {

// What the player sees of the UI: each widget's name, place and opacity, bottom first.
struct Seen {
  std::string name;
  Rect bounds;
  float alpha;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// The list keeps the order drawList gives, so comparing two of them catches a change of order as
// well as of place. Of the colour only the alpha is kept, and text not at all: a test about either
// must read the draw items itself.
std::vector<Seen> seen(World& world) {
  std::vector<Seen> out;
  for (const DrawItem& d : drawList(world)) out.push_back({d.object->name(), d.bounds, d.color.a});
  return out;
}

// Two canvases: "Main" (under a plain holder object) with a faded group "Box" holding two images, and
// "Other" drawn above it with one image.
struct Hud {
  SceneObject* holder;
  SceneObject* main;
  SceneObject* box;
  SceneObject* first;
  SceneObject* second;
  SceneObject* other;
};

} // namespace

class LayoutCacheTest : public UiTest {
protected:
  // Holder and Other are separate roots, so clearing the HUD away means destroying both. Box
  // reaches 200 units from the centre and OtherImage starts at 275, so the two canvases do not
  // overlap and a hit on First or Second is never taken by Other. The group starts at 0.8 rather
  // than 1 so that removing it changes the picture too.
  Hud build() {
    Hud h{};
    h.holder = world.createObject("Holder");
    h.main = world.createObject("Main", h.holder);
    h.main->addBehaviour<Canvas>();
    h.box = panel(h.main, "Box", {0, 0}, {400, 400});
    h.box->addBehaviour<CanvasGroup>()->alpha = 0.8f;
    h.first = image(h.box, "First", {-100, 0}, {100, 100});
    h.second = image(h.box, "Second", {100, 0}, {100, 100});
    h.other = canvas("Other", 1);
    image(h.other, "OtherImage", {0, 300}, {50, 50});
    return h;
  }

  // A running count of layout passes. Tests compare two readings and never expect a particular
  // number.
  [[nodiscard]] uint64_t passes() const { return events->widgetLayout().passes(); }
};

TEST_F(LayoutCacheTest, FramesWithoutChangesReuseTheLayout) {
  build();
  frame();
  const std::vector<Seen> before = seen(world);
  // Read after seen(), so a pass made while the draw list is built would fall before the baseline.
  const uint64_t done = passes();
  frame(5);
  EXPECT_EQ(seen(world), before);
  EXPECT_EQ(passes(), done);
}

TEST_F(LayoutCacheTest, EveryKindOfChangeIsLaidOutAgain) {
  struct Case {
    const char* what;
    std::function<void(Hud&)> change;
    bool sameOnScreen = false; // laid out again to end up where it was
  };
  const Case cases[] = {
      {"a rect resized around its pivot",
       [](Hud& h) {
         h.first->get<RectTransform>()->setSizeDelta({60, 60});
       }},
      {"a rect's anchors",
       [](Hud& h) {
         h.first->get<RectTransform>()->setAnchors({0, 0}, {1, 1});
       }},
      {"a rect moved through its transform",
       [](Hud& h) { h.box->setLocalPosition(h.box->localPosition() + Vec3(30, 0, 0)); }},
      {"a rect turned",
       [](Hud& h) {
         h.second->setEulerAngles({0, 0, 45});
       }},
      {"the holder above a canvas scaled and moved",
       [](Hud& h) {
         // A canvas fills the screen wherever its parent stands, so the picture must come out the
         // same and only the pass count can show that the change was noticed.
         h.holder->setLocalScale({2, 2, 2});
         h.holder->setLocalPosition({50, 0, 0});
       },
       true},
      {"a widget deactivated", [](Hud& h) { h.second->setActive(false); }},
      {"a graphic disabled", [](Hud& h) { h.first->get<Image>()->setEnabled(false); }},
      {"a canvas disabled", [](Hud& h) { h.other->get<Canvas>()->setEnabled(false); }},
      {"a group faded", [](Hud& h) { h.box->get<CanvasGroup>()->alpha = 0.3f; }},
      {"a group removed", [](Hud& h) { h.box->get<CanvasGroup>()->destroy(); }},
      {"a canvas sorted below", [](Hud& h) { h.other->get<Canvas>()->sortOrder = -1; }},
      {"the canvas's reference resolution",
       [](Hud& h) {
         // Half the reference height on a 1080 pixel high screen doubles the scale: First goes
         // from 100 to 200 pixels wide.
         h.main->get<Canvas>()->referenceResolution = {960, 540};
       }},
      {"siblings reordered", [](Hud& h) { h.second->setSiblingIndex(0); }},
      {"a widget moved to another canvas", [](Hud& h) { h.first->setParent(h.other); }},
      {"a widget destroyed", [](Hud& h) { h.second->destroy(); }},
      {"a widget added",
       [this](Hud& h) {
         image(h.box, "Third", {0, 150}, {20, 20});
       }},
      {"the screen resized",
       [this](Hud&) {
         input->setScreenSize({1280, 720});
       }},
  };
  // The null holder marks the first round, when there is no earlier HUD to destroy.
  Hud h{};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (h.holder) {
      h.holder->destroy();
      h.other->destroy();
    }
    // The size is put back for every case, and a frame runs before build() so that neither the old
    // HUD's removal nor the resize can pass for the change under test.
    input->setScreenSize({1920, 1080});
    frame();
    h = build();
    frame(2);
    const std::vector<Seen> before = seen(world);
    const uint64_t done = passes();
    k.change(h);
    // A single frame: a change that showed up one frame late would fail.
    frame();
    const std::vector<Seen> after = seen(world);
    if (k.sameOnScreen)
      EXPECT_EQ(after, before);
    else
      EXPECT_NE(after, before);
    EXPECT_GT(passes(), done);
  }
}

TEST_F(LayoutCacheTest, HitsFollowAChange) {
  Hud h = build();
  frame();
  EXPECT_EQ(events->widgetAt(kCentre + Vec2(-100, 0)), h.first);
  // Layout units have y up and screen pixels y down, so (100, 200) is looked for at the centre
  // plus (100, -200).
  h.first->get<RectTransform>()->setAnchoredPosition({100, 200});
  frame();
  // Box still covers the old spot, so this also expects a panel without a graphic to take no hits.
  EXPECT_EQ(events->widgetAt(kCentre + Vec2(-100, 0)), nullptr);
  EXPECT_EQ(events->widgetAt(kCentre + Vec2(100, -200)), h.first);
}

TEST_F(LayoutCacheTest, ANewTextAndColourDrawWithoutALayout) {
  Hud h = build();
  auto* label = h.box->addBehaviour<Text>();
  label->text = "3 coins";
  frame();
  const uint64_t done = passes();
  label->text = "4 coins";
  // Both changes are plain field writes after the layout was made, so the draw list has to read
  // text and colour afresh.
  h.second->get<Image>()->color = {1, 0, 0, 1};
  frame();
  bool sawText = false, sawColour = false;
  for (const DrawItem& d : drawList(world)) {
    sawText = sawText || (d.kind == DrawItem::Kind::Text && d.text == "4 coins");
    // Alpha is not compared because Box's group fades it.
    sawColour = sawColour || (d.object == h.second && d.color.r == 1 && d.color.g == 0);
  }
  EXPECT_TRUE(sawText);
  EXPECT_TRUE(sawColour);
  // Checked after drawList, so a pass caused by building the list would be caught as well.
  EXPECT_EQ(passes(), done);
}
