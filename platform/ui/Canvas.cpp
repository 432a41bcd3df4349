/*
 * Works out how large and where canvases sit on the screen, and what the groups above an object
 * allow. A root canvas computes the scale and nested ones take it from there, so a tree shares one
 * number. On waking, a canvas registers with the event system if there is one, and a root then
 * moves its object over the safe area.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <cmath>

namespace lp {

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("sortOrder", &Canvas::sortOrder);
  t.field("overrideSorting", &Canvas::overrideSorting);
  t.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("scaleFactor", &Canvas::scaleFactor);
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

LP_REGISTER(Canvas);
LP_REGISTER(CanvasGroup);

bool Canvas::isRoot() const {
  for (const SceneObject* p = object().parent(); p; p = p->parent())
    if (p->get<Canvas>()) return false;
  return true;
}

const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const SceneObject* p = object().parent(); p; p = p->parent())
    if (const Canvas* c = p->get<Canvas>()) root = c;
  return root;
}

float Canvas::scale() const {
  const Canvas* root = rootCanvas();
  // The scale fields of a nested canvas play no part; the root's decide.
  if (root != this) return root->scale();
  if (!scaleWithScreenSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  Vec2 screen = Input::screenSizeOf(world());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // Averages the two ratios as powers of two. A 3840x1080 screen with a 1920x1080 reference gives
  // w = 1 and h = 0, so match 0 scales by 2, match 1 by 1 and match 0.5 by about 1.41.
  return std::exp2(w + (h - w) * clamp01(matchWidthOrHeight));
}

Vec2 Canvas::size() const {
  const Canvas* root = rootCanvas();
  const ScreenInsets in = Input::safeAreaInsetsOf(world());
  return (Input::screenSizeOf(world()) - Vec2(in.left + in.right, in.top + in.bottom)) / root->scale();
}

bool Canvas::isDrawing() const {
  if (!isActiveAndEnabled()) return false;
  for (const SceneObject* p = object().parent(); p; p = p->parent())
    for (const Canvas* c : p->getAll<Canvas>())
      if (!c->enabled()) return false;
  return true;
}

void Canvas::placeOnScreen() {
  if (!isRoot()) return;
  SceneObject& o = object();
  const float s = scale();
  // Centred in the safe area: anchors at the canvas's edges stay clear of notches and rounded corners.
  const ScreenInsets in = Input::safeAreaInsetsOf(world());
  const Vec2 screen = Input::screenSizeOf(world());
  o.setPosition(Vec3(in.left + (screen.x - in.left - in.right) * 0.5f,
                     in.top + (screen.y - in.top - in.bottom) * 0.5f, 0));
  o.setRotation(kIdentity);
  // Dividing by the parent's scale cancels it: with s = 1.5 under a parent scaled 2, x becomes
  // 0.75 and still shows at 1.5. A zero axis divides by 1 instead.
  Vec3 ps = o.parent() ? o.parent()->lossyScale() : Vec3(1.0f);
  auto safe = [](float v) { return v != 0 ? v : 1.0f; };
  // Layout space has y up and the screen y down: the flip lives in the canvas's scale.
  o.setLocalScale(Vec3(s / safe(ps.x), -s / safe(ps.y), 1.0f / safe(ps.z)));
}

void Canvas::awake() {
  if (EventSystem* es = EventSystem::of(world())) es->addCanvas(*this);
  placeOnScreen();
}

CanvasGroup::State CanvasGroup::stateOf(const SceneObject& obj) {
  State s;
  for (const SceneObject* o = &obj; o; o = o->parent()) {
    const CanvasGroup* g = o->get<CanvasGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    s.alpha *= clamp01(g->alpha);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Stops after this group's own values are in: alpha 0.5 under a parent group at 0.5 gives
    // 0.25, but 0.5 with the flag set. A disabled group is skipped above, flag included.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

} // namespace lp
