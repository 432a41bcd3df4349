// The event system: which widget a finger lands on, the order of the events it gets, bubbling, drags
// and drops, several fingers at once, and pointer events on 3D objects.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/PointerActions.h"

#include <map>
#include <string>
#include <vector>

using namespace lp;
using namespace lp::test;

namespace {

/// Writes every event it hears, as "name:event", into a shared journal.
class Recorder : public SceneBehaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler {
public:
  // Borrowed from the fixture by EventTest::recorder(); while null, note() still keeps the events
  // but writes no line.
  std::vector<std::string>* journal = nullptr;
  PointerEvent last;
  // Newest event of each kind, so a drop or end-drag can still be examined after later events have
  // replaced `last`.
  std::map<std::string, PointerEvent> byKind;
  // The nine handlers all end here, which keeps journal order equal to call order, across objects
  // too when they share one journal.
  void note(const char* what, const PointerEvent& e) {
    last = e;
    byKind[what] = e;
    if (journal) journal->push_back(name() + ":" + what);
  }
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerClick(const PointerEvent& e) override { note("click", e); }
  void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
  void onPointerExit(const PointerEvent& e) override { note("exit", e); }
  void onBeginDrag(const PointerEvent& e) override { note("begin-drag", e); }
  void onDrag(const PointerEvent& e) override {
    // Like the sorting activities: the picture follows the finger.
    object().setPosition(Vec3(e.position, 0));
    note("drag", e);
  }
  void onEndDrag(const PointerEvent& e) override { note("end-drag", e); }
  void onDrop(const PointerEvent& e) override { note("drop", e); }
};

/// Only listens for clicks.
class ClickCounter : public SceneBehaviour, public PointerClickHandler {
public:
  int clicks = 0;
  void onPointerClick(const PointerEvent&) override { ++clicks; }
};

/// Stands in for the physics module: one 3D object covers the right half of the screen.
class HalfScreenRaycaster : public PointerRaycaster {
public:
  SceneObject* target = nullptr;
  // Strictly right of 960, so x = 960 itself is a miss; height plays no part.
  SceneObject* hitObject(Vec2 p) override { return p.x > 960 ? target : nullptr; }
};

} // namespace

class EventTest : public UiTest {
protected:
  Recorder* recorder(SceneObject* o) {
    auto* r = o->addBehaviour<Recorder>();
    r->journal = &journal;
    return r;
  }
  std::vector<std::string> journal;
};

// The later sibling lies on top. Back spans 760 to 1160 across and Front 860 to 1260, so x = 1000
// is in both and x = 800 in Back alone.
TEST_F(EventTest, ATapLandsOnTheTopmostOfTwoOverlappingButtons) {
  SceneObject* c = canvas();
  int backClicks = 0, frontClicks = 0;
  image(c, "Back", {0, 0}, {400, 400})->addBehaviour<Button>()->onClick.add([&] { ++backClicks; });
  image(c, "Front", {100, 0}, {400, 400})->addBehaviour<Button>()->onClick.add([&] { ++frontClicks; });
  frame();
  tap({1000, 540}); // where both overlap
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  tap({800, 540}); // the back one alone
  EXPECT_EQ(backClicks, 1);
}

TEST_F(EventTest, ATapGoesEnterDownUpClickExitWithPixelPositions) {
  SceneObject* c = canvas();
  Recorder* r = recorder(image(c, "Key", {0, 0}, {200, 200}));
  frame();
  input->touchDown(3, {970, 550});
  frame();
  EXPECT_EQ(r->last.pointerId, 3);
  EXPECT_EQ(r->last.position, Vec2(970, 550));
  EXPECT_TRUE(events->isPointerOverUi());
  // The lift is 5 pixels right and 2 down of the press: still a click, and pressPosition must not
  // follow the finger.
  input->touchUp(3, {975, 552});
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Key:enter", "Key:down", "Key:up", "Key:click", "Key:exit"}));
  EXPECT_EQ(r->last.pressPosition, Vec2(970, 550));
  frame();
  EXPECT_FALSE(events->isPointerOverUi());
}

// The finger hits Icon, the topmost image at the centre, and the click climbs from there: Inner
// takes it and Card, further up, hears nothing.
TEST_F(EventTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
  SceneObject* c = canvas();
  SceneObject* card = image(c, "Card", {0, 0}, {400, 400});
  auto* outer = card->addBehaviour<ClickCounter>();
  SceneObject* inner = image(card, "Inner", {0, 0}, {200, 200});
  auto* middle = inner->addBehaviour<ClickCounter>();
  SceneObject* icon = image(inner, "Icon", {0, 0}, {100, 100}); // handles nothing itself
  frame();
  tap(kCentre);
  EXPECT_EQ(middle->clicks, 1);
  EXPECT_EQ(outer->clicks, 0);
  // A disabled handler is passed over, so the same tap now climbs past Inner to Card.
  inner->get<ClickCounter>()->setEnabled(false);
  tap(kCentre);
  EXPECT_EQ(outer->clicks, 1);
  (void)icon;
}

// The recorder moves Apple along with the finger from x = 560 to 1360, the middle of Outline. At
// the lift Apple sits over Outline itself, yet the drop has to name Outline as what was hit.
TEST_F(EventTest, DropReachesTheTargetBeforeEndDragReachesTheDraggedItem) {
  SceneObject* c = canvas();
  Recorder* outline = recorder(image(c, "Outline", {400, 0}, {200, 200}));
  Recorder* item = recorder(image(c, "Apple", {-400, 0}, {100, 100}));
  frame();
  dragFinger({560, 540}, {1360, 540}, 4);

  // Drag steps repeat and hover changes depend on where the picture is, so both are left out.
  // Apple handles clicks too, so the missing "Apple:click" shows that the drag used up the press.
  std::vector<std::string> order;
  for (const std::string& e : journal)
    if (e != "Apple:drag" && e.find("enter") == std::string::npos && e.find("exit") == std::string::npos)
      order.push_back(e);
  EXPECT_EQ(order, (std::vector<std::string>{"Apple:down", "Apple:begin-drag", "Apple:up", "Outline:drop",
                                             "Apple:end-drag"}));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Apple:drag"), 4);
  EXPECT_EQ(item->byKind["end-drag"].dragged, &item->object());
  EXPECT_EQ(outline->byKind["drop"].dragged, &item->object());
  EXPECT_EQ(outline->byKind["drop"].hit, &outline->object());
  EXPECT_EQ(Vec2(item->object().position()), Vec2(1360, 540));
}

TEST_F(EventTest, ADragWhoseItemIsDestroyedOnTheWayDropsNothing) {
  SceneObject* c = canvas();
  recorder(image(c, "Outline", {400, 0}, {200, 200}));
  SceneObject* apple = image(c, "Apple", {-400, 0}, {100, 100});
  recorder(apple);
  frame();
  input->touchDown(0, {560, 540});
  frame();
  input->touchMove(0, {900, 540});
  frame();
  // Destroyed between two frames with the finger still down and the drag under way, so the next
  // move and the lift arrive with no item left to drag.
  apple->destroy();
  input->touchMove(0, {1360, 540});
  frame();
  input->touchUp(0, {1360, 540});
  frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Outline:drop"), 0);
  // The finger did reach Outline, so the missing drop comes from the lost item and not from a
  // missed target.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Outline:enter"), 1);
}

TEST_F(EventTest, DraggingSomethingElseCancelsTheClickAndSmallMovesDoNot) {
  SceneObject* c = canvas();
  SceneObject* strip = panel(c, "Strip", {0, 0}, {800, 200});
  auto* drags = strip->addBehaviour<PointerActions>();
  int dragged = 0;
  drags->drag.add([&] { ++dragged; });
  int clicks = 0;
  // Level1 handles the click and its parent Strip the drag. Level1 spans 860 to 1060 across, so
  // the 60 pixel drag lifts at 1020, still on the button: leaving it is not what cancels the
  // click.
  image(strip, "Level1", {0, 0}, {200, 200})->addBehaviour<Button>()->onClick.add([&] { ++clicks; });
  frame();

  dragFinger(kCentre, kCentre + Vec2(6, 0), 3); // under the drag threshold: a tap
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dragged, 0);
  dragFinger(kCentre, kCentre + Vec2(60, 0), 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(dragged, 0);
}

TEST_F(EventTest, EmptyActionListsLetEventsPassToTheParent) {
  SceneObject* c = canvas();
  SceneObject* button = image(c, "Buy", {0, 0}, {300, 300});
  int clicks = 0;
  button->addBehaviour<Button>()->onClick.add([&] { ++clicks; });
  SceneObject* picture = image(button, "Picture", {0, 0}, {200, 200});
  auto* actions = picture->addBehaviour<PointerActions>();
  int ends = 0;
  // The only filled list. With no click action here the tap passes up to Buy, while the drag stays
  // with Picture although its other drag lists are empty.
  actions->endDrag.add([&] { ++ends; });
  frame();
  tap(kCentre);
  EXPECT_EQ(clicks, 1);
  dragFinger(kCentre, kCentre + Vec2(100, 0));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks, 1);
}

// Each step gets a frame of its own, which fixes the journal's order. Finger 0 lifts while finger
// 1 is still down, and Right must hear nothing of it.
TEST_F(EventTest, EachFingerIsItsOwnPointer) {
  SceneObject* c = canvas();
  Recorder* left = recorder(image(c, "Left", {-500, 0}, {200, 200}));
  Recorder* right = recorder(image(c, "Right", {500, 0}, {200, 200}));
  frame();
  input->touchDown(0, {460, 540});
  frame();
  input->touchDown(1, {1460, 540});
  frame();
  input->touchUp(0, {460, 540});
  frame();
  input->touchUp(1, {1460, 540});
  frame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Left:enter", "Left:down", "Right:enter", "Right:down", "Left:up",
                                      "Left:click", "Left:exit", "Right:up", "Right:click", "Right:exit"}));
  EXPECT_EQ(left->last.pointerId, 0);
  EXPECT_EQ(right->last.pointerId, 1);
}

// A cancel still sends up and exit, so a widget that reacted to down and enter is released; only
// the click is withheld.
TEST_F(EventTest, ACancelledTouchReleasesWithoutAClick) {
  SceneObject* c = canvas();
  recorder(image(c, "Key", {0, 0}, {200, 200}));
  frame();
  input->touchDown(0, kCentre);
  frame();
  input->touchCancel(0);
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Key:enter", "Key:down", "Key:up", "Key:exit"}));
}

TEST_F(EventTest, TheMouseHoversAndClicksLikeAFinger) {
  SceneObject* c = canvas();
  recorder(image(c, "Key", {0, 0}, {200, 200}));
  frame();
  input->mouseMove(kCentre);
  frame();
  input->mouseDown();
  frame();
  input->mouseUp();
  frame();
  // Unlike a finger, the mouse goes on hovering after its button is released, so the exit comes
  // only with this move off the key.
  input->mouseMove({10, 10});
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Key:enter", "Key:down", "Key:up", "Key:click", "Key:exit"}));
}

TEST_F(EventTest, PointersMissingTheUiReachTheThreeDObjectUnderThem) {
  // A local that the event system is given by pointer, hence the removeRaycaster at the end of the
  // test, while it still exists.
  HalfScreenRaycaster rays;
  SceneObject* character = world.createObject("Character");
  rays.target = character;
  recorder(character);
  events->addRaycaster(&rays);
  SceneObject* c = canvas();
  recorder(image(c, "Button", {500, 0}, {200, 200})); // over the character's half
  frame();

  tap({1700, 540});
  EXPECT_EQ(journal, (std::vector<std::string>{"Character:enter", "Character:down", "Character:up",
                                               "Character:click", "Character:exit"}));
  journal.clear();
  // Button spans 1360 to 1560 across, so x = 1460 lies over both it and Character, and the UI
  // wins; x = 1700 lies over Character alone.
  input->touchDown(0, {1460, 540});
  frame();
  EXPECT_TRUE(events->isPointerOverUi(0));
  EXPECT_EQ(journal, (std::vector<std::string>{"Button:enter", "Button:down"}));
  input->touchUp(0, {1460, 540});
  frame();

  journal.clear();
  input->touchDown(0, {1700, 540});
  frame();
  EXPECT_FALSE(events->isPointerOverUi());
  EXPECT_EQ(events->hoveredObject(0), character);
  input->touchUp(0, {1700, 540});
  frame();
  tap({100, 540}); // nothing anywhere
  // The raycaster returns null for x = 100, so the five lines are those of the press at 1700
  // before it.
  EXPECT_EQ(journal.size(), 5u);
  events->removeRaycaster(&rays);
}
