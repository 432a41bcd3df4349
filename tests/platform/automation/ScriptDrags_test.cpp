// Scripted drags: the finger goes down on the source, moves over the frames of the drag, lifts at the end.
#include "AutomationTestKit.h"

#include "platform/ui/PointerEvents.h"

#include <algorithm>

namespace lp {
namespace {

using autotest::OnUpdate;
using autotest::ScriptTest;
using autotest::UiBuilder;

// A picture that can be dragged, and an outline that records what was dropped on it.
class Draggable : public SceneBehaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
  int begins = 0, drags = 0, ends = 0;
  void onBeginDrag(const PointerEvent&) override { ++begins; }
  void onDrag(const PointerEvent&) override { ++drags; }
  void onEndDrag(const PointerEvent&) override { ++ends; }
};

class Outline : public SceneBehaviour, public DropHandler {
public:
  std::vector<SceneObject*> dropped;
  void onDrop(const PointerEvent& e) override { dropped.push_back(e.dragged); }
};

struct Board {
  explicit Board(World& world) : ui(world) {
    apple = &ui.panel(ui.canvas, "Apple", {-400, 0}, {150, 150})->object();
    drag = apple->addBehaviour<Draggable>();
    basket = ui.panel(ui.canvas, "Basket", {400, 0}, {300, 300})->object().addBehaviour<Outline>();
    basket->object().setFileId("basket");
  }
  UiBuilder ui;
  SceneObject* apple;
  Draggable* drag;
  Outline* basket;
};

TEST_F(ScriptTest, ADragGoesFromSourceToTargetOverItsFramesAndDropsThere) {
  Board board(world);
  std::vector<Touch> trail; // the script's finger as the game sees it, frame by frame
  onUpdate([&](OnUpdate&) { trail.insert(trail.end(), input->touches().begin(), input->touches().end()); });
  ScriptRunner r = runner("drag Canvas/Apple #basket 0.5");
  EXPECT_EQ(play(r), 0) << r.failure();

  EXPECT_EQ(r.framesRun(), 1u + 30u + 1u) << "down, 30 moves, up";
  ASSERT_EQ(trail.size(), 32u);
  EXPECT_EQ(trail.front().phase, TouchPhase::Began);
  EXPECT_NEAR(trail.front().position.x, 560, 0.5f);
  EXPECT_NEAR(trail[15].position.x, 560 + 800 * 15 / 30.0f, 0.5f) << "the moves are spread evenly";
  EXPECT_EQ(trail.back().phase, TouchPhase::Ended);
  EXPECT_NEAR(trail.back().position.x, 1360, 0.5f);
  EXPECT_NEAR(trail.back().position.y, 540, 0.5f);

  EXPECT_EQ(board.drag->begins, 1);
  EXPECT_EQ(board.drag->ends, 1);
  EXPECT_GT(board.drag->drags, 20);
  ASSERT_EQ(board.basket->dropped.size(), 1u);
  EXPECT_EQ(board.basket->dropped[0], board.apple);
}

TEST_F(ScriptTest, DragByDistancesAreInPixelsOfTheReferenceScreen) {
  input->setScreenSize({1280, 720});
  Board board(world);
  std::vector<Touch> trail; // the script's finger as the game sees it, frame by frame
  onUpdate([&](OnUpdate&) { trail.insert(trail.end(), input->touches().begin(), input->touches().end()); });
  ScriptRunner r = runner("drag-by Canvas/Apple 300 -150\n");
  EXPECT_EQ(play(r), 0) << r.failure();

  EXPECT_EQ(r.framesRun(), 1u + 18u + 1u) << "0.3 s of moves by default";
  ASSERT_FALSE(trail.empty());
  // The canvas fits its 1080 reference height into 720 pixels: the apple sits at (-400, 0) * 2/3.
  const Vec2 start{640 - 400 * 2 / 3.0f, 360};
  EXPECT_NEAR(trail.front().position.x, start.x, 0.5f);
  EXPECT_NEAR(trail.back().position.x, start.x + 200, 0.5f);
  EXPECT_NEAR(trail.back().position.y, start.y - 100, 0.5f);
}

TEST_F(ScriptTest, ADragFailsWhenItsSourceCannotBeTouchedOrItsTargetIsHidden) {
  Board board(world);
  board.ui.panel(board.ui.canvas, "Shelf", {-400, 0}, {200, 200});
  ScriptRunner covered = runner("drag Canvas/Apple Canvas/Basket");
  EXPECT_EQ(play(covered), 1);
  EXPECT_EQ(covered.failure(),
            "t.txt:1: expected to drag Canvas/Apple but Canvas/Shelf is hit first at (560, 540)");

  world.findIncludingInactive("Canvas/Shelf")->setActive(false);
  board.basket->object().setActive(false);
  ScriptRunner hidden = runner("drag Canvas/Apple #basket");
  EXPECT_EQ(play(hidden), 1);
  EXPECT_EQ(hidden.failure(), "t.txt:1: expected to drag onto #basket but it is inactive");
  EXPECT_TRUE(board.basket->dropped.empty());
}

// A pedal that counts the frames it is held down, as an on-screen car pedal reads it.
class Pedal : public SceneBehaviour, public PointerDownHandler, public PointerUpHandler {
public:
  bool down = false;
  int downs = 0, ups = 0, framesHeld = 0;
  void onPointerDown(const PointerEvent&) override { down = true, ++downs; }
  void onPointerUp(const PointerEvent&) override { down = false, ++ups; }
  void update() override { framesHeld += down ? 1 : 0; }
};

TEST_F(ScriptTest, AHoldPutsAFingerOnEachTargetTogetherAndLiftsThemAfterItsSeconds) {
  UiBuilder ui(world);
  Pedal* gas = ui.panel(ui.canvas, "Gas", {400, -200}, {150, 200})->object().addBehaviour<Pedal>();
  Pedal* right = ui.panel(ui.canvas, "Right", {-400, -200}, {150, 150})->object().addBehaviour<Pedal>();
  gas->object().setFileId("gas");
  size_t mostFingers = 0;
  onUpdate([&](OnUpdate&) { mostFingers = std::max(mostFingers, input->touchCount()); });
  ScriptRunner r = runner("hold #gas Canvas/Right 0.5\nhold #gas 0.1\n");
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(mostFingers, 2u) << "both fingers down at once";
  EXPECT_EQ(right->downs, 1);
  EXPECT_EQ(right->ups, 1);
  EXPECT_EQ(right->framesHeld, 30) << "held for its half second";
  EXPECT_EQ(gas->downs, 2);
  EXPECT_EQ(gas->ups, 2);
  EXPECT_FALSE(gas->down);
  EXPECT_EQ(r.framesRun(), (1u + 29u + 1u) + (1u + 5u + 1u)) << "down, held, up: for each line";

  // A target a finger cannot reach fails the line before any finger goes down.
  ui.panel(ui.canvas, "Cover", {-400, -200}, {300, 300});
  ScriptRunner covered = runner("hold #gas Canvas/Right 1");
  EXPECT_EQ(play(covered), 1);
  EXPECT_EQ(covered.failure(),
            "t.txt:1: expected to hold Canvas/Right but Canvas/Cover is hit first at (560, 740)");
  EXPECT_EQ(gas->downs, 2);
}

} // namespace
} // namespace lp
