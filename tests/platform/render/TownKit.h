#pragma once
// A corner of town built in code from primitives, the way the game's templates compose them: people as
// rounded mannequins in their clothes colours, cars as a body on four wheels, houses as boxes with rows
// of windows, trees, a road, and a HUD with a bar, coloured text, a button and an emoji picture. The
// renderer's tests look at it and the render benchmark draws it.

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/input/Input.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <string>

namespace lp::town {

/// A part of a composed object: a child with one MeshRenderer.
inline MeshRenderer* part(World& w, SceneObject* parent, const char* name, PrimitiveShape shape, Vec3 pos,
                          Vec3 scale, Color c, Vec3 euler = {0, 0, 0}) {
  SceneObject* o = w.createObject(name, parent);
  o->setLocalPosition(pos);
  o->setLocalScale(scale);
  o->setLocalEulerAngles(euler);
  auto* r = o->addBehaviour<MeshRenderer>();
  r->shape = shape;
  r->color = c;
  return r;
}

inline SceneObject* root(World& w, const char* name, Vec3 pos, float yaw) {
  SceneObject* o = w.createObject(name);
  o->setPosition(pos);
  o->setEulerAngles({0, yaw, 0});
  return o;
}

/// A person, 1.8 tall, standing at `pos`: 8 parts.
inline SceneObject* mannequin(World& w, Vec3 pos, float yaw, Color shirt, Color trousers,
                              Color skin = {0.96f, 0.8f, 0.66f, 1}) {
  SceneObject* p = root(w, "Person", pos, yaw);
  part(w, p, "Body", PrimitiveShape::Capsule, {0, 1.15f, 0}, {0.46f, 0.34f, 0.3f}, shirt);
  part(w, p, "Head", PrimitiveShape::Sphere, {0, 1.62f, 0}, {0.3f, 0.32f, 0.3f}, skin);
  part(w, p, "Hair", PrimitiveShape::Sphere, {0, 1.7f, -0.03f}, {0.31f, 0.2f, 0.31f},
       {0.25f, 0.16f, 0.1f, 1});
  part(w, p, "LegL", PrimitiveShape::Capsule, {-0.11f, 0.43f, 0}, {0.17f, 0.42f, 0.17f}, trousers);
  part(w, p, "LegR", PrimitiveShape::Capsule, {0.11f, 0.43f, 0}, {0.17f, 0.42f, 0.17f}, trousers);
  part(w, p, "ArmL", PrimitiveShape::Capsule, {-0.3f, 1.12f, 0}, {0.12f, 0.3f, 0.12f}, shirt, {0, 0, -8});
  part(w, p, "ArmR", PrimitiveShape::Capsule, {0.3f, 1.12f, 0}, {0.12f, 0.3f, 0.12f}, shirt, {0, 0, 8});
  part(w, p, "Shoes", PrimitiveShape::Box, {0, 0.05f, 0.04f}, {0.4f, 0.1f, 0.26f}, {0.15f, 0.15f, 0.18f, 1});
  return p;
}

/// A car, 4 long, facing +Z: 7 parts.
inline SceneObject* car(World& w, Vec3 pos, float yaw, Color paint) {
  SceneObject* c = root(w, "Car", pos, yaw);
  part(w, c, "Body", PrimitiveShape::Box, {0, 0.55f, 0}, {1.8f, 0.6f, 4.0f}, paint);
  part(w, c, "Cabin", PrimitiveShape::Box, {0, 1.1f, -0.25f}, {1.6f, 0.55f, 2.1f}, {0.75f, 0.88f, 0.95f, 1});
  const Color tyre{0.12f, 0.12f, 0.14f, 1};
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.3f, 1.3f})
      part(w, c, "Wheel", PrimitiveShape::Cylinder, {x, 0.36f, z}, {0.72f, 0.14f, 0.72f}, tyre, {0, 0, 90});
  part(w, c, "Lights", PrimitiveShape::Box, {0, 0.6f, 2.01f}, {1.4f, 0.15f, 0.02f}, {1, 0.95f, 0.7f, 1})
      ->unlit = true;
  return c;
}

/// A house: walls, a roof and `rows` x `columns` windows on its front (-Z) face.
inline SceneObject* house(World& w, Vec3 pos, Vec3 size, Color wall, Color roof, int rows, int columns) {
  SceneObject* h = root(w, "House", pos, 0);
  part(w, h, "Walls", PrimitiveShape::Box, {0, size.y / 2, 0}, size, wall);
  part(w, h, "Roof", PrimitiveShape::Box, {0, size.y + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f}, roof);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      float x = (static_cast<float>(c) + 0.5f) / columns * size.x - size.x / 2;
      float y = (static_cast<float>(r) + 0.6f) / rows * size.y;
      part(w, h, "Window", PrimitiveShape::Quad, {x, y, -size.z / 2 - 0.01f}, {0.8f, 0.9f, 1},
           {0.62f, 0.82f, 0.96f, 1});
    }
  return h;
}

/// A round tree: 2 parts.
inline SceneObject* tree(World& w, Vec3 pos, float height = 3) {
  SceneObject* t = root(w, "Tree", pos, 0);
  part(w, t, "Trunk", PrimitiveShape::Cylinder, {0, height * 0.25f, 0}, {0.3f, height * 0.25f, 0.3f},
       {0.5f, 0.33f, 0.2f, 1});
  part(w, t, "Leaves", PrimitiveShape::Sphere, {0, height * 0.7f, 0},
       {height * 0.6f, height * 0.55f, height * 0.6f}, {0.3f, 0.68f, 0.32f, 1});
  return t;
}

/// Sun, sky, fog, ground and road, and the camera looking down the street from behind the player.
inline Camera* street(World& w) {
  SceneObject* sun = w.createObject("Sun");
  sun->setEulerAngles({48, -35, 0});
  sun->addBehaviour<Light>();
  auto* look = sun->addBehaviour<RenderSettings>();
  look->fog = true;
  look->fogColor = {0.72f, 0.84f, 0.95f, 1};
  look->fogStart = 60;
  look->fogEnd = 180;
  SceneObject* ground = root(w, "Ground", {0, 0, 40}, 0);
  part(w, ground, "Grass", PrimitiveShape::Plane, {0, 0, 0}, {24, 1, 24}, {0.45f, 0.74f, 0.38f, 1});
  part(w, ground, "Road", PrimitiveShape::Box, {0, 0.01f, 0}, {8, 0.02f, 240}, {0.3f, 0.31f, 0.34f, 1});
  part(w, ground, "WalkL", PrimitiveShape::Box, {-5.5f, 0.06f, 0}, {3, 0.12f, 240}, {0.78f, 0.76f, 0.72f, 1});
  part(w, ground, "WalkR", PrimitiveShape::Box, {5.5f, 0.06f, 0}, {3, 0.12f, 240}, {0.78f, 0.76f, 0.72f, 1});
  SceneObject* cam = w.createObject("Camera");
  cam->setPosition({1.5f, 5.5f, -14});
  cam->lookAt(Vec3(0, 1.5f, 6));
  Camera* c = cam->addBehaviour<Camera>();
  c->background = {0.62f, 0.8f, 0.97f, 1};
  c->fieldOfView = 55;
  return c;
}

/// Houses, trees, people and cars along the street until `renderers` mesh renderers exist (300 in the
/// benchmark). Returns how many were made.
inline int fillStreet(World& w, int renderers) {
  const Color walls[] = {{0.98f, 0.87f, 0.7f, 1},
                         {0.95f, 0.7f, 0.65f, 1},
                         {0.75f, 0.86f, 0.98f, 1},
                         {0.99f, 0.96f, 0.88f, 1},
                         {0.8f, 0.92f, 0.8f, 1}};
  const Color roofs[] = {{0.75f, 0.3f, 0.25f, 1}, {0.35f, 0.4f, 0.5f, 1}, {0.55f, 0.35f, 0.25f, 1}};
  const Color shirts[] = {{0.95f, 0.35f, 0.35f, 1},
                          {0.3f, 0.55f, 0.95f, 1},
                          {0.98f, 0.8f, 0.25f, 1},
                          {0.55f, 0.8f, 0.4f, 1},
                          {0.75f, 0.45f, 0.85f, 1}};
  const Color trousers[] = {{0.2f, 0.25f, 0.45f, 1}, {0.3f, 0.3f, 0.32f, 1}, {0.55f, 0.4f, 0.3f, 1}};
  const Color paints[] = {
      {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.45f, 0.9f, 1}, {0.98f, 0.85f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}};
  auto count = [&] { return static_cast<int>(w.findAllBehaviours<MeshRenderer>().size()); };
  for (int i = 0; count() < renderers; ++i) {
    float z = static_cast<float>(i) * 11.0f;
    for (float side : {-1.0f, 1.0f}) {
      int k = i * 2 + (side > 0);
      house(w, {side * 13.0f, 0, z + 4}, {8, 5.0f + static_cast<float>(k % 3) * 2.5f, 7}, walls[k % 5],
            roofs[k % 3], 2 + k % 2, 3);
      if (count() >= renderers) break;
      tree(w, {side * 8.0f, 0, z}, 2.6f + static_cast<float>(k % 3) * 0.5f);
      mannequin(w, {side * 5.5f, 0.12f, z + 2}, side > 0 ? -90.0f : 90.0f, shirts[k % 5], trousers[k % 3]);
      if (count() >= renderers) break;
    }
    if (i % 2 == 0)
      car(w, {2.0f, 0, z + 6}, 0, paints[(i / 2) % 4]);
    else
      car(w, {-2.0f, 0, z + 1}, 180, paints[(i / 2 + 1) % 4]);
  }
  // Everything past the budget goes: the count is exact, whatever the last object was.
  std::vector<MeshRenderer*> all = w.findAllBehaviours<MeshRenderer>();
  for (size_t i = static_cast<size_t>(renderers); i < all.size(); ++i) all[i]->object().setActive(false);
  return std::min(count(), renderers);
}

/// A RectTransform child anchored at a point of its parent (0..1 each way, y up) with a size.
inline SceneObject* ui(World& w, SceneObject* parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
  SceneObject* o = w.createObject(name, parent);
  auto* r = o->addBehaviour<RectTransform>();
  r->setAnchors(anchor, anchor);
  r->setPivot(anchor);
  r->setSizeDelta(size);
  r->setAnchoredPosition(offset);
  return o;
}

inline Text* label(World& w, SceneObject* parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size,
                   const std::string& text, int fontSize, TextAlign align = TextAlign::MiddleCenter) {
  Text* t = ui(w, parent, name, anchor, offset, size)->addBehaviour<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  return t;
}

struct Hud {
  SceneObject* canvas = nullptr;
  Button* go = nullptr;
  Image* energy = nullptr;
  Text* coins = nullptr;
};

/// The level HUD over a 1920 x 1080 canvas: a top bar with coins and the objective, an energy bar, a
/// picture of the task, a joystick ring, a big button and the minimap following `player`.
inline Hud hud(World& w, SceneObject* player = nullptr) {
  Hud h;
  if (player) {
    auto* map = w.createObject("Minimap")->addBehaviour<MinimapOverlay>();
    map->camera = Camera::main(w);
    map->target = player;
    map->corner = ScreenCorner::TopRight;
    map->margin = 0.14f;
    map->size = 0.3f;
  }
  h.canvas = w.createObject("HUD");
  h.canvas->addBehaviour<Canvas>();
  Image* bar = ui(w, h.canvas, "TopBar", {0.5f, 1}, {0, -20}, {1860, 120})->addBehaviour<Image>();
  bar->sprite = "ui:rounded";
  bar->color = {0.1f, 0.12f, 0.2f, 0.72f};
  h.coins = label(w, &bar->object(), "Coins", {0, 0.5f}, {40, 0}, {420, 100},
                  "<color=#ffd84a>\xE2\x98\x85 1,250</color> coins", 54, TextAlign::MiddleLeft);
  label(w, &bar->object(), "Objective", {0.5f, 0.5f}, {0, 0}, {900, 100},
        "Go to the <color=#7fe3ff>gym</color> before <b>6 pm</b>", 50);
  label(w, &bar->object(), "Timer", {1, 0.5f}, {-40, 0}, {300, 100}, "<color=#ff6b5e>01:45</color>", 60,
        TextAlign::MiddleRight);

  Image* back = ui(w, h.canvas, "EnergyBack", {0, 1}, {40, -170}, {520, 48})->addBehaviour<Image>();
  back->sprite = "ui:rounded";
  back->color = {0, 0, 0, 0.45f};
  h.energy = ui(w, &back->object(), "Energy", {0, 0.5f}, {6, 0}, {508, 36})->addBehaviour<Image>();
  h.energy->color = {0.35f, 0.9f, 0.45f, 1};
  h.energy->imageType = ImageType::Filled;
  h.energy->fillMethod = FillMethod::Horizontal;
  h.energy->setFillAmount(0.7f);

  Image* task = ui(w, h.canvas, "Task", {0, 1}, {40, -250}, {170, 170})->addBehaviour<Image>();
  task->sprite = "ui:rounded";
  task->color = {1, 1, 1, 0.85f};
  Image* pic = ui(w, &task->object(), "Picture", {0.5f, 0.5f}, {0, 0}, {130, 130})->addBehaviour<Image>();
  pic->sprite = "emoji:\xF0\x9F\x8D\x8E";
  pic->preserveAspect = true;

  Image* ring = ui(w, h.canvas, "Joystick", {0, 0}, {90, 90}, {300, 300})->addBehaviour<Image>();
  ring->sprite = "ui:circle";
  ring->color = {1, 1, 1, 0.3f};
  Image* knob = ui(w, &ring->object(), "Knob", {0.5f, 0.5f}, {0, 0}, {130, 130})->addBehaviour<Image>();
  knob->sprite = "ui:circle";
  knob->color = {1, 1, 1, 0.75f};

  Image* face = ui(w, h.canvas, "Go", {1, 0}, {-90, 90}, {360, 150})->addBehaviour<Image>();
  face->sprite = "ui:rounded";
  face->color = {0.98f, 0.6f, 0.15f, 1};
  h.go = face->object().addBehaviour<Button>();
  label(w, &face->object(), "Label", {0.5f, 0.5f}, {0, 0}, {340, 140}, "<b>GO!</b>", 72)->color = {1, 1, 1,
                                                                                                   1};
  return h;
}

} // namespace lp::town
