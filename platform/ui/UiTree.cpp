#include "platform/ui/UiTree.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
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
  std::vector<WidgetLayout::SeenCanvas> canvases;
  std::vector<WidgetLayout::SeenGroup> groups;

  void walkLayer(size_t index) {
    Layer& layer = layers[index];
    Canvas* c = layer.canvas;
    // A root canvas is placed on the screen through its parents' transforms: their moves count too.
    if (c->isRoot())
      for (SceneObject* p = c->object().parent(); p; p = p->parent()) p->markLaidOutByUi();
    walk(layer, c->object(), layer.state, layer.clip, layer.drawing, true);
  }

private:
  void walk(Layer& layer, SceneObject& obj, CanvasGroup::State state, std::optional<Rect> clip, bool drawing,
            bool layerRoot) {
    obj.markLaidOutByUi();
    if (!obj.activeInHierarchy() || obj.destroyQueued()) return;
    const Parts parts = partsOf(obj);
    if (Canvas* c = parts.canvas) {
      const bool root = layerRoot && c->isRoot();
      canvases.push_back(
          {c, c->sortOrder, c->overrideSorting, root ? c->size() : Vec2(0), root ? c->scale() : 0.0f});
    }
    if (const CanvasGroup* g = parts.group)
      groups.push_back({g, g->alpha, g->interactable, g->blocksRaycasts, g->ignoreParentGroups});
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

bool WidgetLayout::current(World& world) {
  if (!m_valid || world.uiVersion() != m_uiVersion || Input::screenSizeOf(world) != m_screen) return false;
  // Nothing was destroyed since (that grows the version), so every canvas and group seen is alive.
  for (const SeenCanvas& s : m_canvases) {
    const Canvas& c = *s.canvas;
    if (c.sortOrder != s.sortOrder || c.overrideSorting != s.overrideSorting) return false;
    if (s.scale != 0 && (c.scale() != s.scale || c.size() != s.size)) return false;
  }
  for (const SeenGroup& s : m_groups) {
    const CanvasGroup& g = *s.group;
    if (g.alpha != s.alpha || g.interactable != s.interactable || g.blocksRaycasts != s.blocksRaycasts ||
        g.ignoreParentGroups != s.ignoreParentGroups)
      return false;
  }
  return true;
}

const std::vector<WidgetEntry>& WidgetLayout::widgets(World& world) {
  if (current(world)) return m_widgets;
  EventSystem* es = EventSystem::of(world);
  m_widgets.clear();
  m_canvases.clear();
  m_groups.clear();
  if (!es) {
    m_valid = false;
    return m_widgets;
  }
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
  for (const Layer* l : order) m_widgets.insert(m_widgets.end(), l->entries.begin(), l->entries.end());
  m_canvases = std::move(w.canvases);
  m_groups = std::move(w.groups);
  // Read after the walk: placing canvases and rects moves objects, which the layout already shows.
  m_uiVersion = world.uiVersion();
  m_screen = Input::screenSizeOf(world);
  m_valid = true;
  ++m_passes;
  return m_widgets;
}

const std::vector<WidgetEntry>& layOutWidgets(World& world) {
  static const std::vector<WidgetEntry> none;
  EventSystem* es = EventSystem::of(world);
  return es ? es->widgetLayout().widgets(world) : none;
}

} // namespace lp
