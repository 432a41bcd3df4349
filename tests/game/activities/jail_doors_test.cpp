// The jail's and the morgue's doors as shipped: shut, each blocks its doorway; told to open by the name
// the door behaviours use, it swings or slides over a moment (it does not jump) and leaves the doorway clear.
#include "tests/support/ShippedWorld.h"

#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DoorCase {
  const char* place; // the template
  const char* door;  // the door's object in it
  const char* open;  // its trigger, or the state played at once
  bool state;
  lp::Vec3 from, dir; // a ray across the doorway at chest height, in the place's own space
};

struct Place {
  lp::World world;
  lp::SceneObject* root = nullptr;

  explicit Place(const char* name) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    std::string error;
    EXPECT_TRUE(lp::test::installShippedWorld(world, &error)) << error;
    root = world.instantiate(name);
    run(0.1f);
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) world.frame(0.02f);
  }
  /// What the ray meets first, if it is part of the door that moves.
  bool blocked(const DoorCase& c) {
    lp::RaycastHit hit;
    return lp::installPhysics(world).raycast(c.from, c.dir, hit, 4) && hit.collider->object().parent() &&
           hit.collider->object().parent()->name() == c.door;
  }
};

} // namespace

TEST(ShippedDoors, blockTheirDoorwayWhileShutAndSwingOrSlideClearWhenOpened) {
  const DoorCase cases[] = {
      {"town/jail", "CellDoor2", "free", false, {0, 1.2f, -1}, {0, 0, 1}},
      {"town/jail", "CellDoor1", "free", false, {-9.2f, 1.2f, -1}, {0, 0, 1}},
      {"town/jail", "SecurityDoor", "open", false, {0, 1.2f, -5}, {0, 0, 1}},
      {"town/jail", "Door", "open", false, {0.1f, 1.2f, -12}, {0, 0, 1}},
      {"town/jail", "BackDoor", "dooropen", true, {12, 1.2f, -1}, {1, 0, 0}},
      {"town/hospital", "MorgueDoor", "close", false, {4, 1.2f, 4}, {1, 0, 0}},
      {"town/hospital", "ColdRoomDoor", "close", false, {8, 1.2f, 8}, {1, 0, 0}},
  };
  for (const DoorCase& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.door);
    Place p(c.place);
    lp::SceneObject* door = p.root ? p.root->findChild(c.door) : nullptr;
    ASSERT_TRUE(door);
    auto* anim = door->get<lp::AnimationController>();
    ASSERT_TRUE(anim);
    lp::SceneObject* moving = door->childCount() > 0 ? door->child(0) : nullptr;
    ASSERT_TRUE(moving);
    EXPECT_TRUE(p.blocked(c)) << "shut, it fills its doorway";
    p.run(2);
    EXPECT_TRUE(p.blocked(c)) << "and stays shut until told";

    const lp::Vec3 shutAt = moving->localPosition(), shutTurn = moving->localEulerAngles();
    if (c.state)
      anim->play(c.open);
    else
      anim->setTrigger(c.open);
    p.run(0.3f);
    const float moved =
        glm::length(moving->localPosition() - shutAt) + glm::length(moving->localEulerAngles() - shutTurn);
    EXPECT_GT(moved, 0.01f) << "on its way";
    p.run(2);
    const float done =
        glm::length(moving->localPosition() - shutAt) + glm::length(moving->localEulerAngles() - shutTurn);
    EXPECT_GT(done, moved * 1.3f) << "it moves over a moment, it does not jump";
    EXPECT_FALSE(p.blocked(c)) << "open, the doorway is clear";
  }
}
