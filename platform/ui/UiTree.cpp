#include "platform/ui/UiTree.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace lp {
namespace {

// What a behaviour is to the walk, by its type: worked out once per type instead of casting every
// behaviour of every widget to five classes in every frame.
enum Kind : uint8_t { kCanvas = 1, kRect = 2, kGroup = 4, kGraphic = 8, kMask = 16 };

uint8_t kindsOf(const SceneBehaviour& b) {
  static std::unordered_map<const TypeInfo*, uint8_t> known;
  auto [it, fresh] = known.try_emplace(&b.type(), 0);
  if (fresh)
    it->second = static_cast<uint8_t>((dynamic_cast<const Canvas*>(&b) ? kCanvas : 0) |
                                      (dynamic_cast<const RectTransform*>(&b) ? kRect : 0) |
                                      (dynamic_cast<const CanvasGroup*>(&b) ? kGroup : 0) |
                                      (dynamic_cast<const Graphic*>(&b) ? kGraphic : 0) |
                                      (dynamic_cast<const RectMask*>(&b) ? kMask : 0));
  return it->second;
}

// An object's behaviours the walk looks at: the first live canvas, rect and group (as get finds them)
// and every graphic and mask (as getAll finds them).
struct Parts {
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  std::vector<Graphic*> graphics;
  std::vector<const RectMask*> masks;
};

Parts partsOf(const SceneObject& obj) {
  Parts p;
  for (const auto& owned : obj.behaviours()) {
    SceneBehaviour* b = owned.get();
    const uint8_t k = kindsOf(*b);
    if (!k) continue;
    const bool live = !b->destroyQueued();
    if ((k & kCanvas) && live && !p.canvas) p.canvas = dynamic_cast<Canvas*>(b);
    if ((k & kRect) && live && !p.rect) p.rect = dynamic_cast<RectTransform*>(b);
    if ((k & kGroup) && live && !p.group) p.group = dynamic_cast<const CanvasGroup*>(b);
    if (k & kGraphic) p.graphics.push_back(dynamic_cast<Graphic*>(b));
    if (k & kMask) p.masks.push_back(dynamic_cast<const RectMask*>(b));
  }
  return p;
}

struct Layer {
  Canvas* canvas = nullptr;
  int sortOrder = 0;
  size_t seq = 0;
  CanvasGroup::State state;
  std::optional<Rect> clip;
  bool drawing = true;
  std::vector<WidgetEntry> entries;
};

class Walker {
public:
  std::deque<Layer> layers; // a deque: layers found during the walk are appended without moving the others

  void walkLayer(size_t index) {
    Layer& layer = layers[index];
    walk(layer, layer.canvas->object(), layer.state, layer.clip, layer.drawing, true);
  }

private:
  void walk(Layer& layer, SceneObject& obj, CanvasGroup::State state, std::optional<Rect> clip, bool drawing,
            bool layerRoot) {
    if (!obj.activeInHierarchy() || obj.destroyQueued()) return;
    const Parts parts = partsOf(obj);
    if (!layerRoot)
      if (Canvas* c = parts.canvas) {
        drawing = drawing && c->enabled();
        if (c->overrideSorting) {
          layers.push_back({c, c->sortOrder, layers.size(), state, clip, drawing, {}});
          return;
        }
      }
    if (RectTransform* rt = parts.rect)
      rt->applyLayout();
    else if (layerRoot)
      layer.canvas->placeOnScreen();

    if (const CanvasGroup* g = parts.group; g && g->isActiveAndEnabled()) {
      if (g->ignoreParentGroups) state = {};
      state.alpha *= clamp01(g->alpha);
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    if (drawing)
      for (Graphic* g : parts.graphics) {
        if (!g->isActiveAndEnabled()) continue;
        const RectTransform* r = g->rect();
        if (!r) continue;
        layer.entries.push_back(
            {g, r->screenCorners(), state.alpha, state.blocksRaycasts, layer.sortOrder, clip});
      }
    // After the object's own widgets: a mask cuts what lies under it, not itself.
    for (const RectMask* m : parts.masks)
      if (std::optional<Rect> r = m->clipRect()) clip = narrowClip(clip, *r);
    // Copy: a layout pass never changes the hierarchy, but keep the walk safe if a caller does.
    const std::vector<SceneObject*> children = obj.children();
    for (SceneObject* c : children) walk(layer, *c, state, clip, drawing, false);
  }
};

} // namespace

std::vector<WidgetEntry> layOutWidgets(World& world) {
  EventSystem* es = EventSystem::of(world);
  if (!es) return {};
  const RectTransform::LayoutPass pass; // nothing below resizes a rect
  Walker w;
  for (Canvas* c : es->canvases())
    if (c->object().activeInHierarchy() && c->isRoot())
      w.layers.push_back({c, c->sortOrder, w.layers.size(), {}, std::nullopt, c->enabled(), {}});
  for (size_t i = 0; i < w.layers.size(); ++i) w.walkLayer(i);

  std::vector<const Layer*> order;
  for (const Layer& l : w.layers)
    if (l.drawing) order.push_back(&l);
  std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->seq < b->seq;
  });
  std::vector<WidgetEntry> out;
  for (const Layer* l : order) out.insert(out.end(), l->entries.begin(), l->entries.end());
  return out;
}

} // namespace lp
