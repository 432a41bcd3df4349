// Timed routines: every kind of wait, who stops them, and routines that wait for other routines.
#include "CoreTestKit.h"

#include <functional>
#include <string>
#include <vector>

using namespace lp;
using coretest::journal;
using coretest::journalOf;
using coretest::note;

namespace {

using Lines = std::vector<std::string>;

// Routines are coroutines owned by a behaviour: startRoutine runs one at once up to its first
// wait, and the world then resumes it in the frame where that wait is over. The tests write down
// the frame number at each step, so the journal shows exactly when a routine went on. Others stop
// a routine in every way there is, or stop the object it belongs to, and check that it never
// resumes. Nested routines live and end with the parent that awaits them. Handles must stay
// truthful after their routine is gone.
class Routines : public coretest::CoreTest {};

// Reads 0 for anything that happens before the first call to frame().
std::string frameOf(const SceneBehaviour& b) { return std::to_string(b.world().time().frameCount); }

// A door whose scripts are routines; each line it writes carries the frame it was written in.
class Door : public SceneBehaviour {
public:
  // Called when waitOnce reaches its wait, which happens inside startRoutine, so it must be set
  // before the routine is started.
  std::function<wait::Awaiter()> makeWait; // the wait `waitOnce` uses
  std::function<void(Door&)> onStart, onUpdate;
  RoutineHandle handle;
  // Set by the test between frames and read by the "until ready" wait.
  bool ready = false;
  int ticks = 0;

  void start() override {
    if (onStart) onStart(*this);
  }
  void update() override {
    if (onUpdate) onUpdate(*this);
  }

  // The label is taken by value because the coroutine uses it again after the wait, when a
  // reference to the caller's string could be dangling.
  TimedRoutine waitOnce(std::string label) {
    note(label + " began in frame " + frameOf(*this));
    co_await makeWait();
    note(label + " resumed in frame " + frameOf(*this));
  }
  // Counts before it waits, so starting it already makes one tick and each later frame adds one.
  TimedRoutine tickEveryFrame() {
    for (;;) {
      ++ticks;
      co_await wait::nextFrame();
    }
  }
  TimedRoutine openSlowly() {
    note("unlock " + frameOf(*this));
    // Awaiting another routine runs it as part of this one. This routine goes on only when swing
    // has finished.
    co_await swing(0.5f);
    note("opened " + frameOf(*this));
  }
  TimedRoutine swing(float seconds) {
    note("swing " + frameOf(*this));
    co_await wait::seconds(seconds);
    co_await creak();
    note("swung " + frameOf(*this));
  }
  TimedRoutine creak() {
    note("creak " + frameOf(*this));
    // With no wait in the body, this co_return is what makes the method a coroutine. It finishes
    // during its first run.
    co_return;
  }
};

class DoorRoutines : public Routines {
protected:
  Door* door(const std::function<void(Door&)>& setup = {}) { return spawn<Door>("Door", setup); }
};

TEST_F(DoorRoutines, eachWaitResumesInItsFrame) {
  // Frames are 0.25 s; the routine starts in the door's start, in frame 1 (time 0.25).
  struct Case {
    const char* wait;
    std::function<wait::Awaiter(Door&)> make;
    const char* resumedIn;
  };
  // Start runs at 0.25 s, so a wait of 0.5 s is over at 0.75 s, in frame 3. A wait of 0 s still
  // gives way until frame 2, while the end of frame comes in frame 1 itself. Ready is set just
  // before frame 4.
  const std::vector<Case> cases{
      {"next frame", [](Door&) { return wait::nextFrame(); }, "2"},
      {"end of frame", [](Door&) { return wait::endOfFrame(); }, "1"},
      {"0.5 s", [](Door&) { return wait::seconds(0.5f); }, "3"},
      {"0 s", [](Door&) { return wait::seconds(0.0f); }, "2"},
      {"0.5 unscaled s", [](Door&) { return wait::unscaledSeconds(0.5f); }, "3"},
      {"until ready", [](Door& d) { return wait::until([&d] { return d.ready; }); }, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    journal().clear();
    World w;
    w.beginConstruction();
    auto* d = w.createObject("Door")->addBehaviour<Door>();
    d->makeWait = [d, make = c.make] { return make(*d); };
    d->onStart = [](Door& self) { self.startRoutine(self.waitOnce("open")); };
    w.endConstruction();
    for (int f = 1; f <= 5; ++f) {
      if (f == 4) d->ready = true;
      w.frame(0.25f);
    }
    EXPECT_EQ(journal(),
              (Lines{"open began in frame 1", std::string("open resumed in frame ") + c.resumedIn}));
  }
}

TEST_F(DoorRoutines, waitStartedDuringUpdateCountsFromThatFrame) {
  Door* d = door([](Door& dr) {
    dr.makeWait = [] { return wait::seconds(0.5f); };
    dr.onUpdate = [](Door& self) {
      // Begun in frame 2, the half second covers two frames and ends in frame 4. Time before the
      // wait began does not count towards it.
      if (self.world().time().frameCount == 2) self.startRoutine(self.waitOnce("close"));
    };
  });
  (void)d;
  frames(6);
  EXPECT_EQ(journal(), (Lines{"close began in frame 2", "close resumed in frame 4"}));
}

TEST_F(DoorRoutines, waitForAnotherRoutineToFinish) {
  Door* d = door([](Door& dr) { dr.makeWait = [] { return wait::seconds(0.5f); }; });
  // Started outside a frame, so it begins in frame 0 and has already made its own wait when
  // makeWait is replaced on the next line. Only the second routine waits for the first.
  RoutineHandle opening = d->startRoutine(d->waitOnce("open"));
  d->makeWait = [opening] { return wait::finished(opening); };
  d->startRoutine(d->waitOnce("light"));
  EXPECT_TRUE(d->routineRunning(opening));
  frames(3);
  // Light goes on in the very frame in which open ends, not one frame later.
  EXPECT_EQ(journal(), (Lines{"open began in frame 0", "light began in frame 0", "open resumed in frame 2",
                              "light resumed in frame 2"}));
  EXPECT_FALSE(d->routineRunning(opening));
}

TEST_F(DoorRoutines, waitForAnAlreadyFinishedRoutineGoesOnNextFrame) {
  Door* d = door([](Door& dr) { dr.makeWait = [] { return wait::nextFrame(); }; });
  RoutineHandle quick = d->startRoutine(d->creak());
  EXPECT_FALSE(d->routineRunning(quick)) << "it ended during its first run";
  // Waiting for a routine that has ended does not fall straight through: it still gives way until
  // the next frame.
  d->makeWait = [quick] { return wait::finished(quick); };
  d->startRoutine(d->waitOnce("after"));
  frames(1);
  EXPECT_EQ(journalOf("after"), (Lines{"after began in frame 0", "after resumed in frame 1"}));
}

TEST_F(DoorRoutines, everyWayOfStoppingARoutineStopsItForGood) {
  struct Case {
    const char* how;
    std::function<void(Door&, RoutineHandle)> stop;
  };
  const std::vector<Case> cases{
      {"by its handle", [](Door& d, RoutineHandle h) { d.stopRoutine(h); }},
      {"by its name", [](Door& d, RoutineHandle) { d.stopRoutine("Tick"); }},
      {"all of the door's", [](Door& d, RoutineHandle) { d.stopAllRoutines(); }},
      {"deactivating the door", [](Door& d, RoutineHandle) { d.object().setActive(false); }},
      {"deactivating the house", [](Door& d, RoutineHandle) { d.object().parent()->setActive(false); }},
      {"destroying the door", [](Door& d, RoutineHandle) { d.object().destroy(); }},
      {"destroying the behaviour", [](Door& d, RoutineHandle) { d.destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    World w;
    SceneObject* house = w.createObject("House");
    auto* d = w.createObject("Door", house)->addBehaviour<Door>();
    Ref<Door> doorRef = d;
    // The window's routine below has the same name, which shows that stopping by name or stopping
    // all reaches one behaviour only.
    RoutineHandle h = d->startNamedRoutine("Tick", d->tickEveryFrame());
    auto* other = w.createObject("Window")->addBehaviour<Door>();
    RoutineHandle untouched = other->startNamedRoutine("Tick", other->tickEveryFrame());
    w.frame(0.1f);
    w.frame(0.1f);
    // One tick from starting and one from each of the two frames.
    ASSERT_EQ(d->ticks, 3);

    c.stop(*d, h);
    w.frame(0.1f);
    if (Door* still = doorRef.get()) {
      EXPECT_EQ(still->ticks, 3);
      EXPECT_FALSE(still->routineRunning(h));
    }
    // Asked of the world and not of the door, since in the destroying cases the door no longer
    // exists.
    EXPECT_FALSE(w.routines().running(h));
    // Switches back on whatever the case switched off. A stopped routine must stay stopped even
    // then.
    if (doorRef) doorRef->object().setActive(true);
    house->setActive(true);
    w.frame(0.1f);
    if (Door* still = doorRef.get()) {
      EXPECT_EQ(still->ticks, 3) << "coming back does not restart it";
    }
    EXPECT_TRUE(w.routines().running(untouched)) << "another behaviour's routine of the same name runs on";
    // One tick from starting and four frames: the window never missed one.
    EXPECT_EQ(other->ticks, 5);
  }
}

// Routines that stop themselves, or their own object, run on to their next wait and no further.
class Fuse : public SceneBehaviour {
public:
  // The routine's own handle. The test can store it only after startRoutine returns, so burnOut
  // waits a frame before it uses it.
  RoutineHandle self;
  Lines steps;
  TimedRoutine burnOut() {
    co_await wait::nextFrame();
    steps.push_back("stop");
    // Stopping does not cut off code that is running. The next line is still carried out, and the
    // routine ends at the wait after it.
    stopRoutine(self);
    steps.push_back("same step");
    co_await wait::nextFrame();
    steps.push_back("never");
  }
  TimedRoutine hideMyself() {
    co_await wait::nextFrame();
    // Hiding the object stops its routines, this one included, but it too runs on to its next
    // wait.
    object().setActive(false);
    steps.push_back("hidden");
    co_await wait::seconds(0.1f);
    steps.push_back("never");
  }
};

TEST_F(Routines, routineStoppingItselfEndsAtItsNextWait) {
  auto* f = spawn<Fuse>("Fuse");
  f->self = f->startRoutine(f->burnOut());
  frames(3);
  EXPECT_EQ(f->steps, (Lines{"stop", "same step"}));
  EXPECT_FALSE(f->routineRunning(f->self));
}

TEST_F(Routines, routineHidingItsOwnObjectEndsAtItsNextWait) {
  auto* f = spawn<Fuse>("Popup");
  f->self = f->startRoutine(f->hideMyself());
  frames(3);
  // Showing the object again must not wake the old routine; three more frames would be enough for
  // its 0.1 s wait.
  f->object().setActive(true);
  frames(3);
  EXPECT_EQ(f->steps, (Lines{"hidden"}));
  EXPECT_FALSE(f->routineRunning(f->self));
}

TEST_F(Routines, routineCannotStartOnAnInactiveObject) {
  auto* f = spawn<Fuse>("Popup");
  f->object().setActive(false);
  RoutineHandle h = f->startRoutine(f->burnOut());
  // A refused start gives an empty handle, and the body does not run at all.
  EXPECT_FALSE(h);
  EXPECT_TRUE(logged("Popup is inactive"));
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(DoorRoutines, nestedRoutinesRunInsideTheirParent) {
  Door* d = door();
  // The outer routine awaits swing, which awaits half a second and then creak. From frame 0 that
  // half second ends in frame 2, and all three finish there.
  d->startRoutine(d->openSlowly());
  EXPECT_EQ(journal(), (Lines{"unlock 0", "swing 0"})) << "the child runs at once, up to its first wait";
  frames(3);
  // The grandchild ends at once; the parent goes on in the frame its child ended.
  EXPECT_EQ(journal(), (Lines{"unlock 0", "swing 0", "creak 2", "swung 2", "opened 2"}));
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(DoorRoutines, stoppingTheParentStopsTheChildItWaitsFor) {
  struct Case {
    const char* how;
    std::function<void(Door&, RoutineHandle)> stop;
  };
  for (const Case& c :
       {Case{"by handle", [](Door&d, RoutineHandle h) { d.stopRoutine(h); }},
        Case{"by deactivation", [](Door&d, RoutineHandle) { d.object().setActive(false); }}}) {
    SCOPED_TRACE(c.how);
    // The journal is shared by all worlds, so lines from the previous case have to go.
    journal().clear();
    World w;
    auto* d = w.createObject("Door")->addBehaviour<Door>();
    RoutineHandle h = d->startRoutine(d->openSlowly());
    w.frame(0.25f);
    c.stop(*d, h);
    // A count of 0 straight after the stop covers the child as well as its parent.
    EXPECT_EQ(w.routines().runningCount(), 0u);
    d->object().setActive(true);
    // Four frames make a full second, well past the child's half second. Had it survived, "creak"
    // would be in the journal.
    for (int i = 0; i < 4; ++i) w.frame(0.25f);
    EXPECT_EQ(journal(), (Lines{"unlock 0", "swing 0"}));
  }
}

TEST_F(Routines, manyRoutinesStartedInOneFrameAllRunNextFrame) {
  // A crowd of pedestrians, each with its own walk, all started by one spawner in one update.
  class Pedestrian : public SceneBehaviour {
  public:
    int steps = 0;
    TimedRoutine walk() {
      co_await wait::nextFrame();
      ++steps;
      co_await wait::nextFrame();
      ++steps;
    }
  };
  class Crowd : public SceneBehaviour {
  public:
    std::vector<Pedestrian*> people;
    void update() override {
      // Builds the crowd once, in frame 1. In later frames only the routines do anything.
      if (world().time().frameCount != 1) return;
      // Two routines for each of 2000 pedestrians make 4000, all started while an update is still
      // running.
      for (int i = 0; i < 2000; ++i) {
        auto* p = world().createObject("Pedestrian")->addBehaviour<Pedestrian>();
        p->startRoutine(p->walk());
        p->startRoutine(p->walk());
        people.push_back(p);
      }
    }
  };
  auto* crowd = spawn<Crowd>("Crowd");
  world.frame(0.1f);
  EXPECT_EQ(world.routines().runningCount(), 4000u);
  for (int f = 2; f <= 3; ++f) {
    world.frame(0.1f);
    // Both walks add a step in each frame: 2 in frame 2 and 4 in frame 3. ASSERT stops at the
    // first pedestrian that is wrong instead of reporting thousands.
    for (Pedestrian* p : crowd->people) ASSERT_EQ(p->steps, 2 * (f - 1)) << "frame " << f;
  }
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(Routines, routineStartedByARoutineWaitsForTheNextFrame) {
  class Chain : public SceneBehaviour {
  public:
    Lines steps;
    TimedRoutine first() {
      co_await wait::nextFrame();
      steps.push_back("first " + frameOf(*this));
      // Runs second at once, up to its wait, while first is still running. Second must then not be
      // resumed later in frame 1, even though it was added while routines were being resumed.
      startRoutine(second());
    }
    TimedRoutine second() {
      steps.push_back("second " + frameOf(*this));
      co_await wait::nextFrame();
      steps.push_back("second again " + frameOf(*this));
    }
  };
  auto* c = spawn<Chain>("Chain");
  c->startRoutine(c->first());
  frames(3);
  EXPECT_EQ(c->steps, (Lines{"first 1", "second 1", "second again 2"}));
}

TEST_F(Routines, finishedHandleStaysNotRunningWhenItsSlotIsReused) {
  auto* f = spawn<Fuse>("Fuse");
  RoutineHandle old = f->startRoutine(f->burnOut());
  f->stopRoutine(old);
  // The new routine may be given the place the old one left. The handles must still differ, so
  // that asking about or stopping the old one has no effect on the new.
  RoutineHandle fresh = f->startRoutine(f->burnOut());
  EXPECT_TRUE(f->routineRunning(fresh));
  EXPECT_FALSE(f->routineRunning(old));
  f->stopRoutine(old); // stale: must not touch the new one
  EXPECT_TRUE(f->routineRunning(fresh));
}

} // namespace
