// What the test advertising service puts on screen: a full-screen panel over everything, with a title, a
// countdown and a close button. It is a persistent root, so a scene change under it leaves it standing.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/AdsTestService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace lp {

namespace {

constexpr int kOverlaySortOrder = 32000; // above every canvas of the game

// Anchored to opposite corners of the parent with no size of its own added, so the object covers
// its parent at whatever size that has.
RectTransform& stretch(SceneObject& o) {
  auto* r = o.addBehaviour<RectTransform>();
  r->setAnchors({0, 0}, {1, 1});
  r->setSizeDelta({0, 0});
  return *r;
}

// Both anchors are the same point, so `size` is the full size and `position` an offset from that
// point. The close button, anchored at {1, 1}, needs a negative offset to lie inside the screen.
RectTransform& place(SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* r = o.addBehaviour<RectTransform>();
  r->setAnchors(anchor, anchor);
  r->setAnchoredPosition(position);
  r->setSizeDelta(size);
  return *r;
}

Text& label(SceneObject& o, const std::string& text, int size) {
  auto* t = o.addBehaviour<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAlign::MiddleCenter;
  t->color = {1, 1, 1, 1};
  // The text lets taps through; otherwise the "X" stretched over the close button would take the
  // tap meant for it.
  t->raycastTarget = false;
  return *t;
}

// Rounded up, so 2.1 seconds reads "3" and 0.4 reads "1"; a "0" is never shown, because the
// closing text takes over at zero.
std::string countdownText(float secondsLeft, bool rewarded) {
  if (secondsLeft <= 0) return rewarded ? "Reward earned" : "You can close this now";
  return std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

} // namespace

// Reached from show, and from tick whenever an advertisement is showing without a panel, so a call
// with the panel already up does nothing. The texts read m_showing, m_shownPlacement and
// m_secondsLeft, which must be set first.
void TestAdService::openOverlay(World& world) {
  if (m_overlay) return;
  world.beginConstruction();
  SceneObject* root = world.createObject("TestAdvertisement");
  root->setPersistent(true);
  auto* canvas = root->addBehaviour<Canvas>();
  canvas->sortOrder = kOverlaySortOrder;

  SceneObject* shade = world.createObject("Background", root);
  stretch(*shade);
  auto* bg = shade->addBehaviour<Image>();
  bg->color = {0.08f, 0.08f, 0.1f, 0.96f}; // takes every tap meant for the game below

  SceneObject* title = world.createObject("Title", root);
  place(*title, {0.5f, 0.5f}, {0, 120}, {1400, 160});
  label(*title, "Test advertisement", 96);

  SceneObject* kind = world.createObject("Kind", root);
  place(*kind, {0.5f, 0.5f}, {0, 0}, {1400, 80});
  std::string what = m_showing == AdsFormat::Rewarded  ? "Rewarded video"
                     : m_showing == AdsFormat::AppOpen ? "App-open advertisement"
                                                       : "Interstitial";
  // A rewarded video shown at "shop" reads "Rewarded video (shop)"; with no placement the brackets
  // are left out.
  label(*kind, what + (m_shownPlacement.empty() ? "" : " (" + m_shownPlacement + ")"), 48);

  SceneObject* countdown = world.createObject("Countdown", root);
  place(*countdown, {0.5f, 0.5f}, {0, -120}, {1400, 100});
  label(*countdown, countdownText(m_secondsLeft, m_showing == AdsFormat::Rewarded), 64);

  SceneObject* close = world.createObject("Close", root);
  place(*close, {1, 1}, {-110, -110}, {160, 160});
  auto* closeImage = close->addBehaviour<Image>();
  closeImage->color = {0.85f, 0.85f, 0.85f, 1};
  auto* button = close->addBehaviour<Button>();
  // The button does not wait for the countdown; closing early just leaves m_watched false, so no
  // reward follows. The weak pointer is checked before `this` is used, since the service may be
  // gone by the time of the click.
  button->onClick.add([this, alive = std::weak_ptr<int>(m_alive)] {
    if (!alive.expired()) closeShown();
  });
  SceneObject* cross = world.createObject("Label", close);
  stretch(*cross);
  label(*cross, "X", 72).color = {0.1f, 0.1f, 0.1f, 1};
  world.endConstruction();
  canvas->placeOnScreen();
  m_overlay = root;
}

void TestAdService::updateOverlay() {
  SceneObject* root = m_overlay.get();
  if (!root) return;
  // Found by name, so this must match the name given in openOverlay.
  if (SceneObject* c = root->findChild("Countdown"))
    if (auto* t = c->get<Text>()) t->text = countdownText(m_secondsLeft, m_showing == AdsFormat::Rewarded);
}

// Does nothing when no panel is up, as may be the case in the destructor. Dropping the handle lets
// the next openOverlay build a new panel.
void TestAdService::closeOverlay() {
  if (SceneObject* root = m_overlay.get()) root->destroy();
  m_overlay.reset();
}

SceneObject* TestAdService::overlay() const { return m_overlay.get(); }

} // namespace lp
