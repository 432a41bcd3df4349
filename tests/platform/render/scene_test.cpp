// The 3D picture: cameras, meshes, materials, transparency, the sun's shadow, fog and particles, checked
// by reading back the pixels of a real frame.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"
#include "tests/support/ScratchFolder.h"

#include "platform/core/Content.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/ScreenDistortion.h"
#include "platform/input/Input.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

#include <filesystem>

using namespace lp;
using namespace lp::testing;

namespace {

// One size serves both the drawing and worldToScreen, as IVec2 and as Vec2. If the two differed,
// the projected points would land on the wrong pixels.
constexpr IVec2 kSize{320, 180};
const Vec2 kScreen(kSize);

// Builds an object with one renderer and returns the renderer, so a test can go on to set its
// queue, transparency or shadow flags. The object is reached through object(). The world keeps
// both, so the pointer is for use while the world lives.
MeshRenderer* addShape(World& w, const char* name, PrimitiveShape shape, Vec3 pos, Vec3 scale, Color c) {
  SceneObject* o = w.createObject(name);
  o->setPosition(pos);
  o->setLocalScale(scale);
  auto* r = o->addBehaviour<MeshRenderer>();
  r->shape = shape;
  r->color = c;
  return r;
}

Camera* addCamera(World& w, Vec3 pos, Vec3 target, Color background = {0.55f, 0.75f, 0.95f, 1}) {
  SceneObject* o = w.createObject("Camera");
  o->setPosition(pos);
  // The position has to be set first, because the direction to the target depends on where the
  // camera stands.
  o->lookAt(target);
  Camera* c = o->addBehaviour<Camera>();
  c->background = background;
  return c;
}

// The light keeps its default type; the tests that want a spot or point light set the type
// themselves. The x angle tips the light downwards, 90 being straight down, and the y angle turns
// it.
Light* addSun(World& w, Vec3 euler = {50, 30, 0}) {
  SceneObject* o = w.createObject("Sun");
  o->setEulerAngles(euler);
  return o->addBehaviour<Light>();
}

// Which of the channels is clearly strongest: 0 red, 1 green, 2 blue, -1 none.
int dominant(Rgb c) {
  // The strongest channel must beat each of the others by more than 40, so shading does not upset
  // the answer but a greyish pixel gives -1. For {200, 150, 170} red passes against green (200 >
  // 190) but not against blue (200 > 210 fails), so the result is -1.
  int v[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (v[i] > v[(i + 1) % 3] + 40 && v[i] > v[(i + 2) % 3] + 40) return i;
  return -1;
}

} // namespace

TEST(Scene, boxesShowTheirOwnColoursOverTheSky) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  MeshRenderer* red =
      addShape(w, "Red", PrimitiveShape::Box, {-2.2f, 0, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.15f, 0.15f, 1});
  MeshRenderer* green =
      addShape(w, "Green", PrimitiveShape::Sphere, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, {0.15f, 0.8f, 0.2f, 1});
  MeshRenderer* blue = addShape(w, "Blue", PrimitiveShape::Cylinder, {2.2f, 0, 0}, {1.2f, 0.8f, 1.2f},
                                {0.15f, 0.3f, 0.95f, 1});
  Camera* cam = addCamera(w, {0, 3, -7}, {0, 0, 0});
  addSun(w);
  PixelImage img = display->draw(w, kSize);
  ASSERT_EQ(img.width, kSize.x);
  ASSERT_EQ(img.height, kSize.y);

  // Looking up each shape through the camera's own projection, rather than at fixed pixels, checks
  // that worldToScreen and the drawn picture agree.
  EXPECT_EQ(dominant(pixel(img, cam->worldToScreen(red->bounds().center, kScreen))), 0);
  EXPECT_EQ(dominant(pixel(img, cam->worldToScreen(green->bounds().center, kScreen))), 1);
  EXPECT_EQ(dominant(pixel(img, cam->worldToScreen(blue->bounds().center, kScreen))), 2);
  EXPECT_LT(colourDistance(pixel(img, 2, 2), toRgb(cam->background)), 3); // the sky is the camera's
  // Lit faces differ from faces turned from the sun: the shapes have shading, not flat colour.
  Vec2 top = cam->worldToScreen(red->bounds().center + Vec3(0, 0.75f, 0.2f), kScreen);
  // The box is 1.5 on a side, so 0.75 from its centre reaches a face: the first point is on the
  // top, this one on the side towards the camera at z = -7.
  Vec2 front = cam->worldToScreen(red->bounds().center + Vec3(0, -0.2f, -0.75f), kScreen);
  EXPECT_GT(colourDistance(pixel(img, top), pixel(img, front)), 8);
}

TEST(Scene, theActiveCameraWithTheHighestDepthDrawsLastAndViewportsStayInTheirCorner) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addShape(w, "Box", PrimitiveShape::Box, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
  // All three cameras stand in the same place and differ in background, depth and viewport. The
  // box covers only the middle of the view, so a pixel near a corner shows whose background was
  // drawn last there.
  Camera* low = addCamera(w, {0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
  Camera* high = addCamera(w, {0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
  low->depth = 0;
  high->depth = 1;
  Camera* corner = addCamera(w, {0, 0, -5}, {0, 0, 0}, {0, 1, 0, 1});
  corner->depth = 2;
  corner->viewport = {0.75f, 0.75f, 0.25f, 0.25f}; // top right: y grows upwards

  PixelImage img = display->draw(w, kSize);
  // Pixel rows count downwards while the viewport's y grows upwards. The corner camera's quarter
  // therefore covers columns 240 to 319 and rows 0 to 44, which takes in (315, 5) but not (315,
  // 175).
  EXPECT_LT(colourDistance(pixel(img, 5, kSize.y - 5), {0, 0, 255}), 3); // bottom left: the deeper camera
  EXPECT_LT(colourDistance(pixel(img, kSize.x - 5, 5), {0, 255, 0}), 3); // top right: the corner camera
  EXPECT_LT(colourDistance(pixel(img, kSize.x - 5, kSize.y - 5), {0, 0, 255}), 3);

  // One camera is taken out through its object and the other through its behaviour, so both ways
  // are covered. Only the red one remains, and it must fill the corner viewport's area too.
  high->object().setActive(false);
  corner->setEnabled(false);
  img = display->draw(w, kSize);
  EXPECT_LT(colourDistance(pixel(img, 5, 5), {255, 0, 0}), 3);
  EXPECT_LT(colourDistance(pixel(img, kSize.x - 5, 5), {255, 0, 0}), 3);
}

TEST(Scene, withoutACameraTheFrameIsBlack) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addShape(w, "Box", PrimitiveShape::Box, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
  PixelImage img = display->draw(w, kSize);
  // Every one of the 57600 pixels has to be black, so neither the box nor a sky colour may appear.
  EXPECT_EQ(countNear(img, {0, 0, 0}, 1), kSize.x * kSize.y);
}

TEST(Scene, hiddenRenderersAreNotDrawn) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Camera* cam = addCamera(w, {0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  MeshRenderer* box = addShape(w, "Box", PrimitiveShape::Box, {0, 0, 0}, {2, 2, 2}, {1, 1, 0, 1});
  // Unlit, the box gives its plain colour whatever the light, so the pixel can be compared almost
  // exactly.
  box->unlit = true;
  Vec2 c = cam->worldToScreen({0, 0, 0}, kScreen);
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {255, 255, 0}), 3);
  box->setEnabled(false);
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {0, 0, 0}), 3);
  // Enabled again before the object is switched off, so the last check depends on the object's
  // state alone.
  box->setEnabled(true);
  box->object().setActive(false);
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {0, 0, 0}), 3);
}

TEST(Scene, transparentSurfacesBlendOverWhatIsBehindThem) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Camera* cam = addCamera(w, {0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  // The camera looks along +z from z = -5, so the wall at z = 1 lies behind the glass at z = 0.
  MeshRenderer* wall = addShape(w, "Wall", PrimitiveShape::Quad, {0, 0, 1}, {4, 4, 1}, {0, 0, 1, 1});
  MeshRenderer* glass = addShape(w, "Glass", PrimitiveShape::Quad, {0, 0, 0}, {2, 2, 1}, {1, 0, 0, 0.5f});
  wall->unlit = glass->unlit = true;
  glass->transparent = true;
  Vec2 c = cam->worldToScreen({0, 0, 0}, kScreen);
  Rgb mixed = pixel(display->draw(w, kSize), c);
  // Half of the red glass over a full blue wall: 255 * 0.5 = 127.5 of each channel.
  EXPECT_NEAR(mixed.r, 128, 4);
  EXPECT_NEAR(mixed.b, 128, 4);
}

TEST(Scene, theLaterRenderQueueDrawsOnTop) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Camera* cam = addCamera(w, {0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  // Both quads lie in the same plane with the same size, so distance cannot settle their order and
  // only the render queue can.
  MeshRenderer* red = addShape(w, "Red", PrimitiveShape::Quad, {0, 0, 0}, {2, 2, 1}, {1, 0, 0, 0.5f});
  MeshRenderer* green = addShape(w, "Green", PrimitiveShape::Quad, {0, 0, 0}, {2, 2, 1}, {0, 1, 0, 0.5f});
  red->unlit = green->unlit = true;
  red->renderQueue = 3100;
  green->renderQueue = 3000;
  Vec2 c = cam->worldToScreen({0, 0, 0}, kScreen);
  Rgb redOnTop = pixel(display->draw(w, kSize), c); // green first, then red over it
  // Over black, green at half alpha gives g = 128. Red at half alpha then gives r = 128 and halves
  // the green to 64. The order shows in which channel is the larger.
  EXPECT_NEAR(redOnTop.r, 128, 4);
  EXPECT_NEAR(redOnTop.g, 64, 4);
  // Moves red from after green's 3000 to before it, which swaps the two expected values.
  red->renderQueue = 2900;
  Rgb greenOnTop = pixel(display->draw(w, kSize), c);
  EXPECT_NEAR(greenOnTop.r, 64, 4);
  EXPECT_NEAR(greenOnTop.g, 128, 4);
}

TEST(Scene, theMainTextureCanBeSwappedWhileRunning) {
  LP_REQUIRE_DISPLAY(display);
  // A PNG in a content folder of the test's own: a green checker texture.
  lp::test::ScratchFolder folder("lp_render");
  std::string root = folder.path().string();
  std::filesystem::create_directories(root + "/textures");
  PixelImage png;
  png.resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = png.at(x, y);
      // Every pixel gets the same opaque green, so the sampled colour does not depend on texture
      // coordinates or filtering.
      p[0] = 0, p[1] = 200, p[2] = 0, p[3] = 255;
    }
  ASSERT_TRUE(display->images().savePng(root + "/textures/grass.png", png));
  // The content root is shared beyond this test, so it is kept here and put back at the end. The
  // ASSERT on saving the picture comes before the change; one placed between here and the restore
  // would return early and leave later tests with the wrong root.
  std::string oldRoot = contentRoot();
  setContentRoot(root);

  World w;
  Camera* cam = addCamera(w, {0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1});
  MeshRenderer* board = addShape(w, "Board", PrimitiveShape::Quad, {0, 0, 0}, {2, 2, 1}, {1, 1, 1, 1});
  board->unlit = true;
  Vec2 c = cam->worldToScreen({0, 0, 0}, kScreen);
  // Drawn once without a texture first, so the next check shows that a texture set after a
  // renderer has been drawn takes effect.
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {255, 255, 255}), 3);
  board->setMainTexture("textures/grass.png");
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {0, 200, 0}), 4);
  board->setMainTexture("grass"); // the bare name finds textures/grass.png
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {0, 200, 0}), 4);
  board->color = {1, 0, 0, 1}; // the colour tints the texture
  // Tinting multiplies channel by channel: red (1, 0, 0) times green (0, 200, 0) leaves nothing,
  // hence black.
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {0, 0, 0}), 4);
  // Back to white, so that the unknown texture below has to give white and cannot pass with the
  // black of the tinted one.
  board->color = {1, 1, 1, 1};
  board->setMainTexture("textures/missing.png"); // unknown: drawn in the colour alone
  EXPECT_LT(colourDistance(pixel(display->draw(w, kSize), c), {255, 255, 255}), 3);
  setContentRoot(oldRoot);
}

TEST(Scene, theSunCastsShadowsOnTheGroundWhenAsked) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addShape(w, "Ground", PrimitiveShape::Plane, {0, 0, 0}, {2, 1, 2}, {0.8f, 0.8f, 0.8f, 1});
  addShape(w, "Tower", PrimitiveShape::Box, {0, 2, 0}, {1, 4, 1}, {0.9f, 0.3f, 0.3f, 1});
  Camera* cam = addCamera(w, {0, 9, -9}, {0, 0, 0});
  // The sun from behind the camera's left, so the shadow falls forward and right of the tower.
  Light* sun = addSun(w, {45, 45, 0});
  Vec3 dir = sun->direction();
  // Follows the light from height 2, the tower's middle, down to the ground, then takes half that
  // way. With the sun 45 degrees high the middle's shadow falls 2 units from the tower's axis, so
  // this point is 1 unit out. The max keeps the division bounded if the sun is set near the
  // horizon.
  Vec3 inShadow = Vec3(0, 0, 0) + Vec3(dir.x, 0, dir.z) * (2.0f / std::max(-dir.y, 0.1f)) * 0.5f;
  // The same horizontal direction reversed: on the sunward side of the tower, where its shadow
  // cannot fall.
  Vec3 inSun = -Vec3(dir.x, 0, dir.z) * 3.0f;
  PixelImage img = display->draw(w, kSize);
  Rgb shade = pixel(img, cam->worldToScreen(inShadow, kScreen));
  Rgb lit = pixel(img, cam->worldToScreen(inSun, kScreen));
  EXPECT_LT(shade.g + 25, lit.g);

  sun->shadows = false;
  img = display->draw(w, kSize);
  // Compared with the lit pixel of the first picture: the spot was dark because of the shadow and
  // not because of its place on the ground.
  EXPECT_LT(colourDistance(pixel(img, cam->worldToScreen(inShadow, kScreen)), lit), 6);
}

TEST(Scene, aShadowMapKeptFromAStillFrameIsDrawnAgainWhenACasterChanges) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addShape(w, "Ground", PrimitiveShape::Plane, {0, 0, 0}, {12, 1, 12}, {0.8f, 0.8f, 0.8f, 1});
  MeshRenderer* left = addShape(w, "Left", PrimitiveShape::Box, {-3, 2, 0}, {1, 4, 1}, {0.9f, 0.3f, 0.3f, 1});
  MeshRenderer* right =
      addShape(w, "Right", PrimitiveShape::Box, {3, 2, 0}, {1, 4, 1}, {0.3f, 0.3f, 0.9f, 1});
  Camera* cam = addCamera(w, {0, 12, -12}, {0, 0, 0});
  Light* sun = addSun(w, {45, 45, 0});
  Vec3 dir = sun->direction();
  // Where the shadow of a tower standing at x falls, far enough from its foot for the tower not to hide
  // it; and a spot in the sun.
  auto shadowOf = [&](float x) {
    // Nine tenths of the way to the shadow of the tower's middle, which with the sun at 45 degrees
    // is 1.8 units from its axis.
    return Vec3(x, 0, 0) + Vec3(dir.x, 0, dir.z) * (2.0f / std::max(-dir.y, 0.1f)) * 0.9f;
  };
  const Vec3 sunny = -Vec3(dir.x, 0, dir.z) * 3.0f;
  // The ground is grey, so one channel is enough to measure its brightness.
  auto green = [&](const PixelImage& img, Vec3 p) { return pixel(img, cam->worldToScreen(p, kScreen)).g; };

  PixelImage first = display->draw(w, kSize);
  PixelImage still = display->draw(w, kSize); // nothing changed: the map from the first frame serves
  for (float x : {-3.0f, 3.0f}) {
    // The still frame must show both shadows, and the next check wants the very same value as in
    // the first frame: a reused map may not change the picture.
    EXPECT_LT(green(still, shadowOf(x)) + 25, green(still, sunny)) << x;
    EXPECT_EQ(green(still, shadowOf(x)), green(first, shadowOf(x))) << x;
  }

  // The tower itself is still drawn; only its part in the shadow map goes. A map reused because
  // nothing had moved would fail here.
  right->castShadows = false;
  PixelImage one = display->draw(w, kSize);
  EXPECT_LT(green(one, shadowOf(-3)) + 25, green(one, sunny)) << "the left tower still casts";
  EXPECT_GT(green(one, shadowOf(3)), green(still, shadowOf(3)) + 25) << "the right one no longer does";

  // Two changes before one draw: the right tower casts again and the left one stands elsewhere.
  // The new map must show both.
  right->castShadows = true;
  left->object().setPosition({-1, 2, 0});
  PixelImage moved = display->draw(w, kSize);
  EXPECT_LT(green(moved, shadowOf(-1)) + 25, green(moved, sunny)) << "the shadow went with its tower";
  EXPECT_LT(green(moved, shadowOf(3)) + 25, green(moved, sunny));
}

TEST(Scene, aSpotLightBrightensTheFloorInsideItsConeOnlyAndAPointLightAllRound) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addShape(w, "Floor", PrimitiveShape::Plane, {0, 0, 0}, {3, 1, 3}, {0.8f, 0.8f, 0.8f, 1});
  Camera* cam = addCamera(w, {0, 10, -10}, {0, 0, 0}, {0, 0, 0, 1});
  // A night: a faint moon and almost no sky light.
  Light* moon = addSun(w, {60, 0, 0});
  // The moon is kept this weak so that the differences measured below come from the local lights.
  // Its shadows are off so that no dark patch can be mistaken for an unlit one.
  moon->intensity = 0.05f;
  moon->ambient = {0.05f, 0.05f, 0.06f, 1};
  moon->shadows = false;
  SceneObject* torch = w.createObject("Torch");
  torch->setPosition({-4, 3, 0});
  torch->setEulerAngles({90, 0, 0}); // straight down
  Light* spot = torch->addBehaviour<Light>();
  spot->type = LightType::Spot;
  spot->color = {1, 0.9f, 0.6f, 1};
  spot->intensity = 1.5f;
  spot->range = 8;
  spot->spotAngle = 40;
  auto at = [&](const PixelImage& img, Vec3 p) { return pixel(img, cam->worldToScreen(p, kScreen)); };
  // The torch hangs 3 above the first point. The second is 5 units from it, within the range of 8,
  // but about 53 degrees off its axis, so only the cone keeps it dark. The third is about 8.5
  // away, out of range as well.
  const Vec3 underSpot{-4, 0, 0}, besideSpot{-4, 0, 4}, elsewhere{4, 0, 0};

  PixelImage img = display->draw(w, kSize);
  EXPECT_GT(at(img, underSpot).r, at(img, besideSpot).r + 80) << "outside the cone stays dark";
  EXPECT_LT(colourDistance(at(img, besideSpot), at(img, elsewhere)), 6);

  SceneObject* lamp = w.createObject("Lamp");
  lamp->setPosition({4, 2, 0});
  Light* bulb = lamp->addBehaviour<Light>();
  bulb->type = LightType::Point;
  // From the lamp at height 2 the floor right below is 2 away, while the point beside the spot is
  // about 9.2 away and gets nothing.
  bulb->range = 6;
  img = display->draw(w, kSize);
  EXPECT_GT(at(img, elsewhere).g, at(img, besideSpot).g + 60) << "a point light lights all round it";
  // The distances from the bulb are about 3.6 and 6.2, so the second point lies just past the
  // range of 6.
  EXPECT_GT(at(img, Vec3(4, 0, 3)).g, at(img, Vec3(4, 0, 5.9f)).g + 20) << "and fades with distance";

  torch->setActive(false);
  img = display->draw(w, kSize);
  // The point under the torch is about 8.2 from the lamp, beyond its range, so with the torch off
  // both points have only the moon.
  EXPECT_LT(colourDistance(at(img, underSpot), at(img, besideSpot)), 6)
      << "a light switched off lights nothing";
}

TEST(Scene, eachOfUpToFourLocalLightsLightsItsOwnPatchAndSwitchingThemOffGivesBackTheUnlitPicture) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Camera* cam = addCamera(w, {0, 10, -10}, {0, 0, 0}, {0, 0, 0, 1});
  Light* moon = addSun(w, {60, 0, 0});
  moon->intensity = 0.05f;
  moon->ambient = {0.05f, 0.05f, 0.06f, 1};
  moon->shadows = false;
  // Four patches of floor, far enough apart that a lamp over one does not reach the next.
  const float xs[4] = {-6, -2, 2, 6};
  for (float x : xs)
    addShape(w, "Patch", PrimitiveShape::Plane, {x, 0, 0}, {0.3f, 1, 0.3f}, {0.8f, 0.8f, 0.8f, 1});
  auto at = [&](const PixelImage& img, float x) {
    return pixel(img, cam->worldToScreen({x, 0, 0}, kScreen));
  };
  // The reference for all that follows, so it has to be drawn before the first lamp exists.
  const PixelImage dark = display->draw(w, kSize);

  std::vector<SceneObject*> lamps;
  // Lamps are added one by one and stay lit. With two of them, patches 0 and 1 must be bright
  // while 2 and 3 still match the dark picture, so a new lamp may neither displace an earlier one
  // nor spill over.
  for (int lit = 1; lit <= 4; ++lit) {
    SceneObject* lamp = w.createObject("Lamp");
    lamp->setPosition({xs[lit - 1], 1.5f, 0});
    Light* bulb = lamp->addBehaviour<Light>();
    bulb->type = LightType::Point;
    bulb->range = 2.5f;
    lamps.push_back(lamp);
    const PixelImage img = display->draw(w, kSize);
    for (int i = 0; i < 4; ++i) {
      if (i < lit)
        EXPECT_GT(at(img, xs[i]).g, at(dark, xs[i]).g + 60) << "patch " << i << " under " << lit << " lamps";
      else
        EXPECT_LT(colourDistance(at(img, xs[i]), at(dark, xs[i])), 3)
            << "patch " << i << " under " << lit << " lamps";
    }
  }
  for (SceneObject* lamp : lamps) lamp->setActive(false);
  const PixelImage off = display->draw(w, kSize);
  // Compares every byte of the picture, without a tolerance, so even a faint rest of light
  // anywhere would fail.
  EXPECT_TRUE(off.rgba == dark.rgba) << "lamps switched off leave no light behind";
}

TEST(Scene, aWalkerIsDrawnOverTheStillShadowMapWhileTheStillCastersAreDrawnOnlyWhenOneOfThemMoves) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Light* sun = addSun(w, {45, 45, 0});
  const Vec3 dir = sun->direction();
  // Places across the sun's path, so no shadow falls over another place; and where the shadow of a
  // tower standing at a place falls, far enough from its foot for the tower not to hide it.
  const Vec3 across = glm::normalize(Vec3(-dir.z, 0, dir.x));
  // Height 2 is the middle of a tower 4 tall, which puts its foot on the ground.
  auto at = [&](float s) { return across * s + Vec3(0, 2, 0); };
  auto shadowOf = [&](float s) {
    return across * s + Vec3(dir.x, 0, dir.z) * (2.0f / std::max(-dir.y, 0.1f)) * 0.9f;
  };
  addShape(w, "Ground", PrimitiveShape::Plane, {0, 0, 0}, {12, 1, 12}, {0.8f, 0.8f, 0.8f, 1});
  MeshRenderer* tower = addShape(w, "Tower", PrimitiveShape::Box, at(-4), {1, 4, 1}, {0.9f, 0.3f, 0.3f, 1});
  addShape(w, "FarTower", PrimitiveShape::Box, at(4), {1, 4, 1}, {0.9f, 0.3f, 0.3f, 1});
  MeshRenderer* walker = addShape(w, "Walker", PrimitiveShape::Box, at(0), {1, 4, 1}, {0.3f, 0.3f, 0.9f, 1});
  Camera* cam = addCamera(w, {0, 12, -12}, {0, 0, 0});
  const Vec3 sunny = -Vec3(dir.x, 0, dir.z) * 3.0f;
  auto green = [&](const PixelImage& img, Vec3 p) { return pixel(img, cam->worldToScreen(p, kScreen)).g; };
  auto shaded = [&](const PixelImage& img, float s) {
    return green(img, shadowOf(s)) + 25 < green(img, sunny);
  };
  // A reference, so after each draw it shows the counts of that frame without being fetched again.
  const RenderStats& stats = display->renderer().stats();

  (void)display->draw(w, kSize);
  EXPECT_EQ(stats.shadowStillDraws, 1) << "the first frame draws every caster";
  // A first, small step. The map drawn so far has the walker in it, so it must be drawn once more
  // without the walker before it can serve as the still map.
  walker->object().setPosition(at(0.2f));
  (void)display->draw(w, kSize);
  EXPECT_EQ(stats.shadowStillDraws, 1) << "the walker leaves the still map once";

  // Walking on: only the walker is drawn, over a copy of the still map, and every shadow shows.
  for (float s : {1.0f, 1.5f, 2.0f, 2.5f}) {
    // The steps start at 1 so that the walker's shadow is clear of place 0. Seen along the sun,
    // the box reaches about 0.7 to either side, so at s = 1 its shadow begins near 0.3.
    walker->object().setPosition(at(s));
    PixelImage img = display->draw(w, kSize);
    // No still draw and one moving draw: the two towers and the ground come from the kept map and
    // cost nothing more, however far the walker goes.
    EXPECT_EQ(stats.shadowStillDraws, 0) << s;
    EXPECT_EQ(stats.shadowMovingDraws, 1) << s;
    EXPECT_TRUE(shaded(img, s)) << "the walker's shadow at " << s;
    EXPECT_TRUE(shaded(img, -4) && shaded(img, 4)) << "the towers' shadows with the walker at " << s;
    EXPECT_FALSE(shaded(img, 0)) << "nothing is left where the walker set out, with it at " << s;
  }
  (void)display->draw(w, kSize);
  // The walker is not yet part of the still map, but since it has not moved the finished map of
  // the last frame is kept as it is.
  EXPECT_EQ(stats.shadowStillDraws + stats.shadowMovingDraws, 0) << "a still frame draws no shadows";

  // Standing still long enough, the walker joins the still map; from then on nothing is drawn.
  int stillDraws = 0;
  for (int i = 0; i < 40; ++i) {
    (void)display->draw(w, kSize);
    // Summed over the loop because the frame in which the walker joins is not fixed here, only
    // that it comes within these 40 frames and happens once.
    stillDraws += stats.shadowStillDraws;
  }
  EXPECT_EQ(stillDraws, 1);
  // Read after the last of the 40 frames: by then the walker no longer counts as moving.
  EXPECT_EQ(stats.shadowMovingDraws, 0);

  // A still caster that moves has the still map drawn again, its shadow at the new place.
  tower->object().setPosition(at(-2));
  PixelImage moved = display->draw(w, kSize);
  EXPECT_EQ(stats.shadowStillDraws, 1);
  EXPECT_TRUE(shaded(moved, -2));
  EXPECT_FALSE(shaded(moved, -4)) << "no shadow is left where the tower stood";
  // The walker stopped at 2.5 and its shadow reaches about 0.7 to either side, so place 2 is still
  // in it. The redrawn map must keep the walker and the far tower.
  EXPECT_TRUE(shaded(moved, 2) && shaded(moved, 4));
}

TEST(Scene, fogTintsFarThingsAndLeavesNearOnesAlone) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Camera* cam = addCamera(w, {0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
  MeshRenderer* nearBox = addShape(w, "Near", PrimitiveShape::Box, {-1, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  MeshRenderer* farBox = addShape(w, "Far", PrimitiveShape::Box, {8, 0, 60}, {8, 8, 8}, {1, 0, 0, 1});
  nearBox->unlit = farBox->unlit = true;
  auto* fog = w.createObject("Look")->addBehaviour<RenderSettings>();
  fog->fog = true;
  fog->fogColor = {0, 1, 1, 1};
  // The near box has its front at z = 4.5, before the fog starts. The far one has its front at 56,
  // which is 46 of the 50 units between start and end.
  fog->fogStart = 10;
  fog->fogEnd = 60;
  PixelImage img = display->draw(w, kSize);
  Rgb nearPx = pixel(img, cam->worldToScreen(nearBox->bounds().center, kScreen));
  // The box is 8 deep, so 4 towards the camera from its centre is the middle of its front face,
  // the surface that is seen.
  Rgb farPx = pixel(img, cam->worldToScreen(farBox->bounds().center + Vec3(0, 0, -4), kScreen));
  EXPECT_LT(colourDistance(nearPx, {255, 0, 0}), 3);
  EXPECT_GT(farPx.g, 150); // most of the way to the fog's cyan
  EXPECT_LT(farPx.r, 110);
}

TEST(Scene, particlesDrawFacingTheCameraAndGoWhenTheyDie) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addCamera(w, {0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  SceneObject* o = w.createObject("Sparks");
  // The emitter's values are set between beginConstruction and endConstruction, so the burst uses
  // them and not the defaults. The 30 particles are there as soon as construction ends, before any
  // frame has run.
  w.beginConstruction();
  auto* e = o->addBehaviour<ParticleEmitter>();
  // No steady stream and no speed: one burst that stays where it appeared, with nothing to replace
  // the particles when they die.
  e->rate = 0;
  e->burst = 30;
  e->speed = 0;
  e->radius = 1;
  e->size = 0.8f;
  e->lifetime = 0.5f;
  e->color = {1, 0.8f, 0, 1};
  // The same as the start colour, so a particle's age does not change what the pixel count looks
  // for.
  e->endColor = {1, 0.8f, 0, 1};
  w.endConstruction();
  ASSERT_EQ(e->particles().size(), 30u);
  PixelImage img = display->draw(w, kSize);
  EXPECT_GT(countNear(img, {255, 204, 0}, 60), 200);
  EXPECT_EQ(display->renderer().stats().particles, 30);
  // 40 frames of 1/60 s are about 0.67 s, longer than the lifetime of 0.5 s.
  for (int i = 0; i < 40; ++i) w.frame(1.0f / 60.0f);
  img = display->draw(w, kSize);
  EXPECT_EQ(countNear(img, {0, 0, 0}, 1), kSize.x * kSize.y);
}

TEST(Scene, aSwayingCameraBendsTheSceneButNotTheUiOverIt) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  installUi(w);
  // The UI is laid out for this size, so it has to be the size the picture is drawn at.
  Input::of(w)->setScreenSize(kScreen);
  Camera* cam = addCamera(w, {0, 0, -5}, {0, 0, 0});
  cam->nearPlane = 0.1f;
  // Red fills the left half of the view, so the scene has one straight vertical edge down the middle.
  addShape(w, "Red", PrimitiveShape::Box, {-25, 0, 0}, {50, 50, 1}, {1, 0, 0, 1})->unlit = true;
  // A green UI bar across the top third with straight left and right ends.
  SceneObject* canvas = w.createObject("Canvas");
  canvas->addBehaviour<Canvas>();
  SceneObject* bar = w.createObject("Bar", canvas);
  auto* rect = bar->addBehaviour<RectTransform>();
  rect->setSizeDelta({600, 900});
  rect->setAnchoredPosition({480, 0});
  bar->addBehaviour<Image>()->color = {0, 1, 0, 1};

  // The first column in each row that is no longer `c`, scanning from `fromX`.
  auto edges = [](const PixelImage& img, int fromX, Rgb c) {
    // Samples 15 rows, from 30 to 142 in steps of 8. Each scan runs to the right while the colour
    // stays near c, and a row where it never ends gives the image's width.
    std::vector<int> out;
    for (int y = 30; y < 150; y += 8) {
      int x = fromX;
      while (x < img.width && colourDistance(pixel(img, x, y), c) < 60) ++x;
      out.push_back(x);
    }
    return out;
  };
  auto spread = [](const std::vector<int>& v) {
    // 0 for a perfectly straight edge. A bend moves the edge by different amounts in different
    // rows, so the spread grows, while a plain sideways shift would leave it unchanged.
    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  w.frame(0.02f);
  PixelImage straight = display->draw(w, kSize);
  // One pixel is allowed for rounding. This also shows that the edge is straight before the
  // distortion is switched on.
  EXPECT_LE(spread(edges(straight, 0, {255, 0, 0})), 1);

  ScreenDistortion* sway = ScreenDistortion::switchOn(w);
  ASSERT_NE(sway, nullptr);
  sway->strength = 0.03f;
  w.frame(0.02f);
  PixelImage bent = display->draw(w, kSize);
  display->keep(bent, "sway.png");
  EXPECT_GE(spread(edges(bent, 0, {255, 0, 0})), 3) << "the scene's edge bends";
  const int barLeft = 160 + 80; // the bar's left end in screen pixels
  // For each row, compares where the green stops to the right of column 240. The lists must be
  // equal, without the pixel of slack the scene's edge gets.
  EXPECT_EQ(edges(bent, barLeft, {0, 255, 0}), edges(straight, barLeft, {0, 255, 0})) << "the UI stays put";
}

TEST(Scene, aScreenshotIsThePngOfTheLastFrame) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  addCamera(w, {0, 0, -5}, {0, 0, 0}, {0.2f, 0.4f, 0.6f, 1});
  PixelImage img = display->draw(w, kSize);
  lp::test::ScratchFolder folder("lp_render");
  std::string root = folder.path().string();
  std::string file = folder.file("shot.png");
  ASSERT_TRUE(display->renderer().saveScreenshot(file));
  std::string oldRoot = contentRoot();
  // The picture is loaded by its bare name, so the scratch folder has to be the content root
  // meanwhile.
  setContentRoot(root);
  PixelImage back;
  ASSERT_TRUE(display->images().loadImage("shot.png", back));
  setContentRoot(oldRoot);
  ASSERT_EQ(back.width, kSize.x);
  ASSERT_EQ(back.height, kSize.y);
  // PNG loses nothing, so the bytes read back must equal the drawn frame exactly, row order
  // included.
  EXPECT_EQ(back.rgba, img.rgba);
  // A file that cannot be written has to be reported through the result.
  EXPECT_FALSE(display->renderer().saveScreenshot("/no/such/folder/shot.png"));
}

TEST(Scene, everyShaderCompilesAsDesktopAndAsMobileGlsl) {
  LP_REQUIRE_DISPLAY(display);
  EXPECT_EQ(display->renderer().checkShaderDialects(), "");
}

TEST(Scene, theMinimapShowsThingsWhereItsOverlaySaysTheyAre) {
  LP_REQUIRE_DISPLAY(display);
  World w;
  Camera* cam = addCamera(w, {0, 2, -6}, {0, 0, 0});
  // Replaces the direction that lookAt gave the camera.
  cam->object().setEulerAngles({15, 35, 0}); // turned, so the map turns with it
  MeshRenderer* red = addShape(w, "Red", PrimitiveShape::Box, {8, 0, 6}, {3, 1, 3}, {1, 0, 0, 1});
  // Blue lies behind the camera, so the main view cannot show it and its colour can only come from
  // the map. The two boxes are also placed unevenly about the player, so a map that was mirrored
  // or not turned would miss them.
  MeshRenderer* blue = addShape(w, "Blue", PrimitiveShape::Box, {-6, 0, -9}, {3, 1, 3}, {0, 0, 1, 1});
  SceneObject* player = w.createObject("Player");
  auto* map = w.createObject("Map")->addBehaviour<MinimapOverlay>();
  map->camera = cam;
  map->target = player;
  map->zoom = 40;
  map->size = 0.5f;
  PixelImage img = display->draw(w, kSize);
  display->keep(img, "minimap.png");
  // mapPoint gives the screen position the overlay claims for a world point, and the pixel there
  // shows what was really drawn. The two must agree.
  EXPECT_LT(colourDistance(pixel(img, map->mapPoint(red->bounds().center, kScreen)), {255, 0, 0}), 3);
  EXPECT_LT(colourDistance(pixel(img, map->mapPoint(blue->bounds().center, kScreen)), {0, 0, 255}), 3);
  // Without an overlay there is no map: the same corner shows the sky.
  map->setEnabled(false);
  img = display->draw(w, kSize);
  EXPECT_LT(colourDistance(pixel(img, map->mapPoint(red->bounds().center, kScreen)), toRgb(cam->background)),
            3);
}

#endif // LP_NO_WINDOW
