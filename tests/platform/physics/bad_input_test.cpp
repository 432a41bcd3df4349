/*
 * Gives colliders, bodies, wheels, controllers and queries values that cannot be simulated, and
 * checks that they are ignored and reported. In the table test each case sets up one bad object
 * and hands back a closure; the loop runs 20 frames, calls the closure, then counts the log lines
 * written since a mark. The other tests cover queries with degenerate arguments and a collider
 * that gets a valid size later.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace lp;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Counts the lines logged since mark that hold both texts, so a line that names the object but
// makes a different complaint does not count.
int linesWith(size_t mark, const std::string& a, const std::string& b) {
  int n = 0;
  for (const std::string& line : Log::since(mark))
    n += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  return n;
}

} // namespace

TEST(BadInput, isLoggedOnceWithTheObjectsPathAndIgnored) {
  struct Case {
    const char* name;
    const char* says;
    // Sets up the bad input on object "Bad/<name>" and returns a check that it was ignored.
    std::function<std::function<bool()>(test::PhysicsScene&, SceneObject&)> make;
  };
  const Case cases[] = {
      {"ZeroBox", "size must be positive",
       [](test::PhysicsScene& s, SceneObject& o) {
         o.addBehaviour<BoxCollider>()->size = {0, 1, 1};
         // The object was given no position and the sphere of radius 3 is round the origin, so an
         // empty result means the collider was left out.
         return std::function<bool()>([&s] { return s.physics.overlapSphere({0, 0, 0}, 3).empty(); });
       }},
      {"NegativeSphere", "radius must be positive",
       [](test::PhysicsScene& s, SceneObject& o) {
         o.addBehaviour<SphereCollider>()->radius = -1;
         return std::function<bool()>([&s] { return s.physics.overlapSphere({0, 0, 0}, 3).empty(); });
       }},
      {"NaNCapsule", "must be positive",
       [](test::PhysicsScene& s, SceneObject& o) {
         o.addBehaviour<CapsuleCollider>()->height = kNaN;
         return std::function<bool()>([&s] { return s.physics.overlapSphere({0, 0, 0}, 3).empty(); });
       }},
      {"NaNVelocity", "velocity that is not a number",
       [](test::PhysicsScene&, SceneObject& o) {
         o.addBehaviour<BoxCollider>();
         auto* b = o.addBehaviour<RigidBody>();
         b->useGravity = false;
         b->setVelocity({kNaN, 0, 0});
         return std::function<bool()>(
             [b] { return b->velocity() == Vec3(0) && finite(b->object().position()); });
       }},
      {"NaNStartVelocity", "velocity that is not a number",
       [](test::PhysicsScene&, SceneObject& o) {
         o.addBehaviour<BoxCollider>();
         auto* b = o.addBehaviour<RigidBody>();
         b->useGravity = false;
         b->startVelocity = {0, kNaN, 0};
         return std::function<bool()>(
             [b] { return b->velocity() == Vec3(0) && finite(b->object().position()); });
       }},
      {"NaNForce", "force that is not a number",
       [](test::PhysicsScene&, SceneObject& o) {
         o.addBehaviour<BoxCollider>();
         auto* b = o.addBehaviour<RigidBody>();
         b->useGravity = false;
         // Two bad calls, yet the loop below accepts just one line with the force wording.
         b->addForce({0, kNaN, 0}, ForceMode::Impulse);
         b->addTorque({kNaN, 0, 0});
         return std::function<bool()>(
             [b] { return b->velocity() == Vec3(0) && b->angularVelocity() == Vec3(0); });
       }},
      {"BadMass", "mass must be a positive number",
       [](test::PhysicsScene&, SceneObject& o) {
         o.addBehaviour<BoxCollider>();
         auto* b = o.addBehaviour<RigidBody>();
         b->mass = -5;
         // 20 frames are 0.4 s, in which gravity moves a body down by about 0.78, well past the
         // 0.1 asked for.
         return std::function<bool()>([b] { return b->object().position().y < -0.1f; }); // still falls
       }},
      {"FarLayer", "is not between 0 and 31",
       [](test::PhysicsScene& s, SceneObject& o) {
         o.addBehaviour<BoxCollider>()->layer = 40;
         return std::function<bool()>([&s] {
           // The mask holds layer 0 alone, so finding one collider shows that the bad layer 40 is
           // treated as layer 0.
           return s.physics.overlapSphere({0, 0, 0}, 1, {PhysicsLayers::bit(0)}).size() == 1;
         });
       }},
      {"NaNMove", "move that is not a number",
       [](test::PhysicsScene&, SceneObject& o) {
         auto* cc = o.addBehaviour<CharacterController>();
         // NaN in x here and in z on the next line; together they may leave only one line with the
         // move wording.
         cc->move({kNaN, 0, 0});
         cc->simpleMove({0, 0, kNaN});
         return std::function<bool()>([&o] { return finite(o.position()); });
       }},
      {"FlatWheel", "VehicleWheel needs a positive radius",
       [](test::PhysicsScene& s, SceneObject& o) {
         o.addBehaviour<BoxCollider>();
         o.addBehaviour<RigidBody>()->mass = 100;
         SceneObject* w = s.world.createObject("Wheel", &o);
         auto* wheel = w->addBehaviour<VehicleWheel>();
         wheel->radius = 0;
         return std::function<bool()>([wheel] { return !wheel->isGrounded() && wheel->rpm() == 0; });
       }},
  };
  for (const Case& c : cases) {
    test::PhysicsScene s;
    // The parent makes the logged path "Bad/ZeroBox" rather than a bare name.
    SceneObject* parent = s.world.createObject("Bad");
    SceneObject* o = s.world.createObject(c.name, parent);
    // Marked before make runs, so that messages written during the setup are counted as well as
    // those from the frames.
    size_t mark = Log::mark();
    // The closure refers to s and to objects in its world, so it must be called before this
    // iteration ends.
    auto ignored = c.make(s, *o);
    s.run(20);
    EXPECT_TRUE(ignored()) << c.name;
    const std::string path = std::string("Bad/") + c.name;
    // Exactly one line: silence fails, and so does a message repeated in each of the 20 frames.
    EXPECT_EQ(linesWith(mark, path, c.says), 1) << c.name;
  }
}

TEST(BadInput, queriesWithNoDirectionFindNothing) {
  test::PhysicsScene s;
  s.box("Crate", {0, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  EXPECT_FALSE(s.physics.raycast({0, 0, -5}, {0, 0, 0}, hit));
  EXPECT_FALSE(s.physics.raycast({0, 0, -5}, {kNaN, 0, 1}, hit));
  EXPECT_FALSE(s.physics.sphereCast({0, 0, -5}, 0, {0, 0, 1}, hit));
  EXPECT_TRUE(s.physics.overlapSphere({0, 0, 0}, -1).empty());
  // The same origin with a usable direction does hit the crate, so the misses above come from
  // their arguments and not from an empty scene.
  EXPECT_TRUE(s.physics.raycast({0, 0, -5}, {0, 0, 1}, hit));
}

TEST(BadInput, aColliderFixedLaterJoinsTheWorld) {
  test::PhysicsScene s;
  // A width of 0 keeps the crate out of the world until setSize gives it a volume.
  auto* crate = s.box("Crate", {0, 0, 0}, {0, 1, 1});
  s.run(2);
  EXPECT_TRUE(s.physics.overlapSphere({0, 0, 0}, 1).empty());
  crate->setSize({1, 1, 1});
  s.run(1);
  EXPECT_EQ(s.physics.overlapSphere({0, 0, 0}, 1).size(), 1u);
}
