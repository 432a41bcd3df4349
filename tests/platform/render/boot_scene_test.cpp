// The game's own first screens, drawn from the shipped scene files: what a player sees on start-up.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"
#include "tests/support/ShippedWorld.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/data/BuildList.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Ui.h"

using namespace lp;
using namespace lp::testing;

TEST(ShippedScenes, theBootSceneAndTheMenuDrawAColourfulPicture) {
  LP_REQUIRE_DISPLAY(display);
  constexpr IVec2 size{640, 360};
  World w;
  std::string error;
  ASSERT_TRUE(test::installShippedWorld(w, &error)) << error;
  Input::of(w)->setScreenSize(Vec2(size));

  // The program starts at the first scene of the build's list.
  ASSERT_FALSE(w.buildList().empty());
  ASSERT_TRUE(w.loadSceneNow(w.buildList().front().name, &error)) << error;
  for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
  PixelImage boot = display->draw(w, size);
  display->keep(boot, "boot.png");
  EXPECT_GE(distinctColours(boot), 3);

  // The boot scene hands over to the menu, which fills the screen with its panels.
  for (int i = 0; i < 600 && w.activeSceneName() != "Menu"; ++i) w.frame(1.0f / 60.0f);
  ASSERT_EQ(w.activeSceneName(), "Menu");
  for (int i = 0; i < 240; ++i) w.frame(1.0f / 60.0f);
  PixelImage menu = display->draw(w, size);
  display->keep(menu, "menu.png");
  EXPECT_GE(distinctColours(menu), 6);
}

#endif // LP_NO_WINDOW
