// The widgets a player works: images and their fill, buttons and their click lists, sliders, scrollbars,
// toggles and drop-down lists.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <limits>

using namespace lp;
using namespace lp::test;

namespace {

/// A behaviour whose operation a button can bind by name.
class Counter : public SceneBehaviour {
public:
  int hits = 0;
  void hit() { ++hits; }
  static void describe(TypeBuilder<Counter>& t) { t.op("Hit", &Counter::hit); }
};

} // namespace

// The setter must clamp by itself, because nothing runs between a write and the read after it. NaN
// is the awkward row: it compares false with both bounds, so a plain minimum and maximum could let
// it through, and a stored NaN would fail the exact comparison with 0.
TEST_F(UiTest, FillAmountStaysWithinZeroAndOneOnEveryWrite) {
  struct Case {
    float written, stored;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.1f, 0}, {nan, 0}, {inf, 1}, {-inf, 0}, {1, 1}, {0, 0}};
  SceneObject* c = canvas();
  auto* bar = image(c, "Bar", {0, 0}, {100, 10})->get<Image>();
  for (const Case& k : cases) {
    bar->setFillAmount(k.written);
    EXPECT_EQ(bar->fillAmount(), k.stored) << "written " << k.written;
  }
  // The bars of the activities: a gain every frame with no bound of its own stops at full.
  bar->setFillAmount(0.9f);
  // The 0.01 alone adds 0.3 over the thirty rounds, so a sum without a bound would pass 1.2. Each
  // round reads back the stored value, so a tiny overshoot would also build up and miss the exact
  // 1.
  for (int i = 0; i < 30; ++i) bar->setFillAmount(bar->fillAmount() + kFrame / 100 + 0.01f);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(UiTest, FillAmountFromAFieldIsClampedWhenTheImageWakes) {
  SceneObject* c = canvas();
  SceneObject* o = world.createObject("Loaded", c);
  // Between these two calls the image exists but has not woken, as when a scene is loaded. The
  // write goes straight to the field's memory and bypasses setFillAmount, so only the clamp on
  // waking can turn the 3 into 1.
  world.beginConstruction();
  auto* img = o->addBehaviour<Image>();
  auto* field = typeOf<Image>().findField("fillAmount");
  // Stops the test here if the field is not registered under that name, since the next line uses
  // the pointer.
  ASSERT_NE(field, nullptr);
  *static_cast<float*>(field->access(static_cast<SceneBehaviour*>(img))) = 3.0f;
  world.endConstruction();
  EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(UiTest, ClickListsRunEachListenerAsOftenAsItWasAdded) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "OK", {0, 0}, {200, 100});
  auto* button = o->addBehaviour<Button>();
  auto* counter = world.createObject("Target")->addBehaviour<Counter>();
  // A scene-file binding, then code listeners: one added twice, one added and removed.
  button->onClick.bindings.push_back({Ref<EngineObject>(static_cast<SceneBehaviour*>(counter)), "Hit", {}});
  int twice = 0, never = 0;
  auto count = [&] { ++twice; };
  button->onClick.add(count);
  button->onClick.add(count);
  // add returns a handle, and remove takes out just that one entry. The callable itself cannot
  // serve as the key, since the same one may be in the list twice.
  auto gone = button->onClick.add([&] { ++never; });
  button->onClick.remove(gone);
  // This listener has the same target and operation as the scene's binding. Removing it must leave
  // the binding alone: a tap would count 0 hits if both went and 2 if neither did.
  button->onClick.add(*counter, "Hit");
  button->onClick.remove(*counter, "Hit");
  frame();

  tap(kCentre);
  EXPECT_EQ(twice, 2);
  EXPECT_EQ(never, 0);
  EXPECT_EQ(counter->hits, 1);

  button->onClick.removeAll(); // code listeners go, the scene's binding stays
  tap(kCentre);
  EXPECT_EQ(twice, 2);
  EXPECT_EQ(counter->hits, 2);

  button->setInteractable(false);
  tap(kCentre);
  // A direct press obeys the same switch as a tap, so code cannot run the list of a button that is
  // not interactable.
  button->press();
  EXPECT_EQ(counter->hits, 2);
}

// The binding to Press comes first, so the button is entered again before Hit has run. That inner
// press has to be dropped: it would otherwise start the list over at Press and never get to Hit.
// The second tap shows that the block ends with the outer click.
TEST_F(UiTest, AClickListThatPressesItsOwnButtonRunsOnce) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "Hype", {0, 0}, {200, 100});
  auto* button = o->addBehaviour<Button>();
  auto* counter = world.createObject("Target")->addBehaviour<Counter>();
  // "Press" sent to the button's own object reaches the button again.
  button->onClick.bindings.push_back({Ref<EngineObject>(o), "Press", {}});
  button->onClick.bindings.push_back({Ref<EngineObject>(static_cast<SceneBehaviour*>(counter)), "Hit", {}});
  frame();

  tap(kCentre);
  EXPECT_EQ(counter->hits, 1);
  tap(kCentre);
  EXPECT_EQ(counter->hits, 2) << "the button still works after the skipped repeat";
}

TEST_F(UiTest, ButtonTintFollowsThePointer) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "OK", {0, 0}, {200, 100});
  auto* button = o->addBehaviour<Button>();
  frame();
  // The button's image is the only thing on the canvas, so the front item is the button. The list
  // is built anew at each call, which is why the disabled colour can be read below without another
  // frame.
  auto tintNow = [&] { return drawList(world).front().color; };
  EXPECT_EQ(tintNow(), button->normalColor);
  input->mouseMove(kCentre);
  frame();
  EXPECT_EQ(tintNow(), button->highlightedColor);
  input->mouseDown();
  frame();
  EXPECT_EQ(tintNow(), button->pressedColor);
  input->mouseUp();
  input->mouseMove({10, 10});
  frame(2);
  EXPECT_EQ(tintNow(), button->normalColor);
  button->setInteractable(false);
  EXPECT_EQ(tintNow(), button->disabledColor);
}

TEST_F(UiTest, SliderReportsEachActualChangeOnce) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "Volume", {0, 0}, {1000, 40});
  auto* slider = o->addBehaviour<Slider>();
  std::vector<float> heard;
  // Listeners hear the stored value, not the one passed in. 0.5 is heard once, 2 is clamped and
  // heard as 1, and the following 1 changes nothing. The silent write leaves 0.2, so NaN, stored
  // as 0, is a real change and is heard.
  slider->onValueChanged.addWithValue([&](const Value& v) { heard.push_back(std::get<float>(v)); });
  slider->setValue(0.5f);
  slider->setValue(0.5f);
  slider->setValue(2.0f);
  slider->setValue(1.0f);
  slider->setValueWithoutNotify(0.2f);
  slider->setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.0f}));

  heard.clear();
  // The value is 0 here, which fits both the new range and whole numbers, so neither setting
  // reports anything. The first sound is 3.4 rounded to 3.
  slider->setMaxValue(10);
  slider->setWholeNumbers(true);
  slider->setValue(3.4f);
  slider->setValue(3.2f); // rounds to the same 3
  EXPECT_EQ(heard, (std::vector<float>{3.0f}));
}

TEST_F(UiTest, SliderFollowsTheFingerAndLaysOutItsFill) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "Volume", {0, 0}, {1000, 40});
  auto* slider = o->addBehaviour<Slider>();
  SceneObject* fill = image(o, "Fill", {0, 0}, {0, 0});
  slider->fillRect = fill->get<RectTransform>();
  int changes = 0;
  slider->onValueChanged.add([&] { ++changes; });
  frame();

  // The track is 1000 wide around x = 960, so it runs from 460 to 1460. The press gives (710 -
  // 460) / 1000 = 0.25 and the last move (1210 - 460) / 1000 = 0.75, which makes the fill 750 wide
  // although it was created with no size.
  dragFinger({710, 540}, {1210, 540}, 4); // from a quarter to three quarters of the track
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  EXPECT_EQ(changes, 5); // the press and each of the four moves
  EXPECT_NEAR(fill->get<RectTransform>()->screenRect().width, 750, 1e-3f);

  slider->direction = SlideDirection::BottomToTop;
  // Screen y grows downwards: the track's bottom edge is at 560, and 550 is 10 of its 40 pixels
  // above that.
  tap({960, 550}); // a quarter of the way up the 40 pixels
  EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
}

TEST_F(UiTest, ScrollbarSnapsToItsStepsAndCentresTheHandleOnThePointer) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "Scroll", {0, 0}, {1000, 40});
  auto* bar = o->addBehaviour<Scrollbar>();
  SceneObject* handle = image(o, "Handle", {0, 0}, {0, 0});
  bar->handleRect = handle->get<RectTransform>();
  bar->setSize(0.2f);
  frame();

  // The handle takes 0.2 of the 1000 pixels, so its left edge can travel 800. Centred on the
  // pointer, that edge is at (960 - 460 - 100) / 800 = 0.5. At x = 500 the same sum is negative
  // and is held at 0.
  tap({960, 540});
  EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
  EXPECT_NEAR(handle->get<RectTransform>()->screenRect().center().x, 960, 1e-3f);
  tap({500, 540}); // near the left end: the handle cannot go past it
  EXPECT_EQ(bar->value(), 0.0f);

  // Five steps lie at 0, 0.25, 0.5, 0.75 and 1. 0.6 is 2.4 steps and goes to the second, 0.65 is
  // 2.6 and goes to the third.
  bar->setNumberOfSteps(5);
  bar->setValue(0.6f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  bar->setValue(0.65f);
  EXPECT_FLOAT_EQ(bar->value(), 0.75f);
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
  SceneObject* c = canvas();
  auto* group = world.createObject("Tabs", c)->addBehaviour<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    SceneObject* o =
        image(c, "Tab" + std::to_string(i), {-300.0f + 300.0f * static_cast<float>(i), 0}, {200, 100});
    auto* t = o->addBehaviour<Toggle>();
    // The state is set before the toggle joins the group, so the group never receives two tabs
    // that are on.
    t->setIsOnWithoutNotify(i == 0);
    t->setGroup(group);
    // The index is captured by value because the loop variable is gone by the time a tap calls
    // this.
    t->onValueChanged.addWithValue([&heard, i](const Value& v) {
      heard.push_back(std::to_string(i) + (std::get<bool>(v) ? " on" : " off"));
    });
    tabs.push_back(t);
  }
  frame();

  tap({960, 540});
  // The order matters to listeners: the old tab reports off before the new one reports on.
  EXPECT_EQ(heard, (std::vector<std::string>{"0 off", "1 on"}));
  heard.clear();
  tap({960, 540}); // the tab that is on stays on
  EXPECT_TRUE(tabs[1]->isOn());
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(group->activeToggles(), std::vector<Toggle*>{tabs[1]});

  group->allowSwitchOff = true;
  tap({960, 540});
  EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(UiTest, ToggleShowsItsCheckMarkOnlyWhileOn) {
  SceneObject* c = canvas();
  SceneObject* box = image(c, "Box", {0, 0}, {50, 50});
  auto* toggle = box->addBehaviour<Toggle>();
  SceneObject* mark = image(box, "Mark", {0, 0}, {40, 40});
  toggle->graphic = mark->get<Image>();
  frame();
  // The toggle starts on, so one tap switches it off. The mark must then leave the draw list
  // altogether, with the box as the one item left.
  tap(kCentre);
  EXPECT_FALSE(toggle->isOn());
  auto items = drawList(world);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].object, box);
}

TEST_F(UiTest, DropdownOpensListsItsOptionsAndClosesOnAChoice) {
  SceneObject* c = canvas();
  SceneObject* o = image(c, "Objectives", {0, 300}, {600, 60});
  auto* dropdown = o->addBehaviour<Dropdown>();
  SceneObject* caption = panel(o, "Label", {0, 0}, {600, 60});
  dropdown->captionText = caption->addBehaviour<Text>();
  std::vector<int> heard;
  dropdown->onValueChanged.addWithValue([&](const Value& v) { heard.push_back(std::get<int>(v)); });
  dropdown->addOptions({"Reach the gym", "Lift the weights", "Go home"});
  // The value is already 0, so this reports nothing, and the list of heard values still starts
  // with the user's choice.
  dropdown->setValue(0);
  frame();
  EXPECT_EQ(caption->get<Text>()->text, "Reach the gym");

  tap({960, 240});
  ASSERT_TRUE(dropdown->isExpanded());
  // The list hangs under the caption, one item per option, drawn over every canvas.
  std::vector<std::string> labels;
  for (const DrawItem& d : drawList(world))
    if (d.kind == DrawItem::Kind::Text && d.sortOrder == 30000) labels.push_back(d.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Reach the gym", "Lift the weights", "Go home"}));

  // The caption is centred at y = 540 - 300 = 240 and ends at 270, where the list begins. One item
  // of 60 and half of the next give 360.
  tap({960, 270 + 60 + 30}); // the second item
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(caption->get<Text>()->text, "Lift the weights");
  EXPECT_EQ(heard, std::vector<int>{1});

  tap({960, 240});
  tap({100, 1000}); // outside the list
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 1);

  dropdown->setValue(7); // past the end: the last option
  EXPECT_EQ(dropdown->value(), 2);
  // Emptying the list puts the value back to 0 and blanks the caption without telling listeners:
  // the 2 from the clamped write stays the last value heard.
  dropdown->clearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->get<Text>()->text, "");
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}
