// Parking bays: the bar fills while the car stands in the bay, the panels swap, and leaving costs what the
// variant says; a full bay shows the tick and holds the car, and `parkingsystem` wins the level once.
// The barrier lifts for the car and lowers when anything leaves.
#include "tests/game/vehicles/ChaseKit.h"

#include "game/vehicles/Parking.h"

using activitytest::ActivityLevel;
using chasetest::barImage;
using chasetest::mover;
using chasetest::volume;

namespace {

// Builds one bay of any type with the same wiring, so the tests can compare the variants. Bay
// needs the fields parkcanvas, warning, Mask, rb and car; anything else a variant uses, such as gm
// or vc, is set by the test itself.
template <class Bay>
struct BayLevel : ActivityLevel {
  lp::SceneObject *bayObj = nullptr, *carObj = nullptr, *parkPanel = nullptr, *warning = nullptr,
                  *tickHolder = nullptr;
  lp::Image *bar = nullptr, *tick = nullptr;
  Bay* bay = nullptr;

  explicit BayLevel(const std::string& carTag = "PlayerVehicle") {
    startPlay();
    parkPanel = world.createObject("ParkingPanel");
    parkPanel->setActive(false);
    warning = world.createObject("Warning");
    bar = barImage(world, "BayBar");
    tickHolder = world.createObject("Tick");
    tick = tickHolder->addBehaviour<lp::Image>();
    tick->setEnabled(false);
    carObj = mover(world, "Car", carTag);
    bayObj = volume(world, "Bay", {0, 0, 0}, {4, 2, 6});
    bay = bayObj->addBehaviour<Bay>();
    bay->parkcanvas = parkPanel;
    bay->warning = warning;
    bay->Mask = bar;
    bay->rb = carObj->get<lp::RigidBody>();
    // Despite its name, this field gets the object that holds the tick; the car itself reaches the
    // bay through rb.
    bay->car = tickHolder;
    run(0.1f, 0.02f);
  }
  void driveIn() { carObj->setPosition({0, 0, 0}); }
  void driveOut() { carObj->setPosition({100, 0, 100}); }
  /// Physics steps of 0.02 s.
  void steps(int n) { run(0.02f * static_cast<float>(n), 0.02f); }
};

TEST(Parking, standingInTheBayFillsTheBarAndLeavingKeepsIt) {
  BayLevel<game::parkingsystem> b;
  b.bay->gm = &b.gm->object();
  b.driveIn();
  b.steps(50);
  EXPECT_TRUE(b.parkPanel->activeSelf());
  EXPECT_FALSE(b.warning->activeSelf());
  const float afterFifty = b.bar->fillAmount();
  // 49 gains of 0.005002 come to about 0.2451. The tolerance is a little over one gain, so 48 or
  // 50 gains also pass while 47 or 51 fail.
  EXPECT_NEAR(afterFifty, 49 * (0.02f / 10000 + 0.005f), 0.006f) << "one step of gain per step of stay";
  b.driveOut();
  b.steps(5);
  EXPECT_FALSE(b.parkPanel->activeSelf());
  EXPECT_TRUE(b.warning->activeSelf());
  EXPECT_FLOAT_EQ(b.bar->fillAmount(), afterFifty) << "the progress is kept";
  b.driveIn();
  b.steps(5);
  EXPECT_GT(b.bar->fillAmount(), afterFifty);
}

TEST(Parking, aFullBayShowsTheTickHoldsTheCarAndWinsOnce) {
  BayLevel<game::parkingsystem> b;
  b.bay->gm = &b.gm->object();
  const size_t mark = lp::Log::mark();
  b.driveIn();
  // At 0.005002 a step, 150 steps give about 0.75, short of done, and the 60 that follow would
  // take the sum past 1.
  b.steps(150);
  EXPECT_FALSE(b.bay->done()) << "about 190 steps fill the bay";
  b.steps(60);
  EXPECT_TRUE(b.bay->done());
  EXPECT_TRUE(b.tick->enabled());
  EXPECT_EQ(b.carObj->get<lp::RigidBody>()->drag, 20.0f);
  EXPECT_TRUE(b.unlocked());
  b.run(4);
  // The mark was taken before the car drove in, and four more seconds pass inside the bay, so a
  // second completion would show up as a second line.
  EXPECT_EQ(activitytest::linesSince(mark, "asdasd"), 1u) << "the car stays in the bay, the bay is done once";
  EXPECT_TRUE(b.active(b.hud->LevelUpPopup));
}

TEST(Parking, eachColliderLeavingTheCountedBayCostsHalfTheBar) {
  BayLevel<game::carparking> b;
  // The car's three colliders on its one object, counted by its one counter.
  auto* counter = b.carObj->addBehaviour<game::carprkingtrigger>();
  // The mover already gave the car one collider, so two more make the three that the counter
  // should reach.
  std::vector<lp::BoxCollider*> shells{b.carObj->get<lp::BoxCollider>()};
  for (int i = 0; i < 2; ++i) shells.push_back(b.carObj->addBehaviour<lp::BoxCollider>());
  b.steps(2);
  b.driveIn();
  b.steps(2);
  EXPECT_EQ(counter->triggercount, 3);
  EXPECT_TRUE(b.parkPanel->activeSelf()) << "the third collider in swaps the panels";
  EXPECT_FALSE(b.warning->activeSelf());
  b.steps(340);
  EXPECT_EQ(b.bar->fillAmount(), 1.0f) << "each collider staying adds its own share";
  EXPECT_TRUE(b.tick->enabled());
  EXPECT_FALSE(b.reported()) << "no level outcome";
  // Raising the collider's centre by 50 takes it out of the bay while the car's object and its
  // other two colliders stay put.
  shells[2]->center = {0, 50, 0};
  b.steps(1);
  EXPECT_NEAR(b.bar->fillAmount(), 0.5f, 0.01f) << "half the bar for one collider out";
  EXPECT_EQ(counter->triggercount, 2);
  EXPECT_FALSE(b.parkPanel->activeSelf());
  b.driveOut();
  b.steps(1);
  // Two colliders leave at once and each costs a half, from a bar near 0.5: the result must stop
  // at zero, not go negative.
  EXPECT_EQ(b.bar->fillAmount(), 0.0f) << "the bay empties when the car leaves";
  EXPECT_EQ(counter->triggercount, 0);
  b.bay->stop();
  EXPECT_EQ(b.carObj->get<lp::RigidBody>()->drag, 2000.0f);
}

// The panels mean "all of the car is in the bay", whatever the car is built of.
TEST(Parking, theCountedBaySwapsThePanelsOnceEveryColliderOfTheCarIsIn) {
  // One and four lie on either side of the three colliders used above, so a bay that waited for a
  // fixed number would fail here.
  for (int colliders : {1, 2, 4}) {
    SCOPED_TRACE(colliders);
    BayLevel<game::carparking> b;
    b.carObj->addBehaviour<game::carprkingtrigger>();
    std::vector<lp::BoxCollider*> shells{b.carObj->get<lp::BoxCollider>()};
    for (int i = 1; i < colliders; ++i) shells.push_back(b.carObj->addBehaviour<lp::BoxCollider>());
    // A disabled collider is no part of the car's shape, so it is not waited for.
    b.carObj->addBehaviour<lp::BoxCollider>()->setEnabled(false);
    for (lp::BoxCollider* shell : shells) shell->center = {0, 50, 0};
    b.steps(2);
    b.driveIn();
    // The panel is checked before each collider comes down: with two colliders it must stay hidden
    // at none in and at one in, and show after the second.
    for (int in = 0; in < colliders; ++in) {
      EXPECT_FALSE(b.parkPanel->activeSelf()) << in << " of the car's colliders in";
      shells[static_cast<size_t>(in)]->center = {0, 0, 0};
      b.steps(2);
    }
    EXPECT_TRUE(b.parkPanel->activeSelf());
    EXPECT_FALSE(b.warning->activeSelf());
  }
}

TEST(Parking, aColliderWithoutItsCounterIsNotCounted) {
  BayLevel<game::carparking> b;
  b.driveIn();
  b.steps(5);
  EXPECT_FALSE(b.parkPanel->activeSelf());
  EXPECT_GT(b.bar->fillAmount(), 0.0f) << "its stay still fills the bar";
}

TEST(Parking, brushingThroughTheSteadyBayAddsNothingAndStayingFillsIt) {
  BayLevel<game::parkingsys2> b("park");
  lp::SceneObject* controls = b.world.createObject("DrivingControls");
  b.bay->vc = controls;
  b.driveIn();
  // Steps until the count arrives, since the step that first registers contact is not assumed. The
  // limit of ten makes a bay that never counts fail the next check rather than loop forever.
  for (int i = 0; i < 10 && b.bay->count < 3; ++i) b.steps(1);
  EXPECT_EQ(b.bay->count, 3);
  EXPECT_EQ(b.bar->fillAmount(), 0.0f) << "three steps of contact count for nothing";
  EXPECT_FALSE(b.parkPanel->activeSelf());
  b.driveOut();
  b.steps(1);
  EXPECT_EQ(b.bay->count, 0);
  b.driveIn();
  for (int i = 0; i < 10 && b.bay->count < 4; ++i) b.steps(1);
  EXPECT_NEAR(b.bar->fillAmount(), 0.02f / 100 + 0.0008f, 1e-6f) << "the fourth step counts";
  EXPECT_TRUE(b.parkPanel->activeSelf());
  // One gain is 0.001, so 961 gains make about 0.961: the tick has to appear before the bar reads
  // 1.
  b.steps(960);
  EXPECT_TRUE(b.tick->enabled());
  EXPECT_EQ(b.carObj->get<lp::RigidBody>()->drag, 2000.0f);
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_FALSE(b.reported());
  b.bay->nonstop();
  EXPECT_EQ(b.carObj->get<lp::RigidBody>()->drag, 0.0f);
}

TEST(Parking, theBarrierLiftsForTheCarAndLowersWhenAnythingLeaves) {
  ActivityLevel a;
  a.startPlay();
  lp::SceneObject* arm = a.world.createObject("Arm");
  auto* anim = activitytest::animatedDummy(*arm, {"open", "close"});
  volume(a.world, "Gate", {0, 0, 0})->addBehaviour<game::parkingrod>()->parkrod = arm;
  lp::SceneObject* walker = mover(a.world, "Walker", "Player");
  lp::SceneObject* car = mover(a.world, "Car", "PlayerVehicle");
  a.run(0.1f, 0.02f);
  // The walker goes in first and stays, so its exit below happens while the car is still in the
  // gate. That separates lowering for anything from lifting for the car alone.
  walker->setPosition({0, 0, 0});
  a.run(0.06f, 0.02f);
  EXPECT_FALSE(anim->getBool("open")) << "only the car lifts it";
  car->setPosition({0, 0, 0});
  a.run(0.06f, 0.02f);
  EXPECT_TRUE(anim->getBool("open"));
  walker->setPosition({100, 0, 100});
  a.run(0.06f, 0.02f);
  EXPECT_TRUE(anim->getBool("close")) << "anything leaving lowers it";
}

} // namespace
