// Reaching what is on screen the way a player's finger does: through the event system's hit test, so a
// popup over a button, a disabled canvas, a non-interactable button or a list's mask stops a scripted tap
// too.
#include "platform/automation/ScriptWidgets.h"

#include "platform/automation/ScriptQueries.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <sstream>
#include <unordered_map>

namespace lp {
namespace {

std::string pixelText(Vec2 p) {
  std::ostringstream out;
  out << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return out.str();
}

bool onScreen(Vec2 p, Vec2 screen) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; }

const Text* textInTree(const SceneObject& o) {
  if (const Text* t = o.get<Text>()) return t;
  for (const SceneObject* c : o.children())
    if (c->activeSelf())
      if (const Text* t = textInTree(*c)) return t;
  return nullptr;
}

TouchPoint failed(std::string why) { return {false, {0, 0}, std::move(why)}; }

// Pointer events go from the hit object up through its parents, so a hit on the target or inside it
// reaches it. A hit on a parent reaches only a passive target (a label that takes no hits of its own): a
// touch on a button that lands on the panel behind it misses the button.
bool reaches(const SceneObject& hit, const SceneObject& target) {
  if (&hit == &target || hit.isChildOf(target)) return true;
  if (!target.isChildOf(hit) || target.get<Selectable>()) return false;
  for (const Graphic* g : target.getAll<Graphic>())
    if (g->raycastTarget && g->isActiveAndEnabled()) return false;
  return true;
}

} // namespace

std::optional<std::string> textOf(const SceneObject& object) {
  const Text* t = textInTree(object);
  if (!t) return std::nullopt;
  return t->plainText();
}

std::optional<float> fillOf(const SceneObject& object) {
  const Image* image = object.get<Image>();
  if (!image) return std::nullopt;
  return image->fillAmount();
}

std::optional<Color> meshColorOf(const SceneObject& object) {
  const MeshRenderer* renderer = object.get<MeshRenderer>();
  if (!renderer) return std::nullopt;
  return renderer->color;
}

TouchPoint pointOf(const World& world, const SceneObject& target, Vec2 screen) {
  Vec2 pixel{0, 0};
  if (const RectTransform* rect = target.get<RectTransform>()) {
    Quad q = rect->screenCorners();
    pixel = (q[0] + q[1] + q[2] + q[3]) * 0.25f; // the centre, even for a turned widget
  } else {
    const Camera* camera = Camera::main(world);
    if (!camera) return failed("no camera shows it");
    Vec3 p = camera->worldToScreen(target.position(), screen);
    if (p.z <= 0) return failed("it is behind the main camera " + camera->object().path());
    pixel = {p.x, p.y};
  }
  if (!onScreen(pixel, screen)) return failed("it is off screen at " + pixelText(pixel));
  return {true, pixel, ""};
}

TouchPoint touchPointOf(const World& world, const SceneObject& target, Vec2 screen, bool needInteractable) {
  if (!target.activeInHierarchy()) return failed(whyInactive(target));
  const bool isWidget = target.get<RectTransform>() != nullptr;
  if (isWidget) {
    const Canvas* canvas = target.getInParent<Canvas>();
    if (!canvas) return failed("it is on no canvas");
    if (!canvas->isDrawing()) return failed("its canvas " + canvas->object().path() + " is disabled");
  }
  if (const Selectable* s = target.get<Selectable>()) {
    if (!s->enabled()) return failed("its " + s->type().name + " is disabled");
    if (needInteractable && !s->isInteractable())
      return failed("its " + s->type().name + " is not interactable");
  }

  TouchPoint point = pointOf(world, target, screen);
  if (!point.ok) return point;

  // The hit test skips what a mask cuts away, so it would name whatever lies behind; name the mask.
  if (isWidget)
    if (const RectMask* mask = RectMask::hiding(target, point.pixel))
      return failed("it is cut away by the mask of " + mask->object().path() + " at " +
                    pixelText(point.pixel));

  EventSystem* events = EventSystem::of(world);
  if (!events) return isWidget ? failed("the world has no event system") : point;
  SceneObject* hit = events->widgetAt(point.pixel);
  if (isWidget) {
    if (!hit) return failed("nothing takes a touch at " + pixelText(point.pixel));
    if (!reaches(*hit, target)) return failed(hit->path() + " is hit first at " + pixelText(point.pixel));
  } else if (hit) {
    return failed("the widget " + hit->path() + " covers it at " + pixelText(point.pixel));
  }
  return point;
}

SceneObject* findButtonByLabel(World& world, std::string_view label) {
  // Draw order decides which of two buttons with the same label is on top (a popup's "OK" over a menu's).
  std::unordered_map<const SceneObject*, size_t> drawnAt;
  std::vector<DrawItem> items = drawList(world);
  for (size_t i = 0; i < items.size(); ++i)
    for (const SceneObject* o = items[i].object; o; o = o->parent()) drawnAt[o] = i + 1;

  SceneObject* best = nullptr;
  size_t bestOrder = 0;
  for (Button* b : world.findAllBehaviours<Button>()) {
    if (!b->isActiveAndEnabled()) continue;
    std::optional<std::string> text = textOf(b->object());
    if (!text || *text != label) continue;
    auto it = drawnAt.find(&b->object());
    size_t order = it == drawnAt.end() ? 0 : it->second;
    if (!best || order > bestOrder) {
      best = &b->object();
      bestOrder = order;
    }
  }
  return best;
}

} // namespace lp
