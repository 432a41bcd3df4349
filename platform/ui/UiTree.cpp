#include "platform/ui/UiTree.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <deque>

namespace lp {
namespace {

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
    if (!layerRoot)
      if (Canvas* c = obj.get<Canvas>()) {
        drawing = drawing && c->enabled();
        if (c->overrideSorting) {
          layers.push_back({c, c->sortOrder, layers.size(), state, clip, drawing, {}});
          return;
        }
      }
    if (RectTransform* rt = obj.get<RectTransform>())
      rt->applyLayout();
    else if (layerRoot)
      layer.canvas->placeOnScreen();

    if (const CanvasGroup* g = obj.get<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      if (g->ignoreParentGroups) state = {};
      state.alpha *= clamp01(g->alpha);
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    if (drawing)
      for (Graphic* g : obj.getAll<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        const RectTransform* r = g->rect();
        if (!r) continue;
        layer.entries.push_back(
            {g, r->screenCorners(), state.alpha, state.blocksRaycasts, layer.sortOrder, clip});
      }
    // After the object's own widgets: a mask cuts what lies under it, not itself.
    for (const RectMask* m : obj.getAll<RectMask>())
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
