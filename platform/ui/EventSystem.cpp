/*
 * Turns touches, the mouse and typed keys into events on the objects under them. At the start of a
 * frame the widgets are laid out, a visible keyboard gets its keys, and each pointer goes through
 * hover, press, drag and release. A position is tried on the widgets from the top down and then on
 * the registered raycasters; the object hit is searched upwards for a behaviour that handles the
 * event. Handlers may change the scene, so the widget list can be marked stale after them, and the
 * next raycast then rebuilds it.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Selectable.h"

#include <algorithm>

namespace lp {
namespace {

template <class H>
bool handlesEvent(SceneBehaviour& b) {
  if (!b.isActiveAndEnabled() || !dynamic_cast<H*>(&b)) return false;
  if constexpr (std::is_same_v<H, Selectable> || std::is_same_v<H, DeselectHandler>) {
    return true;
  } else {
    // A behaviour may implement a handler interface and still decline some events; the search then
    // goes on as if it did not have it. The two types above are not asked.
    auto* selective = dynamic_cast<SelectiveHandler*>(&b);
    return !selective || selective->handles(pointerEventKindOf<H>());
  }
}

/// The nearest object from `from` up through its parents with a live behaviour handling H.
template <class H>
SceneObject* findHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    for (auto& b : o->behaviours())
      if (handlesEvent<H>(*b)) return o;
  return nullptr;
}

/// Calls `fn` on every live H of `target`; the handlers may change or destroy anything.
template <class H, class Fn>
bool deliver(SceneObject* target, Fn&& fn) {
  if (!target) return false;
  // Collected up front because a handler may add or remove behaviours during the loop; each one is
  // checked again before its call. The result says whether handlers were found, even if none was
  // still live by its turn.
  std::vector<Ref<SceneBehaviour>> handlers;
  for (auto& b : target->behaviours())
    if (handlesEvent<H>(*b)) handlers.emplace_back(b.get());
  for (auto& r : handlers)
    if (SceneBehaviour* b = r.get(); b && b->isActiveAndEnabled()) fn(*dynamic_cast<H*>(b));
  return !handlers.empty();
}

} // namespace

EventSystem::EventSystem(World& world) : m_world(world) { order = -900; }

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::of(const World& world) { return world.system<EventSystem>(); }

// ---- registration ----------------------------------------------------------------------------------------

void EventSystem::addCanvas(Canvas& c) {
  for (auto& r : m_canvases)
    if (r.get() == &c) return;
  m_canvases.emplace_back(&c);
}

void EventSystem::addOverlay(SceneBehaviour& overlay) {
  // This check lets overlays() cast without testing for null.
  if (!dynamic_cast<ScreenOverlay*>(&overlay)) return;
  for (auto& r : m_overlays)
    if (r.get() == &overlay) return;
  m_overlays.emplace_back(&overlay);
}

std::vector<Canvas*> EventSystem::canvases() {
  std::erase_if(m_canvases, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> out;
  for (auto& r : m_canvases)
    if (!r->object().destroyQueued()) out.push_back(r.get());
  return out;
}

std::vector<const ScreenOverlay*> EventSystem::overlays() {
  std::erase_if(m_overlays, [](const Ref<SceneBehaviour>& r) { return !r; });
  std::vector<const ScreenOverlay*> out;
  for (auto& r : m_overlays)
    if (r->isActiveAndEnabled()) out.push_back(dynamic_cast<const ScreenOverlay*>(r.get()));
  return out;
}

void EventSystem::addRaycaster(PointerRaycaster* r) {
  if (r && std::find(m_raycasters.begin(), m_raycasters.end(), r) == m_raycasters.end())
    m_raycasters.push_back(r);
}

// Raycasters are held as plain pointers, so one must be removed before it is freed. A press that
// began on it stays down but reports no more movement to it.
void EventSystem::removeRaycaster(PointerRaycaster* r) {
  std::erase(m_raycasters, r);
  for (Pointer& p : m_pointers)
    if (p.pressRaycaster == r) p.pressRaycaster = nullptr;
}

// ---- queries ---------------------------------------------------------------------------------------------

bool EventSystem::isPointerOverUi() const {
  return std::any_of(m_pointers.begin(), m_pointers.end(), [](const Pointer& p) { return p.overUi; });
}

// A finger lifted this frame still answers, since its record lasts until the next beginFrame.
bool EventSystem::isPointerOverUi(int pointerId) const {
  for (const Pointer& p : m_pointers)
    if (p.id == pointerId) return p.overUi;
  return false;
}

SceneObject* EventSystem::hoveredObject(int pointerId) const {
  for (const Pointer& p : m_pointers)
    if (p.id == pointerId) return p.hit.get();
  return nullptr;
}

SceneObject* EventSystem::widgetAt(Vec2 screenPixels) {
  Hit h = raycast(screenPixels);
  return h.ui ? h.object : nullptr;
}

void EventSystem::setSelected(SceneObject* obj) {
  SceneObject* old = m_selected.get();
  if (old == obj) return;
  m_selected = obj;
  if (old) deliver<DeselectHandler>(old, [](DeselectHandler& h) { h.onDeselect(); });
}

std::shared_ptr<ScreenKeyboard> EventSystem::keyboard() const {
  return m_keyboard && m_keyboard->visible() ? m_keyboard : nullptr;
}

// ---- the frame -------------------------------------------------------------------------------------------

void EventSystem::refreshWidgets() {
  m_widgets = layOutWidgets(m_world);
  m_widgetsStale = false;
}

EventSystem::Hit EventSystem::raycast(Vec2 position, const SceneObject* exclude) {
  if (m_widgetsStale) refreshWidgets();
  auto excluded = [exclude](const SceneObject* o) {
    return exclude && (o == exclude || o->isChildOf(*exclude));
  };
  // The list is in draw order, so walking it backwards meets the topmost widget first. A hit here
  // ends the search, so UI covers what the raycasters would find.
  for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
    Graphic* g = it->graphic;
    // Liveness is asked again because a handler may have disabled the widget since the layout.
    if (!g->raycastTarget || !it->blocksRaycasts || !g->isActiveAndEnabled()) continue;
    // The part of a widget a mask cuts away is not there for the finger either.
    if (clipHides(it->clip, position)) continue;
    SceneObject* o = &g->object();
    if (!excluded(o) && quadContains(it->corners, position)) return {o, true};
  }
  for (PointerRaycaster* r : m_raycasters)
    if (SceneObject* o = r->hitObject(position); o && !excluded(o)) return {o, false, r};
  return {};
}

// Finished records are passed over, so a new touch reusing an id in the same frame starts afresh.
// The reference points into a vector: adding another pointer may invalidate it.
EventSystem::Pointer& EventSystem::pointer(int id) {
  for (Pointer& p : m_pointers)
    if (p.id == id && !p.finished) return p;
  Pointer p;
  p.id = id;
  m_pointers.push_back(p);
  return m_pointers.back();
}

void EventSystem::beginFrame(World& world) {
  std::erase_if(m_pointers, [](const Pointer& p) { return p.finished; });
  refreshWidgets();
  routeKeyboard(world);

  Input* in = Input::of(world);
  if (!in) return;
  // Copies: a handler may feed more input, which waits for the next frame anyway.
  const std::vector<Touch> touches = in->touches();
  for (const Touch& t : touches) {
    const bool began = t.phase == TouchPhase::Began;
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    Pointer& p = pointer(t.id);
    if (began) p.position = t.position;
    process(p, t.position, t.delta, began, ended, t.phase == TouchPhase::Cancelled);
    if (ended) p.finished = true;
  }
  // Forget fingers the input no longer has (a world whose input was reset).
  std::erase_if(m_pointers, [&](const Pointer& p) {
    return p.id != kMousePointerId && !p.finished && !in->touchById(p.id);
  });

  if (in->hasMouse()) {
    bool isNew = std::none_of(m_pointers.begin(), m_pointers.end(),
                              [](const Pointer& p) { return p.id == kMousePointerId; });
    Pointer& m = pointer(kMousePointerId);
    Vec2 pos = in->realMousePosition();
    // Without this the first frame would report a jump: a mouse first seen at (400, 300) gets
    // delta (0, 0).
    if (isNew) m.position = pos;
    process(m, pos, pos - m.position, in->realMouseButtonDown(MouseButton::Left),
            in->realMouseButtonUp(MouseButton::Left), false);
  }
}

void EventSystem::endFrame(World&) {
  // The widget list points at behaviours, which may be freed by this frame's destruction.
  m_widgets.clear();
  // A raycast after this lays the widgets out afresh instead of finding none.
  m_widgetsStale = true;
}

void EventSystem::sceneUnloaded(World&) {
  // Pointers and selection go without up, exit or deselect events.
  m_pointers.clear();
  m_selected.reset();
  if (m_keyboard && m_keyboard->visible()) m_keyboard->close();
  m_keyboard.reset();
}

void EventSystem::routeKeyboard(World& world) {
  std::shared_ptr<ScreenKeyboard> kb = keyboard();
  Input* in = Input::of(world);
  if (!kb || !in) return;
  if (!in->textThisFrame().empty()) kb->type(in->textThisFrame());
  if (in->getKeyDown("backspace")) kb->backspace();
  // Return wins when both it and escape go down in one frame, and typed text is in before either
  // acts.
  if (in->getKeyDown("return") || in->getKeyDown("enter"))
    kb->submit();
  else if (in->getKeyDown("escape"))
    kb->cancel();
  m_widgetsStale = true;
}

// ---- one pointer -----------------------------------------------------------------------------------------

PointerEvent EventSystem::eventFor(const Pointer& p) const {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = p.delta;
  e.pressPosition = p.pressPosition;
  e.hit = p.hit.get();
  e.pressed = p.pressTarget.get();
  e.dragged = p.dragging ? p.dragTarget.get() : nullptr;
  e.dragging = p.dragging;
  e.overUi = p.overUi;
  return e;
}

// Hover comes before press and press before release, so a tap that starts and ends within one
// frame still gets its full sequence.
void EventSystem::process(Pointer& p, Vec2 position, Vec2 delta, bool pressNow, bool releaseNow,
                          bool cancelled) {
  p.position = position;
  p.delta = delta;
  Hit h = raycast(position);
  p.hit = h.object;
  p.overUi = h.ui;
  hover(p, h.object);
  if (pressNow && !p.down) {
    // Stays null for a press on a widget, so a raycaster hears of movement only when the press
    // landed on its own object.
    p.pressRaycaster = h.raycaster;
    press(p);
  }
  if (p.down && delta != Vec2(0, 0)) {
    if (PointerRaycaster* r = p.pressRaycaster) r->pointerMoved(eventFor(p));
    drag(p);
  }
  if (releaseNow && p.down) release(p, cancelled);
  // A lifted finger hovers nothing; the mouse goes on hovering.
  if (releaseNow && p.id != kMousePointerId) hover(p, nullptr);
}

// Events go to the difference between the old and new chains of parents. Moving from button A to
// button B in one panel exits A and enters B; the panel, in both chains, hears nothing. Exits come
// before enters.
void EventSystem::hover(Pointer& p, SceneObject* target) {
  std::vector<SceneObject*> chain;
  for (SceneObject* o = target; o; o = o->parent()) chain.push_back(o);
  std::vector<SceneObject*> old;
  for (auto& r : p.hoverChain)
    if (SceneObject* o = r.get()) old.push_back(o);
  if (chain == old) return;
  p.hoverChain.assign(chain.begin(), chain.end());
  const PointerEvent e = eventFor(p);
  bool changed = false;
  for (SceneObject* o : old)
    if (std::find(chain.begin(), chain.end(), o) == chain.end())
      changed |= deliver<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(e); });
  for (SceneObject* o : chain)
    if (std::find(old.begin(), old.end(), o) == old.end())
      changed |= deliver<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
  if (changed) m_widgetsStale = true;
}

void EventSystem::press(Pointer& p) {
  p.down = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressPosition = p.position;
  SceneObject* hit = p.hit.get();

  // A press elsewhere ends the focus of the selected widget (an input field being edited).
  SceneObject* selectable = findHandler<Selectable>(hit);
  // A press on nothing selectable passes null and clears the selection; pressing the selected one
  // again changes nothing.
  setSelected(selectable);

  SceneObject* downTarget = findHandler<PointerDownHandler>(hit);
  p.pressTarget = downTarget;
  // Each event looks for its own nearest handler, so the targets may differ: a press on a button
  // in a scrolling list can click the button or drag the list.
  p.clickTarget = findHandler<PointerClickHandler>(hit);
  p.dragTarget = findHandler<DragHandler>(hit);
  const PointerEvent e = eventFor(p);
  if (deliver<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.onPointerDown(e); }))
    m_widgetsStale = true;
}

void EventSystem::drag(Pointer& p) {
  SceneObject* target = p.dragTarget.get();
  if (!target) return;
  if (!p.dragging) {
    bool threshold = true;
    // One handler that declines the threshold is enough to start the drag on the first movement.
    for (auto& b : target->behaviours())
      if (handlesEvent<DragHandler>(*b) && !dynamic_cast<DragHandler*>(b.get())->usesDragThreshold())
        threshold = false;
    // Measured from the press, not per frame, so slow movement adds up. Staying below it leaves
    // the click possible.
    if (threshold && glm::length(p.position - p.pressPosition) < kDragThreshold) return;
    p.dragging = true;
    // A drag is not a tap: no click follows it.
    p.eligibleForClick = false;
    const PointerEvent begin = eventFor(p);
    deliver<BeginDragHandler>(target, [&](BeginDragHandler& h) { h.onBeginDrag(begin); });
    // Dragging something other than what took the press releases that press at once.
    if (p.pressTarget.get() != target) {
      SceneObject* pressed = p.pressTarget.get();
      // Cleared so that release() does not send a second up.
      p.pressTarget.reset();
      deliver<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(begin); });
    }
  }
  const PointerEvent e = eventFor(p);
  deliver<DragHandler>(target, [&](DragHandler& h) { h.onDrag(e); });
  m_widgetsStale = true;
}

void EventSystem::release(Pointer& p, bool cancelled) {
  p.pressRaycaster = nullptr;
  // Cast again because handlers run since the last raycast may have moved or removed what was
  // there.
  Hit now = raycast(p.position);
  p.hit = now.object;
  p.overUi = now.ui;
  const PointerEvent e = eventFor(p);
  SceneObject* pressed = p.pressTarget.get();
  SceneObject* dragged = p.dragging ? p.dragTarget.get() : nullptr;
  const bool wasDragging = p.dragging;
  // The finger may slide between parts of one button and still click: what counts is that the
  // nearest click handler now is the one found at the press.
  const bool click = !cancelled && p.eligibleForClick && p.clickTarget &&
                     findHandler<PointerClickHandler>(now.object) == p.clickTarget.get();
  SceneObject* clickTarget = p.clickTarget.get();
  // The record is reset before the handlers run; the locals and the event above carry what they
  // need.
  p.down = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.pressTarget.reset();
  p.clickTarget.reset();
  p.dragTarget.reset();

  // A cancelled touch still sends the up and the end of a drag, but no click and no drop.
  deliver<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  if (click) deliver<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(e); });
  // Makes the raycast for the drop see the layout left by the handlers above.
  m_widgetsStale = true;
  if (wasDragging) {
    PointerEvent d = e;
    d.dragged = dragged;
    d.dragging = true;
    // A drag whose object was destroyed on the way has nothing to drop.
    if (!cancelled && dragged) {
      // The dragged object usually sits under the finger; the drop goes to what lies beneath it.
      Hit under = raycast(p.position, dragged);
      PointerEvent drop = d;
      drop.hit = under.object;
      deliver<DropHandler>(findHandler<DropHandler>(under.object), [&](DropHandler& h) { h.onDrop(drop); });
    }
    deliver<EndDragHandler>(dragged, [&](EndDragHandler& h) { h.onEndDrag(d); });
  }
  m_widgetsStale = true;
}

} // namespace lp
