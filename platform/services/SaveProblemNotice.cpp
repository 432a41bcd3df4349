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

// A rect hanging from the top centre of the screen.
void hangFromTop(SceneObject& o, Vec2 size) {
  auto* r = o.addBehaviour<RectTransform>();
  r->setAnchors({0.5f, 1}, {0.5f, 1});
  r->setAnchoredPosition({0, -70});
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
  hangFromTop(*strip, {1700, 100});
  auto* bg = strip->addBehaviour<Image>();
  bg->color = {0.45f, 0.06f, 0.06f, 0.9f};
  bg->raycastTarget = false;

  SceneObject* text = world.createObject("Message", root);
  hangFromTop(*text, {1660, 100});
  auto* t = text->addBehaviour<Text>();
  t->text = message;
  t->fontSize = 40;
  t->alignment = TextAlign::MiddleCenter;
  t->color = {1, 1, 1, 1};
  t->richText = false; // the reason is the system's words, never markup
  t->raycastTarget = false;
  world.endConstruction();
  canvas->placeOnScreen();
  m_banner = root;
}

} // namespace lp
