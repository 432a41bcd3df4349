// Transforms: where children end up, re-parenting, turning, Euler angles and point conversions.
// +Z is forward, +Y up, +X right; a positive yaw turns forward towards right, a positive pitch looks down.
#include "CoreTestKit.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace lp;

namespace {

class Transforms : public coretest::CoreTest {};

std::string str(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  // A NaN component makes the distance NaN, and the comparison is then false, so a broken vector
  // fails the check instead of slipping through.
  if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << str(actual) << " is not " << str(expected);
}

::testing::AssertionResult sameTurn(Quat actual, Quat expected, float degrees = 0.01f) {
  // The difference is measured as one angle instead of four quaternion components, so the
  // tolerance reads directly in degrees. A NaN angle fails the comparison below.
  float off = angleBetween(actual, expected);
  if (off <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << off << " degrees";
}

// The defaults leave an object unmoved, unturned and unscaled, so a test can give just the leading
// fields: {{1, 2, 3}} is a pure move.
struct Pose {
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// The pose is set after the object has its parent and through the local setters, so with a parent
// given it is relative to that parent, and without one it is the world pose.
SceneObject* place(World& w, const char* name, const Pose& p, SceneObject* parent = nullptr) {
  SceneObject* o = w.createObject(name, parent);
  o->setLocalPosition(p.position);
  o->setLocalEulerAngles(p.euler);
  o->setLocalScale(p.scale);
  return o;
}

TEST_F(Transforms, childWorldPositionFollowsItsParentsPose) {
  struct Case {
    const char* what;
    Pose parent;
    Vec3 childLocal;
    Vec3 expectedWorld;
  };
  // The last case pins the order. The child at (1, 0, 0) is scaled to (2, 0, 0), the yaw of 90
  // turns that to (0, 0, -2), and the move gives (10, 0, -2). Any other order would land
  // elsewhere.
  const std::vector<Case> cases{
      {"moved parent", {{1, 2, 3}}, {1, 0, 0}, {2, 2, 3}},
      {"yaw 90 turns forward to right", {{0, 0, 0}, {0, 90, 0}}, {0, 0, 1}, {1, 0, 0}},
      {"yaw 90 turns right to back", {{0, 0, 0}, {0, 90, 0}}, {1, 0, 0}, {0, 0, -1}},
      {"pitch 90 turns forward down", {{0, 0, 0}, {90, 0, 0}}, {0, 0, 1}, {0, -1, 0}},
      {"roll 90 turns right up", {{0, 0, 0}, {0, 0, 90}}, {1, 0, 0}, {0, 1, 0}},
      {"uniform scale", {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}, {1, 1, 1}, {2, 2, 2}},
      {"scale before turn before move", {{10, 0, 0}, {0, 90, 0}, {2, 1, 1}}, {1, 0, 0}, {10, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    SceneObject* parent = place(w, "Parent", c.parent);
    SceneObject* child = place(w, "Child", {c.childLocal}, parent);
    // The same pose is reached in three ways that must agree: through the child's own world
    // position, through the parent's point conversion, and back again through its inverse.
    EXPECT_TRUE(near(child->position(), c.expectedWorld));
    EXPECT_TRUE(near(parent->transformPoint(c.childLocal), c.expectedWorld));
    EXPECT_TRUE(near(parent->inverseTransformPoint(c.expectedWorld), c.childLocal));
  }
}

TEST_F(Transforms, grandchildComposesTheWholeChain) {
  SceneObject* street = place(world, "Street", {{0, 0, 5}, {0, 180, 0}});
  SceneObject* car = place(world, "Car", {{1, 0, 0}, {0, -90, 0}}, street);
  SceneObject* seat = place(world, "Seat", {{0, 0, 2}}, car);
  // The street faces backwards, so the car's local (1, 0, 0) becomes (-1, 0, 0) and, moved by the
  // street, (-1, 0, 5). The yaws add up to 180 - 90 = 90, which sends the seat's 2 units forward
  // to +X: (1, 0, 5).
  EXPECT_TRUE(near(car->position(), {-1, 0, 5}));
  EXPECT_TRUE(sameTurn(car->rotation(), fromEuler({0, 90, 0})));
  EXPECT_TRUE(near(seat->position(), {1, 0, 5}));
  EXPECT_TRUE(near(seat->forward(), {1, 0, 0}));

  seat->setPosition({0, 3, 0});
  EXPECT_TRUE(near(seat->position(), {0, 3, 0}));
  seat->setRotation(fromEuler({0, 45, 0}));
  EXPECT_TRUE(sameTurn(seat->rotation(), fromEuler({0, 45, 0})));
  // A world rotation is stored relative to the parent: the car already has a yaw of 90, so a world
  // yaw of 45 leaves -45 for the seat itself.
  EXPECT_TRUE(sameTurn(seat->localRotation(), fromEuler({0, -45, 0})));
}

TEST_F(Transforms, reparentingKeepsTheWorldPoseOnlyWhenAsked) {
  // Turned, moved and scaled at once, so a conversion that leaves out any of the three gives a
  // wrong number below.
  const Pose shelf{{5, 0, 0}, {0, 90, 0}, {2, 2, 2}};
  {
    World w;
    SceneObject* parent = place(w, "Shelf", shelf);
    SceneObject* cup = place(w, "Cup", {{5, 0, 3}});
    cup->setParent(parent, true);
    EXPECT_TRUE(near(cup->position(), {5, 0, 3}));
    EXPECT_TRUE(sameTurn(cup->rotation(), kIdentity));
    EXPECT_TRUE(near(cup->lossyScale(), {1, 1, 1}));
    // The cup is (0, 0, 3) away from the shelf. Undoing the yaw of 90 gives (-3, 0, 0), and
    // undoing the scale of 2 gives (-1.5, 0, 0). The scale becomes 1/2 and the yaw -90, which
    // reads as 270.
    EXPECT_TRUE(near(cup->localPosition(), {-1.5f, 0, 0}));
    EXPECT_TRUE(near(cup->localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(near(cup->localEulerAngles(), {0, 270, 0}));

    // With no parent, local and world pose are the same, so the original numbers must come back
    // after the round trip.
    cup->setParent(nullptr, true);
    EXPECT_TRUE(near(cup->localPosition(), {5, 0, 3}));
    EXPECT_TRUE(near(cup->localScale(), {1, 1, 1}));
    EXPECT_TRUE(sameTurn(cup->localRotation(), kIdentity));
  }
  {
    World w;
    SceneObject* parent = place(w, "Shelf", shelf);
    SceneObject* cup = place(w, "Cup", {{5, 0, 3}});
    cup->setParent(parent, false);
    EXPECT_TRUE(near(cup->localPosition(), {5, 0, 3}));
    // Here the local numbers stay and the world pose changes: (5, 0, 3) is scaled to (10, 0, 6),
    // turned to (6, 0, -10) and moved by 5 along X to (11, 0, -10).
    EXPECT_TRUE(near(cup->position(), {11, 0, -10}));
    EXPECT_TRUE(sameTurn(cup->rotation(), fromEuler({0, 90, 0})));
    EXPECT_TRUE(near(cup->lossyScale(), {2, 2, 2}));
  }
}

TEST_F(Transforms, reparentingUnderItsOwnChildIsRefused) {
  SceneObject* arm = world.createObject("Arm");
  SceneObject* hand = world.createObject("Hand", arm);
  hand->setLocalPosition({0, 1, 0});
  // Accepting this would close a loop, and a walk up the parents would never end. The refusal
  // leaves both links as they were. An object as its own parent, tried next, is the shortest such
  // loop.
  arm->setParent(hand);
  EXPECT_EQ(arm->parent(), nullptr);
  EXPECT_EQ(hand->parent(), arm);
  arm->setParent(arm);
  EXPECT_EQ(arm->parent(), nullptr);
  EXPECT_TRUE(logged("cannot become a child of its own descendant"));
}

TEST_F(Transforms, lookAtPointsForwardAtTheTarget) {
  struct Case {
    Vec3 target;
    Vec3 forward;
  };
  // In the two vertical cases forward is parallel to the world's up, so the usual cross product of
  // the two has no length and gives no sideways axis. The length and angle checks on up below
  // would fail on the NaN that normalising it brings.
  const std::vector<Case> cases{
      {{10, 0, 0}, {1, 0, 0}},                    // to the right
      {{0, 0, -5}, {0, 0, -1}},                   // behind
      {{0, -1, 1}, {0, -0.7071068f, 0.7071068f}}, // down at 45 degrees
      {{0, 10, 0}, {0, 1, 0}},                    // straight up: forward parallel to up
      {{0, -3, 0}, {0, -1, 0}},                   // straight down
      {{3, 4, 0}, {0.6f, 0.8f, 0}},               // up and to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.target));
    World w;
    SceneObject* camera = w.createObject("Camera");
    camera->lookAt(c.target);
    EXPECT_TRUE(near(camera->forward(), c.forward));
    EXPECT_NEAR(glm::length(camera->up()), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(camera->up(), camera->forward()), 0.0f, 1e-4f);
    // Looking straight up or down, the camera's up lies flat and its height is about 0, so the
    // upright check makes sense just for the other targets.
    if (std::abs(c.forward.y) < 0.99f) {
      EXPECT_GT(camera->up().y, 0.0f) << "no camera ends up upside down";
    }
  }
}

TEST_F(Transforms, lookAtUnderATurnedParentAndAtItself) {
  SceneObject* car = place(world, "Car", {{0, 0, 0}, {0, 90, 0}});
  SceneObject* head = place(world, "DriverHead", {{0, 1, 0}}, car);
  SceneObject* sign = place(world, "Sign", {{0, 1, 10}});
  head->lookAt(*sign);
  // The head is at (0, 1, 0) in the world and the sign 10 units ahead of it on Z, so forward is +Z
  // whatever way the car faces. To get there the head has to undo the car's yaw of 90, hence 270
  // in its local angles.
  EXPECT_TRUE(near(head->forward(), {0, 0, 1}));
  EXPECT_TRUE(near(head->localEulerAngles(), {0, 270, 0}));

  const Quat before = head->rotation();
  // The direction to its own position has no length and cannot be normalised, so the old rotation
  // has to stay.
  head->lookAt(head->position());
  EXPECT_TRUE(sameTurn(head->rotation(), before)) << "looking at its own position changes nothing";
}

TEST_F(Transforms, rotatingAboutOwnAxesDiffersFromWorldAxes) {
  // A camera looking straight down, turned 90 degrees about "up".
  Pose down{{0, 0, 0}, {90, 0, 0}};
  SceneObject* self = place(world, "SelfCam", down);
  SceneObject* global = place(world, "WorldCam", down);
  // Pitched down by 90, the camera has its forward at world down and its own up at world forward.
  // Turning about its own up swings forward to +X. Turning about the world's up leaves forward
  // pointing down and swings the camera's up to +X instead.
  self->rotate(Vec3{0, 90, 0}, Space::Self);
  global->rotate(Vec3{0, 90, 0}, Space::World);
  EXPECT_TRUE(near(self->forward(), {1, 0, 0})) << "its own up is world forward";
  EXPECT_TRUE(near(global->forward(), {0, -1, 0})) << "still looking down";
  EXPECT_TRUE(near(global->up(), {1, 0, 0}));

  SceneObject* wheel = place(world, "Wheel", down);
  wheel->rotate(kUp, 90, Space::Self);
  EXPECT_TRUE(sameTurn(wheel->rotation(), self->rotation())) << "axis-angle agrees with Euler";

  // The door's yaw of 90 is inherited by the mirror. A world yaw of 90 on top makes 180, so
  // forward is -Z, and a pitch about its own X axis then turns it down.
  SceneObject* child = place(world, "Mirror", {}, place(world, "Door", {{0, 0, 0}, {0, 90, 0}}));
  child->rotate(Vec3{0, 90, 0}, Space::World);
  EXPECT_TRUE(near(child->forward(), {0, 0, -1}));
  child->rotate(Vec3{90, 0, 0}, Space::Self);
  EXPECT_TRUE(near(child->forward(), {0, -1, 0}));
}

TEST_F(Transforms, orbitingMovesAndTurnsTogether) {
  SceneObject* moon = place(world, "Satellite", {{1, 0, 0}});
  // Position and facing both take the 90 degree turn: right goes to back, so (1, 0, 0) becomes (0,
  // 0, -1), and forward goes to right.
  moon->rotateAround({0, 0, 0}, kUp, 90);
  EXPECT_TRUE(near(moon->position(), {0, 0, -1}));
  EXPECT_TRUE(near(moon->forward(), {1, 0, 0}));

  SceneObject* walker = place(world, "Walker", {{0, 0, 0}, {0, 90, 0}});
  // Without a space argument the move is along the walker's own axes. With its yaw of 90, 2 units
  // forward are 2 units along +X; the next call names the world's axes and adds 2 along Z.
  walker->translate({0, 0, 2});
  EXPECT_TRUE(near(walker->position(), {2, 0, 0})) << "forward in its own frame";
  walker->translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(near(walker->position(), {2, 0, 2}));
}

TEST_F(Transforms, eulerAnglesRoundTripToTheSameRotation) {
  struct Case {
    Vec3 in;
    Vec3 out; // what toEuler reports; the rotation is the same either way
  };
  // A pitch beyond 90 comes back as one on the near side with yaw and roll both turned by 180: 100
  // becomes 180 - 100 = 80. The other angles here are merely wrapped into [0, 360), so -10 reads
  // 350 and 450 reads 90.
  const std::vector<Case> cases{
      {{10, 20, 30}, {10, 20, 30}},         // pitch, yaw and roll at once
      {{0, 0, 0}, {0, 0, 0}},               // no turn reads zero, not 360
      {{-10, 0, 0}, {350, 0, 0}},           // negative angles come back in [0, 360)
      {{0, -90, 0}, {0, 270, 0}},           // a left turn
      {{0, 450, 0}, {0, 90, 0}},            // more than a full turn
      {{45, 180, 270}, {45, 180, 270}},     // facing back, rolled over
      {{100, 0, 0}, {80, 180, 180}},        // past straight down: the same turn, other angles
      {{89, 30, 40}, {89, 30, 40}},         // close to straight down
      {{-89.5f, 10, 20}, {270.5f, 10, 20}}, // close to straight up
      {{0, 359.9f, 0}, {0, 359.9f, 0}},     // just short of a full turn stays there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.in));
    Vec3 e = toEuler(fromEuler(c.in));
    // The numbers are compared as they are, so a zero that came back as 360 would fail although it
    // is the same turn. The tolerance is in degrees and wider than the default for positions.
    EXPECT_TRUE(near(e, c.out, 2e-3f));
    // Holds whatever angles were chosen: converting them back must give the rotation that went in.
    EXPECT_TRUE(sameTurn(fromEuler(e), fromEuler(c.in)));
  }
}

TEST_F(Transforms, eulerAnglesAtGimbalLockStillGiveTheSameRotation) {
  // Looking straight up or down, yaw and roll act on the same axis: only the rotation must survive.
  for (Vec3 in : {Vec3{90, 0, 0}, Vec3{90, 30, 0}, Vec3{90, 30, 40}, Vec3{-90, 10, 20}, Vec3{270, 200, 100},
                  Vec3{89.999f, 50, 60}, Vec3{-89.999f, 50, 60}}) {
    SCOPED_TRACE(str(in));
    Vec3 e = toEuler(fromEuler(in));
    // Near the poles a rounding error can push a sine just past 1, and its arcsine would be NaN.
    // Each angle must also stay inside the half-open range, so 360 itself is not allowed.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
      EXPECT_FALSE(std::isnan(a));
    }
    EXPECT_TRUE(sameTurn(fromEuler(e), fromEuler(in), 0.05f));
    // Just the combined effect of yaw and roll can be recovered here, so many pairs would fit. The
    // rule is roll 0: an input like (90, 30, 40) comes back with the yaw carrying both.
    EXPECT_NEAR(e.z, 0.0f, 1e-3f) << "the roll is folded into the yaw";
  }
}

TEST_F(Transforms, pointsDirectionsAndVectorsThroughANestedScaledObject) {
  SceneObject* parent = place(world, "Parent", {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}});
  SceneObject* o = place(world, "Lever", {{0, 0, 1}, {0, 0, 90}, {1, 3, 1}}, parent);
  // The roll turns (1, 0, 0) to (0, 1, 0) and the lever's own offset makes it (0, 1, 1). The
  // parent scales that to (0, 2, 2), turns it to (2, 2, 0) and moves it to (3, 4, 3).
  EXPECT_TRUE(near(o->transformPoint({1, 0, 0}), {3, 4, 3}));
  EXPECT_TRUE(near(o->inverseTransformPoint({3, 4, 3}), {1, 0, 0}));
  EXPECT_TRUE(near(o->transformDirection({1, 0, 0}), {0, 1, 0})) << "directions ignore scale";
  EXPECT_TRUE(near(o->inverseTransformDirection({0, 1, 0}), {1, 0, 0}));
  // The lever's Y scale makes this (0, 3, 0), its roll (-3, 0, 0), the parent's scale (-6, 0, 0)
  // and the parent's yaw (0, 0, 6). Neither position is added, unlike for a point.
  EXPECT_TRUE(near(o->transformVector({0, 1, 0}), {0, 0, 6})) << "vectors are scaled, never moved";
  EXPECT_TRUE(near(o->inverseTransformVector({0, 0, 6}), {0, 1, 0}));
  EXPECT_TRUE(near(o->lossyScale(), {2, 6, 2}));

  // The wider tolerance leaves room for rounding, which grows with coordinates of this size.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, -2, 3}, Vec3{-7, 0.5f, 100}})
    EXPECT_TRUE(near(o->inverseTransformPoint(o->transformPoint(p)), p, 1e-3f)) << str(p);
}

TEST_F(Transforms, positionThatIsNotANumberIsIgnored) {
  SceneObject* ball = place(world, "Ball", {{1, 2, 3}});
  ball->setPosition({std::nanf(""), 0, 0});
  // One NaN component is enough to have the rotation refused. Both bad writes must leave the
  // earlier values in place, as a NaN here would spread to the children through their world poses.
  ball->setLocalRotation(Quat(std::nanf(""), 0, 0, 0));
  EXPECT_TRUE(near(ball->position(), {1, 2, 3}));
  EXPECT_TRUE(sameTurn(ball->rotation(), kIdentity));
  EXPECT_TRUE(logged("Ball: ignored a position that is not a number"));
}

} // namespace

TEST_F(Transforms, keptWorldRotationAndScaleFollowEveryChangeUpTheChain) {
  SceneObject* street = place(world, "Street", {{0, 0, 0}, {0, 90, 0}, {2, 2, 2}});
  SceneObject* car = place(world, "Car", {{1, 0, 0}, {0, 0, 0}, {1, 3, 1}}, street);
  SceneObject* seat = place(world, "Seat", {{0, 0, 1}}, car);
  // Read once, so the kept values are in place before each change.
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 euler;
    Vec3 scale;
  };
  // The order of the cases matters, because each change builds on the ones before: the car's yaw
  // of -30 is still there when the street scales, and again when the seat comes back under the
  // car.
  const std::vector<Case> cases{
      {"as built", [] {}, {0, 90, 0}, {2, 6, 2}},
      {"the root turns",
       [&] {
         street->setLocalEulerAngles({0, 0, 0});
       },
       {0, 0, 0},
       {2, 6, 2}},
      {"the middle turns",
       [&] {
         car->setLocalEulerAngles({0, -30, 0});
       },
       {0, -30, 0},
       {2, 6, 2}},
      {"the root scales",
       [&] {
         street->setLocalScale({1, 1, 1});
       },
       {0, -30, 0},
       {1, 3, 1}},
      {"the seat moves to the root", [&] { seat->setParent(nullptr, false); }, {0, 0, 0}, {1, 1, 1}},
      {"and back under the car", [&] { seat->setParent(car, false); }, {0, -30, 0}, {1, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // These reads also prepare the next case: they leave freshly kept values on the seat, which
    // the next change further up has to make stale.
    EXPECT_TRUE(sameTurn(seat->rotation(), fromEuler(c.euler)));
    EXPECT_TRUE(near(seat->lossyScale(), c.scale));
    EXPECT_TRUE(near(seat->forward(), fromEuler(c.euler) * kForward));
  }
}

TEST_F(Transforms, aWatchedObjectIsHeardOnceEachTimeItLeavesASettledPose) {
  struct Counter final : MoveListener {
    std::vector<std::string> moved;
    void objectMoved(SceneObject& o) override { moved.push_back(o.name()); }
  } counter;
  world.addMoveListener(counter);
  SceneObject* parent = place(world, "Parent", {});
  SceneObject* watched = place(world, "Watched", {}, parent);
  SceneObject* other = place(world, "Other", {}, parent);
  // Watching begins after the objects are placed, so building the scene is not heard. The read
  // that follows settles the pose, so that the next move counts as leaving it.
  watched->watchMoves(true);
  (void)watched->localToWorld();
  (void)other->localToWorld();

  const uint64_t version = world.transformVersion();
  parent->setLocalPosition({1, 0, 0});
  parent->setLocalPosition({2, 0, 0}); // not settled in between: no second call
  // The parent moved twice but the watched child is heard once, since nobody read its pose in
  // between. Other had its pose read too, yet it is not watched and stays silent.
  EXPECT_EQ(counter.moved, std::vector<std::string>{"Watched"});
  EXPECT_GT(world.transformVersion(), version);

  // Only a read of its own pose settles it: then the next change is heard again.
  EXPECT_TRUE(near(Vec3(watched->localToWorld()[3]), {2, 0, 0}));
  // The pose was read just before, so this change is heard as the second call. A change of scale
  // counts like a move.
  watched->setLocalScale({2, 2, 2});
  EXPECT_EQ(counter.moved.size(), 2u);

  const uint64_t hierarchy = world.hierarchyVersion();
  (void)watched->localToWorld();
  // Changing the parent counts as leaving the pose too, and it raises the hierarchy version
  // besides.
  watched->setParent(nullptr);
  EXPECT_EQ(counter.moved.size(), 3u);
  EXPECT_GT(world.hierarchyVersion(), hierarchy);

  watched->watchMoves(false);
  (void)watched->localToWorld();
  // The pose was settled again first, so the silence comes from watching being switched off and
  // not from a missing read.
  watched->setLocalPosition({5, 5, 5});
  EXPECT_EQ(counter.moved.size(), 3u);
  // The counter lives on this function's stack while the world belongs to the fixture and outlasts
  // it, so the listener has to be taken out before the test returns.
  world.removeMoveListener(counter);
}
