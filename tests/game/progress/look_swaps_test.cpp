// Swapping looks and scenery inside a level.
#include "game/progress/LookSwaps.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A bare world with no front end; each test adds just the objects it needs. The log is reset and
// silenced because it is shared between worlds.
struct Street {
  lp::World world;
  Street() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
  }
};

} // namespace

TEST(ChangeHouse, eachBandOfLevelsShowsItsOwnHouseAndLaterLevelsChangeNothing) {
  struct Case {
    int level;
    int shown; // -1: all three as they were
  };
  // The bands are 1 to 4, 5 to 8 and 9 to 12. The cases take both ends of each band, plus 0 and 13
  // just outside them.
  for (Case c : {Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{8, 1}, Case{9, 2}, Case{11, 2}, Case{12, 2},
                 Case{13, -1}, Case{0, -1}}) {
    // A new world for each case, so houses hidden by the previous one cannot affect the result.
    Street s;
    s.world.prefs().setInt("key", c.level);
    lp::SceneObject* holder = s.world.createObject("Houses");
    auto* swap = holder->addBehaviour<game::changehouse>();
    std::array<lp::SceneObject*, 3> houses{};
    for (size_t i = 0; i < 3; ++i) {
      houses[i] = s.world.createObject("House" + std::to_string(i));
      swap->houses.emplace_back(houses[i]);
    }
    s.world.frame(0.02f);
    // With shown at -1 all three must still be active, the state they were created in; otherwise
    // exactly the one whose index equals shown.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(houses[i]->activeSelf(), c.shown < 0 || c.shown == i)
          << "level " << c.level << " house " << i;
  }
}

TEST(UniformSelection, theButtonsApplyTheFirstSecondAndThirdMaterialEveryFrame) {
  Street s;
  lp::SceneObject* player = s.world.createObject("Uniform");
  auto* shirt = player->addBehaviour<lp::MeshRenderer>();
  auto* swap = s.world.createObject("Wardrobe")->addBehaviour<game::uniformselection>();
  swap->PlayerMaterial.emplace_back(player);
  swap->ChanegMaterial.color = {1, 0, 0, 1};
  swap->ChanegMaterial2.color = {0, 1, 0, 1};
  swap->ChanegMaterial3 = {{0, 0, 1, 1}, "textures/outfit_dots.png"};
  // Nothing has been chosen yet, so the first material goes on and index 0 is stored. The index
  // counts from 0 while the buttons count from 1, hence uni2 leaves 1 at the end.
  s.world.frame(0.02f);
  EXPECT_EQ(shirt->color, lp::Color(1, 0, 0, 1));
  EXPECT_EQ(s.world.prefs().getInt("uniform", -1), 0);
  swap->uni3();
  s.world.frame(0.02f);
  EXPECT_EQ(shirt->color, lp::Color(0, 0, 1, 1));
  EXPECT_EQ(shirt->mainTexture(), "textures/outfit_dots.png");
  shirt->color = {1, 1, 1, 1}; // anything else that paints it is overruled the next frame
  swap->uni2();
  s.world.frame(0.02f);
  EXPECT_EQ(shirt->color, lp::Color(0, 1, 0, 1));
  EXPECT_EQ(s.world.prefs().getInt("uniform"), 1);
}

// The designer's test keys on the colour card: T steps through the textures and wraps, V notes the index.
TEST(TextureTestKeys, TStepsThroughTheTexturesAndWrapsAndVStoresTheIndexReached) {
  Street s;
  lp::installUi(s.world);
  auto* keys = s.world.createObject("ColourCard")->addBehaviour<game::textureforplayer>();
  keys->textures = {"", "textures/outfit_stripes.png", "textures/outfit_checks.png"};
  lp::Input* input = lp::Input::of(s.world);
  ASSERT_NE(input, nullptr);
  // Press and release each get their own frame, so the next tap counts as a new press and not as a
  // key still held.
  auto tap = [&](const char* key) {
    input->pressKey(key);
    s.world.frame(0.02f);
    input->releaseKey(key);
    s.world.frame(0.02f);
  };
  s.world.frame(0.02f);
  // There are three textures and the index starts at 0, so four taps lead to 1, 2, back to 0 and
  // then 1, the value V stores below.
  for (int expected : {1, 2, 0, 1}) {
    tap("t");
    EXPECT_EQ(keys->currentTexture, expected);
  }
  EXPECT_FALSE(s.world.prefs().hasKey("newTop")) << "only V stores the index";
  tap("v");
  EXPECT_EQ(s.world.prefs().getInt("newTop", -1), 1);

  // Wrapping by the size of an empty list would divide by zero, so this case needs its own
  // handling and the index must stay where it was.
  keys->textures.clear();
  tap("t");
  EXPECT_EQ(keys->currentTexture, 1) << "with no textures T steps nowhere";
}
