// Destruction is queued and carried out at the end of the frame; references read null after it.
#include "CoreTestKit.h"

#include <string>
#include <vector>

using namespace lp;
using coretest::journal;
using coretest::journalOf;
using coretest::note;
using coretest::Probe;

namespace {

using Lines = std::vector<std::string>;

// Destroying something only queues it: the world carries the queue out near the end of frame(),
// taking descendants and behaviours along, and by the time frame() returns every Ref to them reads
// null. The tests build a few objects, queue a destroy, step the world by hand and then check
// three things: the Refs, what the world can still find or count, and the lines the probes wrote
// to the journal. After the frame that carries out a destroy, go through a Ref and not the raw
// pointer, which no longer points at a live object.
class Destruction : public coretest::CoreTest {};

TEST_F(Destruction, brokenCrateStaysFindableUntilTheEndOfTheFrame) {
  SceneObject* crate = world.createObject("Crate");
  crate->setTag("Breakable");
  SceneObject* lid = world.createObject("Lid", crate);
  Probe* crateProbe = add<Probe>(crate);
  Ref<SceneObject> crateRef = crate;
  Ref<SceneObject> lidRef = lid;
  Ref<Probe> probeRef = crateProbe;

  spawn<Probe>("Hammer", [&](Probe& h) {
    // The hooks capture the test's locals by reference. That works because both frames run while
    // those locals are alive.
    h.onUpdate = [&](Probe&) {
      if (world.time().frameCount == 2) crateRef->destroy();
    };
    h.onLate = [&](Probe&) {
      if (world.time().frameCount != 2) return;
      // Later in the frame the crate is still there for everyone who looks.
      EXPECT_EQ(world.find("Crate"), crateRef.get());
      EXPECT_EQ(world.find("Crate/Lid"), lidRef.get());
      EXPECT_EQ(world.findWithTag("Breakable"), crateRef.get());
      EXPECT_EQ(world.findBehaviour<Probe>(), probeRef.get());
      EXPECT_TRUE(crateRef && lidRef && probeRef);
      EXPECT_TRUE(crateRef->destroyQueued());
    };
  });
  world.frame(0.1f);
  // Crate, Lid and Hammer are alive here, so the count must fall from 3 to 1.
  const size_t before = world.objectCount();
  world.frame(0.1f);

  EXPECT_FALSE(crateRef);
  EXPECT_FALSE(lidRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(world.find("Crate"), nullptr);
  EXPECT_EQ(world.findWithTag("Breakable"), nullptr);
  EXPECT_EQ(world.objectCount(), before - 2);
  EXPECT_EQ(journalOf("Crate.update").size(), 2u) << "the crate still got its update in its last frame";

  world.frame(0.1f);
  EXPECT_EQ(journalOf("Crate.update").size(), 2u);
}

TEST_F(Destruction, destroyingTwiceCallsOnDisableAndOnDestroyOnce) {
  Probe* p = spawn<Probe>("Balloon");
  world.frame(0.1f);
  // Drops the onEnable line from the first frame, which the "Balloon.on" filter below would also
  // pick up.
  journal().clear();

  p->object().destroy();
  p->object().destroy();
  p->destroy(); // the behaviour on its own as well
  world.frame(0.1f);
  EXPECT_EQ(journalOf("Balloon.on"), (Lines{"Balloon.onDisable", "Balloon.onDestroy"}));
}

TEST_F(Destruction, destroyingAParentTakesEveryDescendant) {
  SceneObject* car = world.createObject("Car");
  SceneObject* wheel = world.createObject("Wheel", car);
  SceneObject* hubcap = world.createObject("Hubcap", wheel);
  SceneObject* spare = world.createObject("SpareWheel", car);
  // Switched off before its probe is added, so that probe never wakes and has no onDisable or
  // onDestroy to hear.
  spare->setActive(false);
  add<Probe>(car);
  add<Probe>(wheel);
  add<Probe>(hubcap);
  add<Probe>(spare);
  SceneObject* road = world.createObject("Road");
  std::vector<Ref<SceneObject>> parts{car, wheel, hubcap, spare};
  world.frame(0.1f);
  journal().clear();

  car->destroy();
  world.frame(0.1f);
  for (auto& r : parts) EXPECT_FALSE(r);
  // Five objects were made. The four in the car's tree go and only the road is left.
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_EQ(world.roots(), std::vector<SceneObject*>{road});
  EXPECT_EQ(journalOf("Hubcap.on"), (Lines{"Hubcap.onDisable", "Hubcap.onDestroy"}));
  EXPECT_TRUE(journalOf("SpareWheel").empty()) << "it never woke, so it hears nothing of its end";
}

TEST_F(Destruction, destroyingAChildLeavesItsParentTidy) {
  SceneObject* shelf = world.createObject("Shelf");
  SceneObject* cup = world.createObject("Cup", shelf);
  SceneObject* plate = world.createObject("Plate", shelf);
  cup->destroy();
  world.frame(0.1f);
  // The plate moves from index 1 to index 0, so the list of children closes up and keeps no gap.
  ASSERT_EQ(shelf->childCount(), 1u);
  EXPECT_EQ(shelf->child(0), plate);
  EXPECT_EQ(world.find("Shelf/Cup"), nullptr);
}

// onDestroy runs while the queue is already being carried out, so the fuse joins it halfway
// through. A single frame() must still empty the world, which means late entries are not left for
// the next frame.
TEST_F(Destruction, destroyFromInsideOnDestroyIsCarriedOutInTheSameFrame) {
  Ref<SceneObject> fuse = world.createObject("Fuse");
  Probe* bomb = spawn<Probe>("Bomb", [&](Probe& b) {
    b.onDestroyed = [&](Probe& self) {
      fuse->destroy();
      self.object().destroy(); // already going: harmless
    };
  });
  add<Probe>(fuse.get(), [&](Probe& f) { f.onDestroyed = [](Probe&) { note("fuse burnt out"); }; });
  bomb->object().destroy();
  world.frame(0.1f);
  EXPECT_FALSE(fuse);
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(journalOf("fuse burnt out").size(), 1u);
  EXPECT_EQ(journalOf("Bomb.onDestroy").size(), 1u);
}

TEST_F(Destruction, destroyingABehaviourKeepsItsObject) {
  SceneObject* player = world.createObject("Player");
  Probe* shield = add<Probe>(player);
  Ref<Probe> shieldRef = shield;
  shield->destroy();
  // The object stops handing out the behaviour as soon as it is queued, whereas a queued object
  // can still be found by name or tag until the frame ends.
  EXPECT_EQ(player->get<Probe>(), nullptr) << "a behaviour on its way out is not handed out again";
  world.frame(0.1f);
  EXPECT_FALSE(shieldRef);
  EXPECT_EQ(world.find("Player"), player);
  EXPECT_TRUE(player->behaviours().empty());
  EXPECT_EQ(journalOf("Player.on"), (Lines{"Player.onEnable", "Player.onDisable", "Player.onDestroy"}));
  EXPECT_TRUE(journalOf("Player.update").empty()) << "queued before its first frame, so never updated";
}

TEST_F(Destruction, refToADestroyedObjectStaysNullWhenANewObjectTakesItsPlace) {
  Ref<SceneObject> oldCoin = world.createObject("Coin");
  oldCoin->destroy();
  world.frame(0.1f);
  std::vector<Ref<SceneObject>> fresh;
  // Many new objects of the same name make it likely that one takes over whatever the old coin
  // left free. The old reference must not come back to life through it.
  for (int i = 0; i < 50; ++i) fresh.emplace_back(world.createObject("Coin"));
  EXPECT_FALSE(oldCoin);
  EXPECT_EQ(oldCoin.get(), nullptr);
  for (auto& r : fresh) EXPECT_NE(r, oldCoin);
}

} // namespace
