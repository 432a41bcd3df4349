// The minimap's state: what it centres on, how it turns, and where it sits on the screen.
#include "platform/core/World.h"
#include "platform/services/MinimapOverlay.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}
} // namespace

class Minimap : public ::testing::Test {
protected:
  Minimap() {
    player = world.createObject("Player");
    playerCamera = world.createObject("Camera", player)->addBehaviour<Camera>();
    car = world.createObject("Car");
    carCamera = world.createObject("CarCamera", car)->addBehaviour<Camera>();
    map = world.createObject("Minimap")->addBehaviour<MinimapOverlay>();
    map->zoom = 100;
    map->size = 0.5f;
    map->margin = 0;
  }
  World world;
  SceneObject* player = nullptr;
  SceneObject* car = nullptr;
  Camera* playerCamera = nullptr;
  Camera* carCamera = nullptr;
  MinimapOverlay* map = nullptr;
  const Vec2 screen{1600, 900};
};

TEST_F(Minimap, sitsInItsCorner) {
  struct Case {
    ScreenCorner corner;
    Vec4 rect;
  } cases[] = {
      {ScreenCorner::TopLeft, {18, 18, 450, 450}},
      {ScreenCorner::TopRight, {1600 - 18 - 450, 18, 450, 450}},
      {ScreenCorner::BottomLeft, {18, 900 - 18 - 450, 450, 450}},
      {ScreenCorner::BottomRight, {1600 - 18 - 450, 900 - 18 - 450, 450, 450}},
  };
  map->margin = 0.02f;
  for (const Case& c : cases) {
    map->corner = c.corner;
    Vec4 r = map->screenRect(screen);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.rect[i], 1e-3f) << "corner " << int(c.corner) << " " << i;
  }
}

TEST_F(Minimap, centresOnTheFollowedObjectWithAheadUp) {
  map->corner = ScreenCorner::TopLeft;
  EXPECT_FALSE(map->centre());
  map->follow(playerCamera, player);
  player->setPosition({10, 0, 5});
  player->setEulerAngles({0, 90, 0}); // facing +x; the camera turns with its parent
  EXPECT_NEAR(map->heading(), 90, 1e-3f);
  const Vec2 middle{225, 225};
  expectNear(map->mapPoint({10, 3, 5}, screen), middle);
  // 20 units ahead (towards +x) is up on the map, 20 units to the right (towards -z) is right.
  expectNear(map->mapPoint({30, 0, 5}, screen), middle + Vec2(0, -90));
  expectNear(map->mapPoint({10, 0, -15}, screen), middle + Vec2(90, 0));

  map->rotateWithCamera = false; // a north-up map
  expectNear(map->mapPoint({30, 0, 5}, screen), middle + Vec2(90, 0));
}

TEST_F(Minimap, getsIntoTheCarAndOutAgain) {
  car->setPosition({50, 0, 50});
  map->follow(carCamera, car);
  EXPECT_EQ(map->centre()->x, 50);
  map->follow(playerCamera, player);
  EXPECT_EQ(map->centre()->x, 0);
  // The car goes with its scene while the map still points at it: the map reads it as gone.
  map->follow(carCamera, car);
  Ref<SceneObject> carRef(car);
  car->destroy();
  world.frame(0.02f);
  EXPECT_EQ(carRef.get(), nullptr);
  EXPECT_FALSE(map->centre());
  EXPECT_EQ(map->heading(), 0.0f);
}

TEST_F(Minimap, theBackendDrawsTheActiveOverlay) {
  EXPECT_EQ(MinimapOverlay::active(world), map);
  map->object().setActive(false);
  EXPECT_EQ(MinimapOverlay::active(world), nullptr);
}

TEST_F(Minimap, showsOnlyWhileItsCameraDrawsTheMainView) {
  map->follow(playerCamera, player);
  carCamera->object().setActive(false);
  EXPECT_EQ(MinimapOverlay::active(world), map);

  // A close-up camera on top: the map makes way, and comes back when the close-up ends.
  auto* closeUp = world.createObject("CloseUp")->addBehaviour<Camera>();
  closeUp->depth = 5;
  EXPECT_EQ(MinimapOverlay::active(world), nullptr);
  closeUp->object().setActive(false);
  EXPECT_EQ(MinimapOverlay::active(world), map);

  closeUp->object().setActive(true);
  map->onlyInItsCameraView = false;
  EXPECT_EQ(MinimapOverlay::active(world), map) << "a map that always shows";
}
