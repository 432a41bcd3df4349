/*
 * Checks reads and writes inside and outside a two-entry objective list, directly on the
 * ObjectiveManager and without stepping a frame.
 */
#include "game/level/ObjectiveManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The second entry has no time and is already completed, which supplies the zero-time case and a
// status that a rewrite could wrongly clear.
struct ObjectiveList : ::testing::Test {
  lp::World world;
  ObjectiveManager* om = nullptr;
  void SetUp() override {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    om = world.createObject("ObjectiveManager")->addBehaviour<ObjectiveManager>();
    om->objectives = {{"reach", "Reach the gym", 30, false}, {"lift", "Lift the weights", 0, true}};
  }
};

} // namespace

TEST_F(ObjectiveList, entriesPastTheListOrWithoutTimeReportNoObjective) {
  EXPECT_EQ(om->getObjectiveName(0), "reach");
  EXPECT_EQ(om->getObjectiveDescription(1), "Lift the weights");
  EXPECT_FLOAT_EQ(om->getObjectiveTime(0), 30);

  struct Case {
    const char* what;
    std::function<bool()> yieldsEmpty;
  };
  // Index 1 is a valid entry, yet its time of 0 is reported just like a missing one.
  const Case cases[] = {
      {"name past the end", [&] { return om->getObjectiveName(2).empty(); }},
      {"name before the start", [&] { return om->getObjectiveName(-1).empty(); }},
      {"description past the end", [&] { return om->getObjectiveDescription(2).empty(); }},
      {"time of zero", [&] { return om->getObjectiveTime(1) == 0; }},
      {"time past the end", [&] { return om->getObjectiveTime(5) == 0; }},
  };
  for (const Case& c : cases) {
    // Marked afresh for each case, so a message logged by an earlier case cannot satisfy this one.
    size_t mark = lp::Log::mark();
    EXPECT_TRUE(c.yieldsEmpty()) << c.what;
    EXPECT_TRUE(lp::Log::containsSince(mark, "No Objective Found")) << c.what;
  }
}

TEST_F(ObjectiveList, setObjectiveRewritesOneEntryAndIgnoresAnIndexPastTheList) {
  om->setObjective(1, "press", "Press the bench", 12);
  EXPECT_EQ(om->getObjectiveName(1), "press");
  EXPECT_FLOAT_EQ(om->getObjectiveTime(1), 12);
  // setObjective takes no status, so the true from SetUp has to survive the rewrite.
  EXPECT_TRUE(om->objectives[1].ObjectiveStatus);

  // Index 2 is the first one past the end; the list must not grow to hold it.
  om->setObjective(2, "x", "y", 1);
  EXPECT_EQ(om->getObjectivesCount(), 2);
}
