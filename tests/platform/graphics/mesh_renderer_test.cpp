/*
 * Checks the box a mesh renderer reports in world space, the draw queue and blending that its
 * material fields lead to, and which light and fog settings a world currently uses. Each test
 * builds its own World, so nothing carries over between them. No frame is ever stepped here:
 * transforms, shape fields and active flags are written and the answers read straight back, so
 * these queries must reflect the present state without an update in between.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(MeshRendererBounds, followsShapeScaleAndParent) {
  // A mannequin: a capsule body on a scaled, moved parent; the game reads its height from the bounds.
  World w;
  SceneObject* root = w.createObject("Person");
  root->setPosition({10, 0, 5});
  root->setLocalScale({2, 2, 2});
  SceneObject* body = w.createObject("Body", root);
  body->setLocalPosition({0, 1, 0});
  auto* r = body->addBehaviour<MeshRenderer>();
  r->shape = PrimitiveShape::Capsule;
  Bounds b = r->bounds();
  // The parent's scale stretches the child's offset as well as its size: local y 1 becomes 0 + 2 *
  // 1 = 2.
  expectNear(b.center, {10, 2, 5});
  expectNear(b.size(), {2, 4, 2}); // capsule 1 x 2 x 1, doubled by the parent
  EXPECT_FLOAT_EQ(b.max().y - b.min().y, 4.0f);
}

TEST(MeshRendererBounds, tableOfShapes) {
  struct Case {
    PrimitiveShape shape;
    Vec3 size;
  } cases[] = {
      {PrimitiveShape::Box, {1, 1, 1}},     {PrimitiveShape::Sphere, {1, 1, 1}},
      {PrimitiveShape::Capsule, {1, 2, 1}}, {PrimitiveShape::Cylinder, {1, 2, 1}},
      {PrimitiveShape::Cone, {1, 1, 1}},    {PrimitiveShape::Plane, {10, 0, 10}},
      {PrimitiveShape::Quad, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    // Labels a failure with the vertex count of the shape's mesh.
    SCOPED_TRACE(primitiveMesh(c.shape).positions.size());
    expectNear(MeshRenderer::meshBounds(c.shape).size(), c.size, 1e-3f);
    expectNear(MeshRenderer::meshBounds(c.shape).center, {0, 0, 0}, 1e-3f);
  }
}

TEST(MeshRendererBounds, rotationAndShapeOffsetsGrowTheBox) {
  World w;
  SceneObject* o = w.createObject("Sign");
  o->setEulerAngles({0, 45, 0});
  auto* r = o->addBehaviour<MeshRenderer>();
  r->shape = PrimitiveShape::Box;
  r->size = {2, 1, 0.1f};
  r->center = {0, 3, 0};
  Bounds b = r->bounds();
  // A 2-wide board turned 45 degrees spans (2 + 0.1) / sqrt 2 on x and z.
  float span = (2 + 0.1f) / std::sqrt(2.0f);
  // That is 2.1 / 1.414, about 1.485. The turn is about y and the centre lies on that axis, so the
  // height stays 1 and the centre does not move.
  expectNear(b.size(), {span, 1, span}, 1e-3f);
  expectNear(b.center, {0, 3, 0}, 1e-4f);
}

TEST(MeshRendererMaterial, queueAndBlending) {
  World w;
  auto* r = w.createObject("Glass")->addBehaviour<MeshRenderer>();
  EXPECT_EQ(r->effectiveQueue(), MeshRenderer::kQueueOpaque);
  EXPECT_FALSE(r->blended());
  r->transparent = true;
  EXPECT_EQ(r->effectiveQueue(), MeshRenderer::kQueueTransparent);
  EXPECT_TRUE(r->blended());
  // Cleared so that blending can now come only from the queue number.
  r->transparent = false;
  r->renderQueue = 3100; // a designer's overlay queue blends like glass
  EXPECT_TRUE(r->blended());
  r->setMainTexture("textures/window.png");
  EXPECT_EQ(r->mainTexture(), "textures/window.png");
  // Goes through the call by name, which must report success and have the same effect as the
  // direct call above.
  ASSERT_TRUE(r->call("setMainTexture", std::string("textures/door.png")));
  EXPECT_EQ(r->mainTexture(), "textures/door.png");
}

TEST(SceneLook, sunAndFogComeFromTheActiveBehaviours) {
  World w;
  EXPECT_EQ(Light::sun(w), nullptr);
  EXPECT_EQ(RenderSettings::current(w), nullptr);
  SceneObject* off = w.createObject("OldSun");
  off->addBehaviour<Light>();
  // This light was created first, so a search that ignored the active flag could return it instead
  // of the real sun.
  off->setActive(false);
  SceneObject* sunObj = w.createObject("Sun");
  sunObj->setEulerAngles({90, 0, 0});
  Light* sun = sunObj->addBehaviour<Light>();
  EXPECT_EQ(Light::sun(w), sun);
  expectNear(sun->direction(), {0, -1, 0}); // pitched 90 degrees down: the light falls straight down

  auto* fog = sunObj->addBehaviour<RenderSettings>();
  EXPECT_EQ(fog->fogAmount(1000), 0.0f); // fog off
  fog->fog = true;
  fog->fogStart = 10;
  fog->fogEnd = 30;
  EXPECT_FLOAT_EQ(fog->fogAmount(5), 0.0f);
  // (20 - 10) / (30 - 10) = 0.5; nearer than the start is held at 0 and beyond the end at 1.
  EXPECT_FLOAT_EQ(fog->fogAmount(20), 0.5f);
  EXPECT_FLOAT_EQ(fog->fogAmount(50), 1.0f);
  // Start and end now coincide, where the plain ramp would divide by zero. The fog becomes a step
  // instead: none at 9, full from 10 on.
  fog->fogEnd = 10; // a wall of fog
  EXPECT_FLOAT_EQ(fog->fogAmount(9), 0.0f);
  EXPECT_FLOAT_EQ(fog->fogAmount(10), 1.0f);
}
