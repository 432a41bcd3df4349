// A whole street with its HUD, as a level shows it: the picture is colourful, the HUD reads on top of
// it and its button answers a finger. Set LP_RENDER_SHOTS to a folder to keep the frames as PNG files.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"
#include "TownKit.h"

using namespace lp;
using namespace lp::testing;

TEST(Town, aStreetWithItsHudIsColourfulAndItsButtonAnswers) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  constexpr IVec2 size{1280, 720};
  Input::of(w)->setScreenSize(Vec2(size));
  town::street(w);
  EXPECT_EQ(town::fillStreet(w, 300), 300);
  SceneObject* player =
      town::mannequin(w, {1.5f, 0, -4}, 10, {0.98f, 0.5f, 0.2f, 1}, {0.2f, 0.25f, 0.45f, 1});
  SceneObject* chimney = w.createObject("Smoke");
  chimney->setPosition({-13, 9, 10});
  w.beginConstruction();
  auto* smoke = chimney->addBehaviour<ParticleEmitter>();
  smoke->rate = 30;
  smoke->size = 0.9f;
  smoke->endSize = 2.5f;
  smoke->lifetime = 3;
  smoke->speed = 1.2f;
  smoke->color = {0.9f, 0.9f, 0.92f, 0.8f};
  smoke->endColor = {0.8f, 0.8f, 0.85f, 0};
  w.endConstruction();
  town::Hud hud = town::hud(w, player);
  for (int i = 0; i < 90; ++i) w.frame(1.0f / 60.0f); // the smoke rises
  PixelImage img = display->draw(w, size);
  display->keep(img, "town.png");
  EXPECT_GE(distinctColours(img), 10);
  EXPECT_GT(display->renderer().stats().meshes, 100); // most of the street is in view
  EXPECT_LT(display->renderer().stats().meshes,
            300 + 8 + 300); // the far end is culled (the minimap sees more)
  EXPECT_GT(display->renderer().stats().particles, 30);

  Rect go = hud.go->object().get<RectTransform>()->screenRect();
  Vec2 spot(go.x + 20, go.y + go.height / 2);
  Rgb normal = pixel(img, spot);
  Input::of(w)->touchDown(0, go.center());
  w.frame(1.0f / 60.0f);
  PixelImage pressed = display->draw(w, size);
  display->keep(pressed, "town_pressed.png");
  Rgb tinted = pixel(pressed, spot);
  EXPECT_GT(colourDistance(normal, tinted), 20);
  EXPECT_LT(tinted.r, normal.r);
}

#endif // LP_NO_WINDOW
