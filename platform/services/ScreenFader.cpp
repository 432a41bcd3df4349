/*
 * Fades a full-screen colour by moving one alpha value through a queue of fades. cover and uncover
 * add to the queue, update advances its front entry each frame, and appendDrawItems turns the
 * current alpha into a screen-sized fill. awake adds the fader to the event system's overlays when
 * the world has one.
 */
#include "platform/services/ScreenFader.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <climits>
#include <cmath>

namespace lp {

void ScreenFader::describe(TypeBuilder<ScreenFader>& t) {
  t.field("color", &ScreenFader::color);
  t.field("useUnscaledTime", &ScreenFader::useUnscaledTime);
  t.op("Cover", &ScreenFader::cover);
  t.op("Uncover", &ScreenFader::uncover);
}

LP_REGISTER(ScreenFader);

ScreenFader* ScreenFader::find(const World& world) { return world.findBehaviour<ScreenFader>(); }

ScreenFader& ScreenFader::findOrCreate(World& world) {
  if (ScreenFader* f = find(world)) return *f;
  return *world.createObject("ScreenFader")->addBehaviour<ScreenFader>();
}

void ScreenFader::awake() {
  if (EventSystem* es = EventSystem::of(world())) es->addOverlay(*this);
}

void ScreenFader::cover(float seconds) { request(1, seconds); }

void ScreenFader::uncover(float seconds) {
  // Only a clear fader at rest jumps to covered; after a cover in the same frame the queue is not
  // empty, so that cover still plays.
  if (m_queue.empty() && m_alpha <= 0) m_alpha = 1;
  request(0, seconds);
}

void ScreenFader::setAlpha(float a) {
  m_queue.clear();
  m_alpha = std::isnan(a) ? 0.0f : clamp01(a);
}

void ScreenFader::request(float target, float seconds) {
  const uint64_t frame = world().time().frameCount;
  // Queued fades thus always share one request frame, and checking the last is enough.
  if (!m_queue.empty() && m_queue.back().frame != frame) m_queue.clear();
  Fade f;
  f.target = target;
  // Negative, infinite and NaN times become 0, which ends the fade on its first step.
  f.duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  f.frame = frame;
  m_queue.push_back(f);
}

void ScreenFader::update() {
  const Time& t = world().time();
  float dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  while (!m_queue.empty()) {
    Fade& f = m_queue.front();
    if (f.frame == t.frameCount) return;
    if (!f.started) {
      f.started = true;
      // Read at the start of the fade rather than at the request, since a fade queued ahead of it
      // changes the alpha first.
      f.from = m_alpha;
    }
    const float left = f.duration - f.elapsed;
    // Within a tenth of a millisecond counts as done, so that a second of frames ends a one-second fade.
    if (dt < left - 1e-4f) {
      f.elapsed += dt;
      m_alpha = f.from + (f.target - f.from) * (f.elapsed / f.duration);
      return;
    }
    // Time left over goes to the next fade: with a 0.1 s cover, a 0.5 s uncover and a 0.15 s step,
    // 0.05 s is carried on and alpha ends at 0.9.
    dt -= std::max(0.0f, left);
    m_alpha = f.target;
    m_queue.pop_front();
  }
}

void ScreenFader::appendDrawItems(World& w, std::vector<DrawItem>& out) const {
  if (m_alpha <= 0) return;
  const Vec2 s = Input::screenSizeOf(w);
  DrawItem item;
  item.kind = DrawItem::Kind::ScreenFill;
  item.object = &object();
  item.corners = {Vec2(0, 0), Vec2(s.x, 0), Vec2(s.x, s.y), Vec2(0, s.y)};
  item.bounds = {0, 0, s.x, s.y};
  item.color = {color.r, color.g, color.b, color.a * m_alpha};
  item.sortOrder = INT_MAX;
  out.push_back(std::move(item));
}

} // namespace lp
