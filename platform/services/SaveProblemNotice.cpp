#include "platform/services/SaveProblemNotice.h"

#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lp {

namespace {
// Over the game's canvases, under the advertisement overlay, which covers the whole screen while it shows.
constexpr int kNoticeSortOrder = 31000;

// A rect in the lower middle of the screen: above the on-screen sticks and buttons, below the objective
// and the top bar, where the levels and the menus keep nothing of their own.
void placeLowCentre(SceneObject& o, Vec2 size) {
  auto* r = o.addBehaviour<RectTransform>();
  r->setAnchors({0.5f, 0}, {0.5f, 0});
  r->setAnchoredPosition({0, 340});
  r->setSizeDelta(size);
}
} // namespace

void SaveProblemNotice::endFrame(World& world) {
  if (std::optional<std::string> message = world.prefs().takePlayerNotice()) show(world, *message);
  if (SceneObject* b = m_banner.get(); b && world.time().unscaledTime >= m_hideAt) {
    b->destroy();
    m_banner.reset();
  }
}

void SaveProblemNotice::show(World& world, const std::string& message) {
  m_hideAt = world.time().unscaledTime + kShownFor;
  if (SceneObject* b = m_banner.get()) {
    if (SceneObject* m = b->findChild("Message"))
      if (auto* t = m->get<Text>()) t->text = message;
    return;
  }
  world.beginConstruction();
  SceneObject* root = world.createObject("SaveProblemNotice");
  root->setPersistent(true);
  auto* canvas = root->addBehaviour<Canvas>();
  canvas->sortOrder = kNoticeSortOrder;

  SceneObject* strip = world.createObject("Strip", root);
  placeLowCentre(*strip, {1000, 72});
  auto* bg = strip->addBehaviour<Image>();
  bg->color = {0.45f, 0.06f, 0.06f, 0.9f};
  bg->raycastTarget = false;

  SceneObject* text = world.createObject("Message", root);
  placeLowCentre(*text, {960, 72});
  auto* t = text->addBehaviour<Text>();
  t->text = message;
  t->fontSize = 34;
  t->alignment = TextAlign::MiddleCenter;
  t->color = {1, 1, 1, 1};
  t->richText = false; // the reason is the system's words, never markup
  t->raycastTarget = false;
  world.endConstruction();
  canvas->placeOnScreen();
  m_banner = root;
}

} // namespace lp
