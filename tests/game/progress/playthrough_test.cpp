/*
 * Replays a scripted walk through the front end, starting at the boot scene, and expects it to end
 * in the gameplay scene with exit code 0.
 */
#include "FrontEndWorld.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/core/Content.h"

using namespace progresstest;

namespace {

class Playthrough : public FrontEnd {};

} // namespace

TEST_F(Playthrough, frontEndScriptWalksFromBootIntoTheLevel) {
  lp::ScriptRunner runner = lp::ScriptRunner::fromFile(lp::contentPath("playthroughs/frontend.txt"), kDt);
  // A script that could not be read would already count as finished here.
  ASSERT_FALSE(runner.finished()) << runner.failure();
  runner.preload(*world);
  open("Boot");
  while (runner.beforeFrame(*world)) world->frame(kDt);
  EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
  EXPECT_EQ(scene(), "Gameplay");
}
