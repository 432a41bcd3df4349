/*
 * Turns the laid-out widgets of a world into draw items in screen pixels. Layout supplies the
 * order, corners, clip and group alpha; colour and the image or text details are added here, and
 * what would show nothing is dropped. Overlays append themselves last, so they land on top.
 */
#include "platform/ui/DrawList.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiTree.h"

#include <cmath>

namespace lp {

std::vector<DrawItem> drawList(World& world) {
  std::vector<DrawItem> out;
  EventSystem* es = EventSystem::of(world);
  if (!es) return out;
  for (const WidgetEntry& w : layOutWidgets(world)) {
    Graphic* g = w.graphic;
    Color c = g->drawColor();
    c.a *= w.alpha;
    if (c.a <= 0) continue;
    DrawItem item;
    item.object = &g->object();
    item.corners = w.corners;
    item.bounds = quadBounds(w.corners);
    if (w.clip) {
      // A widget scrolled out of its list's window leaves nothing to draw.
      const Rect seen = intersect(*w.clip, item.bounds);
      // A widget that merely touches the clip's edge has zero width or height left and is dropped
      // too.
      if (seen.width <= 0 || seen.height <= 0) continue;
    }
    item.clip = w.clip;
    item.color = c;
    item.sortOrder = w.sortOrder;
    if (const auto* img = dynamic_cast<const Image*>(g)) {
      item.kind = DrawItem::Kind::Image;
      item.sprite = img->sprite;
      item.imageType = img->imageType;
      item.fillMethod = img->fillMethod;
      item.fillOrigin = img->fillOrigin;
      item.fillAmount = img->fillAmount();
      item.fillClockwise = img->fillClockwise;
      item.preserveAspect = img->preserveAspect;
    } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
      item.kind = DrawItem::Kind::Text;
      // The canvas's y flip makes this scale negative, hence the absolute value. At a scale of
      // 1.5, font size 28 becomes 42 pixels.
      const float pixels = std::fabs(txt->object().lossyScale().y);
      item.text = txt->text;
      item.runs = txt->runsIn(c);
      for (TextRun& r : item.runs) r.size *= pixels;
      item.font = txt->font;
      item.fontSize = static_cast<float>(txt->fontSize) * pixels;
      item.alignment = txt->alignment;
      if (item.runs.empty()) continue;
    } else {
      // A graphic that is neither image nor text yields no item.
      continue;
    }
    out.push_back(std::move(item));
  }
  for (const ScreenOverlay* o : es->overlays()) o->appendDrawItems(world, out);
  return out;
}

} // namespace lp
