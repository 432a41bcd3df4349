// When the frame loop saves: a change at once, then no more than one save every half second while values
// keep changing; a failing save retried later and later, with the player told once.
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/SaveProblemNotice.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "tests/support/RecordingPrefs.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void runFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.frame(kFrame);
}

// A slider dragged for three seconds changes its value every frame; the disk sees a handful of saves, and
// the value the drag ended on is saved within half a second of the end.
TEST(PrefsSaving, AValueChangedEveryFrameIsSavedAtMostTwiceASecondAndItsLastValueSoon) {
  World world;
  auto record = test::recordSaves(world);
  for (int f = 0; f < 180; ++f) {
    world.prefs().setFloat("GlobalVolume", static_cast<float>(f) / 180.0f);
    world.frame(kFrame);
  }
  EXPECT_GE(record->attempts, 5);
  EXPECT_LE(record->attempts, 7) << "3 s of changes, at most one save every 0.5 s";
  ASSERT_FALSE(record->saved.empty());
  EXPECT_EQ(std::get<float>(record->saved.front().at("GlobalVolume")), 0.0f) << "the first change at once";

  runFrames(world, 31);
  EXPECT_EQ(std::get<float>(record->saved.back().at("GlobalVolume")), 179.0f / 180.0f);
  EXPECT_FALSE(world.prefs().dirty());
  const int settled = record->attempts;
  runFrames(world, 120);
  EXPECT_EQ(record->attempts, settled) << "nothing changed, nothing saved";
}

TEST(PrefsSaving, FlushSavesAtOnceWhateverTheLastSave) {
  World world;
  auto record = test::recordSaves(world);
  world.prefs().setInt("openlevel", 2);
  world.frame(kFrame);
  ASSERT_EQ(record->attempts, 1);
  world.prefs().setInt("openlevel", 3);
  world.frame(kFrame);
  EXPECT_EQ(record->attempts, 1) << "too soon for the frame loop";
  EXPECT_TRUE(world.prefs().flush());
  EXPECT_EQ(record->lastInt("openlevel"), 3);
  EXPECT_TRUE(world.prefs().flush()) << "nothing left to save";
  EXPECT_EQ(record->attempts, 2);
}

// A disk that refuses every save: retries come at 0.5, 1, 2, 4 ... s and no further apart than the cap,
// never every frame; the player is told once, and once more only after saving had worked again.
TEST(PrefsSaving, AFailingSaveIsRetriedWithBackOffAndThePlayerIsToldOnce) {
  World world;
  installUi(world);
  auto record = test::recordSaves(world);
  record->failWith = "No space left on device";
  size_t mark = Log::mark();
  world.prefs().setInt("Coins", 5);
  runFrames(world, 60 * 20); // 20 s, with the value changing now and then
  EXPECT_GE(record->attempts, 5);
  EXPECT_LE(record->attempts, 7) << "0, 0.5, 1.5, 3.5, 7.5, 15.5 s";
  EXPECT_TRUE(world.prefs().dirty());
  EXPECT_EQ(Log::countSince(mark, "Progress cannot be saved: No space left on device"), 1u);

  // The notice is on screen for a few seconds after it came, then gone; it came once.
  auto* notice = world.system<SaveProblemNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->banner(), nullptr) << "8 s are long past";

  const int before = record->attempts;
  runFrames(world, 60 * 120);
  EXPECT_LE(record->attempts - before, 120 / 30 + 1) << "retries at most every 30 s";

  // Space is freed: the next retry saves, and a later failure is news again.
  record->failWith.clear();
  runFrames(world, 60 * 31);
  EXPECT_FALSE(world.prefs().dirty());
  EXPECT_EQ(record->lastInt("Coins"), 5);
  record->failWith = "Input/output error";
  world.prefs().setInt("Coins", 6);
  runFrames(world, 60 * 2);
  SceneObject* banner = notice->banner();
  ASSERT_NE(banner, nullptr);
  SceneObject* message = banner->findChild("Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get<Text>()->text, "Progress cannot be saved: Input/output error");
  EXPECT_TRUE(banner->persistent()) << "it stays through a scene change";
}

} // namespace
} // namespace lp
