/*
 * Turns random numbers into one touch, key or axis action at a time and checks the world for a
 * dead end on the way. A beforeFrame call runs watch, then either counts down the idle time or
 * feeds one frame of the current action through ScriptInput. startAction picks the kind, the
 * points and the length, and beforeFrame reads them from the members until m_frame reaches
 * m_frames. The choices all draw from m_random, so an added or removed draw shifts those after it.
 */
#include "platform/automation/Monkey.h"

#include "platform/automation/ScriptInput.h"
#include "platform/automation/ScriptWidgets.h"
#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace lp {
namespace {

// Keys a player on a desktop would press: movement, jump, sprint, action, confirm and back.
const char* const kKeys[] = {"w",     "a",          "s", "d",      "up",     "down", "left", "right",
                             "space", "left shift", "e", "return", "escape", "1",    "0"};
const char* const kAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};

// Walks depth first. An inactive object, or one queued for destruction, hides its whole subtree,
// and one object can land in both lists.
void collect(SceneObject& o, std::vector<SceneObject*>& tappable, std::vector<SceneObject*>& draggable) {
  if (!o.activeInHierarchy() || o.destroyQueued()) return;
  if (o.get<Selectable>()) tappable.push_back(&o);
  for (SceneBehaviour* b : o.getAll<SceneBehaviour>())
    if (dynamic_cast<BeginDragHandler*>(b) || dynamic_cast<DragHandler*>(b)) {
      draggable.push_back(&o);
      // One drag handler is enough; without the break an object with two would be listed twice and
      // picked twice as often.
      break;
    }
  for (SceneObject* c : o.children()) collect(*c, tappable, draggable);
}

} // namespace

Monkey::Monkey(uint64_t seed) : m_random(seed) {}

double Monkey::uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(m_random);
}

// Gives an index from 0 to count - 1. The count must be at least 1, because 0 - 1 wraps to the
// largest size_t.
size_t Monkey::pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_random); }

void Monkey::beforeFrame(World& world, float dt) {
  // Comes before the availability check, so a world without an Input system is still watched.
  watch(world, dt);
  ScriptInput input(world);
  if (!input.available()) return;
  if (m_kind == Kind::None) {
    m_idle -= dt;
    if (m_idle > 0) return;
    startAction(world);
    // Set even when startAction chose nothing, so a failed try waits before the scene is walked
    // again. The countdown stands still while an action plays.
    m_idle = uniform(0.05, 0.5);
    if (m_kind == Kind::None) return;
  }
  // Each action plays over its frames: down, moves, up; a key held; an axis held and let go.
  const bool last = m_frame >= m_frames;
  // With m_frames 4 a drag goes down at m_frame 0, moves to 1/4, 2/4 and 3/4 of the way and lifts
  // at 4. startAction gives at least 1 frame, so down and up never share a call.
  switch (m_kind) {
  case Kind::Touch:
    if (m_frame == 0)
      input.touchDown(m_from);
    else if (last)
      input.touchUp(m_to);
    else
      input.touchMove(m_from +
                      (m_to - m_from) * (static_cast<float>(m_frame) / static_cast<float>(m_frames)));
    break;
  case Kind::Key:
    if (m_frame == 0) input.keyDown(m_name);
    if (last) input.keyUp(m_name);
    break;
  case Kind::Axis:
    if (input.hasAxes()) input.setAxis(m_name, last ? 0.0f : m_value);
    break;
  case Kind::None:
    break;
  }
  if (last)
    m_kind = Kind::None;
  else
    ++m_frame;
}

void Monkey::startAction(World& world) {
  ScriptInput input(world);
  const Vec2 screen = input.screenSize();
  std::vector<SceneObject*> tappable, draggable;
  for (SceneObject* root : world.roots()) collect(*root, tappable, draggable);
  m_frame = 0;
  m_kind = Kind::None;
  const double roll = uniform(0, 1);
  // A few tries at something a finger reaches; what is covered or disabled is passed over.
  auto reach = [&](const std::vector<SceneObject*>& among, bool needInteractable) {
    for (int attempt = 0; attempt < 8 && !among.empty(); ++attempt) {
      TouchPoint p = touchPointOf(world, *among[pick(among.size())], screen, needInteractable);
      if (p.ok) return p;
    }
    return TouchPoint{};
  };
  // An empty list passes the roll on: 0.3 with nothing tappable becomes a drag, and with nothing
  // draggable either, a touch anywhere.
  if (roll < 0.5 && !tappable.empty()) {
    TouchPoint p = reach(tappable, true);
    // Leaves m_kind at None and m_actions uncounted.
    if (!p.ok) return;
    m_kind = Kind::Touch;
    m_from = m_to = p.pixel;
    m_frames = 1;
  } else if (roll < 0.65 && !draggable.empty()) {
    TouchPoint p = reach(draggable, false);
    if (!p.ok) return;
    m_kind = Kind::Touch;
    m_from = p.pixel;
    m_to = p.pixel + Vec2(static_cast<float>(uniform(-0.4, 0.4) * screen.x),
                          static_cast<float>(uniform(-0.4, 0.4) * screen.y));
    m_frames = 2 + static_cast<int>(pick(30));
  } else if (roll < 0.75) {
    // Anywhere at all: a drag across the screen turns the camera, a stray tap hits what it hits.
    m_kind = Kind::Touch;
    m_from = Vec2(static_cast<float>(uniform(0, screen.x)), static_cast<float>(uniform(0, screen.y)));
    m_to = uniform(0, 1) < 0.5
               ? m_from
               : Vec2(static_cast<float>(uniform(0, screen.x)), static_cast<float>(uniform(0, screen.y)));
    m_frames = 1 + static_cast<int>(pick(20));
  } else if (roll < 0.85) {
    m_kind = Kind::Key;
    m_name = kKeys[pick(std::size(kKeys))];
    m_frames = 1 + static_cast<int>(pick(40));
  } else {
    m_kind = Kind::Axis;
    m_name = kAxes[pick(std::size(kAxes))];
    m_value = static_cast<float>(uniform(-1, 1));
    m_frames = 5 + static_cast<int>(pick(120));
  }
  ++m_actions;
}

void Monkey::watch(World& world, float dt) {
  // The first reason found is kept; later calls neither replace nor clear it.
  if (!m_stuck.empty()) return;
  if (!world.lastLoadError().empty()) {
    m_stuck = "a scene failed to load: " + world.lastLoadError();
    return;
  }
  const std::string& scene = world.activeSceneName();
  if (scene != m_scene) {
    m_scene = scene;
    m_inScene = 0;
    m_untouchable = 0;
  }
  m_inScene += dt;
  if (world.roots().empty()) {
    m_stuck = "nothing is on screen: the world has no objects";
    return;
  }
  if (!loadingScene.empty() && scene == loadingScene && m_inScene > kLoadingLimit) {
    m_stuck = "the loading screen has been up for " + std::to_string(static_cast<int>(m_inScene)) + " s";
    return;
  }
  // Only checked now and then: finding what can be touched walks the whole scene.
  if (std::fmod(m_inScene, 1.0) < dt) {
    std::vector<SceneObject*> tappable, draggable;
    for (SceneObject* root : world.roots()) collect(*root, tappable, draggable);
    const Vec2 screen = ScriptInput(world).screenSize();
    bool any = std::any_of(tappable.begin(), tappable.end(),
                           [&](SceneObject* o) { return touchPointOf(world, *o, screen).ok; });
    // Adds 1 and not dt, because a check comes about once a second: with dt 0.25 the remainder at
    // 3.0 s is 0 and passes, at 3.25 s it is 0.25 and does not.
    m_untouchable = any ? 0 : m_untouchable + 1;
    if (m_untouchable > kNothingToTouchLimit)
      m_stuck = "nothing on screen in " + scene + " could be touched for " +
                std::to_string(static_cast<int>(kNothingToTouchLimit)) + " s";
  }
}

} // namespace lp
