/*
 * Keeps a selected index in step with its caption, and builds the open list from scratch each time
 * it is shown. Opening makes two canvases, a blocker for taps outside and the list above it; a tap
 * on either comes back through a small click behaviour that closes both. Selection changes go
 * through set(), which clamps, refreshes the caption and then notifies.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace lp {

/// One option of an open list: a tap selects it.
class DropdownItem : public SceneBehaviour, public PointerClickHandler {
public:
  Ref<Dropdown> dropdown;
  int index = 0;
  void onPointerClick(const PointerEvent&) override {
    if (Dropdown* d = dropdown.get()) {
      // Closes first, so listeners of the change run with the list already closed.
      d->hide();
      d->setValue(index);
    }
  }
};

/// Catches taps around an open list and closes it.
class DropdownBlocker : public SceneBehaviour, public PointerClickHandler {
public:
  Ref<Dropdown> dropdown;
  void onPointerClick(const PointerEvent&) override {
    if (Dropdown* d = dropdown.get()) d->hide();
  }
};

void Dropdown::describe(TypeBuilder<Dropdown>& t) {
  describeSelectable(t);
  t.field("options", &Dropdown::options);
  t.field("value", &Dropdown::m_value);
  t.field("captionText", &Dropdown::captionText);
  t.field("onValueChanged", &Dropdown::onValueChanged);
  t.field("itemHeight", &Dropdown::itemHeight);
  t.field("itemFontSize", &Dropdown::itemFontSize);
  t.field("listColor", &Dropdown::listColor);
  t.field("itemColor", &Dropdown::itemColor);
  t.field("selectedItemColor", &Dropdown::selectedItemColor);
  t.field("itemTextColor", &Dropdown::itemTextColor);
  t.op("Show", &Dropdown::show);
  t.op("Hide", &Dropdown::hide);
}

LP_REGISTER(Dropdown);

void Dropdown::prepare() {
  // A value outside the list is pulled in without a notification: 7 with three options becomes 2.
  m_value = options.empty() ? 0 : std::clamp(m_value, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::set(int index, bool notify) {
  index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  // Compared after clamping, so index 9 on three options with 2 selected changes nothing and
  // notifies nobody.
  if (index == m_value) return;
  m_value = index;
  refreshShownValue();
  if (notify) onValueChanged.invoke(Value(m_value));
}

void Dropdown::setValue(int index) { set(index, true); }

void Dropdown::setValueWithoutNotify(int index) { set(index, false); }

void Dropdown::addOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  // If the list was empty, m_value is 0 and now names the first added option, so the caption must
  // be rewritten.
  refreshShownValue();
}

void Dropdown::clearOptions() {
  // Open items hold indexes into the options about to go.
  hide();
  options.clear();
  m_value = 0;
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  if (Text* t = captionText.get())
    t->text = m_value >= 0 && m_value < static_cast<int>(options.size())
                  ? options[static_cast<size_t>(m_value)]
                  : "";
}

bool Dropdown::isExpanded() const { return m_list && m_list->activeSelf(); }

void Dropdown::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  if (isExpanded())
    hide();
  else
    show();
}

namespace {

RectTransform* stretch(SceneObject& o) {
  auto* r = o.addBehaviour<RectTransform>();
  r->setAnchors({0, 0}, {1, 1});
  r->setSizeDelta({0, 0});
  r->setAnchoredPosition({0, 0});
  return r;
}

} // namespace

void Dropdown::show() {
  if (isExpanded() || !isActiveAndEnabled()) return;
  // A list deactivated from elsewhere counts as closed but may still exist; it and its blocker go
  // before new ones are made.
  hide();
  World& w = world();
  Canvas* canvas = object().getInParent<Canvas>();
  if (!canvas) {
    logOnce("dropdown-no-canvas:" + object().path(),
            object().path() + ": Dropdown is on no canvas; it cannot open");
    return;
  }
  canvas = canvas->rootCanvas();

  // Behind the list and over everything else: a clear screen-sized image that closes the list.
  SceneObject* blocker = w.createObject("Blocker", &canvas->object());
  auto* blockCanvas = blocker->addBehaviour<Canvas>();
  blockCanvas->overrideSorting = true;
  // One below the list's order, so taps on options reach them first and those around them fall to
  // the blocker.
  blockCanvas->sortOrder = 29999;
  stretch(*blocker);
  // Alpha 0 keeps it out of the draw list, yet hit-testing does not look at colour, so it still
  // takes taps.
  blocker->addBehaviour<Image>()->color = {0, 0, 0, 0};
  blocker->addBehaviour<DropdownBlocker>()->dropdown = this;
  m_blocker = blocker;

  SceneObject* list = w.createObject("Dropdown List", &object());
  auto* listCanvas = list->addBehaviour<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortOrder = 30000;
  auto* lr = list->addBehaviour<RectTransform>();
  // Anchored along the drop-down's bottom edge with the pivot at the list's top, so it hangs below
  // at the same width; three options of height 60 make it 180 tall.
  lr->setAnchors({0, 0}, {1, 0});
  lr->setPivot({0.5f, 1});
  lr->setSizeDelta({0, itemHeight * static_cast<float>(options.size())});
  lr->setAnchoredPosition({0, 0});
  list->addBehaviour<Image>()->color = listColor;
  m_list = list;

  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* item = w.createObject("Item " + std::to_string(i), list);
    auto* ir = item->addBehaviour<RectTransform>();
    ir->setAnchors({0, 1}, {1, 1});
    ir->setPivot({0.5f, 1});
    ir->setSizeDelta({0, itemHeight});
    // y is up, so later items go down: with height 60, item 2 sits at -120.
    ir->setAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    item->addBehaviour<Image>()->color = static_cast<int>(i) == m_value ? selectedItemColor : itemColor;
    auto* pick = item->addBehaviour<DropdownItem>();
    pick->dropdown = this;
    pick->index = static_cast<int>(i);

    SceneObject* label = w.createObject("Item Label", item);
    stretch(*label);
    auto* text = label->addBehaviour<Text>();
    text->text = options[i];
    text->fontSize = itemFontSize;
    text->color = itemTextColor;
    text->alignment = TextAlign::MiddleCenter;
    text->raycastTarget = false;
  }
}

void Dropdown::hide() {
  for (Ref<SceneObject>* r : {&m_list, &m_blocker}) {
    if (SceneObject* o = r->get()) {
      // Going inactive stops it taking events at once, whenever the destruction itself runs.
      o->setActive(false);
      o->destroy();
    }
    r->reset();
  }
}

} // namespace lp
