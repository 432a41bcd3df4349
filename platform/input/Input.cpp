/*
 * Turns raw key, mouse, touch, wheel and text calls into a state that stays steady for one frame.
 * Each feeding call first tells the listener, then appends to a single queue, so the order across
 * devices is kept. beginFrame clears what belongs to the last frame and lets applyEvents move the
 * queue into the key, button and touch states, stamping them with the frame number. The "down" and
 * "up" queries only compare those stamps with m_frame. Screen size and insets bypass the queue and
 * act at once.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lp {
namespace {

std::string keyName(std::string_view key) {
  std::string s(key);
  // tolower is undefined for negative values other than EOF, and a plain char may be negative,
  // hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }

} // namespace

Input::Input() { order = -1000; }

Input* Input::of(const World& world) { return world.system<Input>(); }

Vec2 Input::screenSizeOf(const World& world) {
  const Input* in = of(world);
  return in ? in->screenSize() : Vec2(1920, 1080);
}

void Input::setSafeAreaInsets(ScreenInsets insets) { m_insets = insets; }

ScreenInsets Input::safeAreaInsets() const {
  // Checked when read, against the screen of the moment: the insets and the size arrive apart.
  auto edge = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  ScreenInsets s{edge(m_insets.left), edge(m_insets.top), edge(m_insets.right), edge(m_insets.bottom)};
  // Shrinks two opposite edges by the same factor once they cover more than half the screen, so
  // their proportion stays. On a width of 1000, edges of 400 and 600 total 1000, the factor is
  // 0.5, and they become 200 and 300. The total is above zero whenever the division runs, because
  // setScreenSize refuses sizes below 1.
  auto fit = [](float& a, float& b, float size) {
    const float total = a + b;
    if (total <= size * 0.5f) return;
    a *= size * 0.5f / total;
    b *= size * 0.5f / total;
  };
  fit(s.left, s.right, m_screen.x);
  fit(s.top, s.bottom, m_screen.y);
  return s;
}

ScreenInsets Input::safeAreaInsetsOf(const World& world) {
  const Input* in = of(world);
  return in ? in->safeAreaInsets() : ScreenInsets{};
}

// ---- feeding ---------------------------------------------------------------------------------------------

void Input::tell(InputEvent::Kind kind, std::string_view name, Vec2 position, int id) {
  // Runs inside the feeding call, so the listener hears an event before any frame has applied it,
  // including repeats that applyEvents will later ignore.
  if (m_listener) m_listener->heard(InputEvent::of(kind, name, position, id));
}

void Input::pressKey(std::string_view key) {
  tell(InputEvent::Kind::KeyDown, keyName(key));
  m_queue.emplace_back(KeyEvent{keyName(key), true});
}
void Input::releaseKey(std::string_view key) {
  tell(InputEvent::Kind::KeyUp, keyName(key));
  m_queue.emplace_back(KeyEvent{keyName(key), false});
}
void Input::mouseMove(Vec2 position) {
  tell(InputEvent::Kind::MouseMove, {}, position);
  m_queue.emplace_back(MouseMoveEvent{position});
}
void Input::mouseDown(MouseButton b) {
  tell(InputEvent::Kind::MouseDown, {}, {0, 0}, static_cast<int>(b));
  m_queue.emplace_back(MouseButtonEvent{static_cast<int>(b), true});
}
void Input::mouseUp(MouseButton b) {
  tell(InputEvent::Kind::MouseUp, {}, {0, 0}, static_cast<int>(b));
  m_queue.emplace_back(MouseButtonEvent{static_cast<int>(b), false});
}
void Input::scroll(Vec2 delta) {
  // The wheel steps travel in the event's position field; the queue keeps them as a delta.
  tell(InputEvent::Kind::Scroll, {}, delta);
  m_queue.emplace_back(ScrollEvent{delta});
}
void Input::touchDown(int id, Vec2 position) {
  tell(InputEvent::Kind::TouchDown, {}, position, id);
  m_queue.emplace_back(TouchEvent{id, position, 0});
}
void Input::touchMove(int id, Vec2 position) {
  tell(InputEvent::Kind::TouchMove, {}, position, id);
  m_queue.emplace_back(TouchEvent{id, position, 1});
}
void Input::touchUp(int id, Vec2 position) {
  tell(InputEvent::Kind::TouchUp, {}, position, id);
  m_queue.emplace_back(TouchEvent{id, position, 2});
}
void Input::touchCancel(int id) {
  tell(InputEvent::Kind::TouchCancel, {}, {0, 0}, id);
  // A cancel carries no position; applyEvents leaves the touch where it last was.
  m_queue.emplace_back(TouchEvent{id, {}, 3});
}
void Input::textInput(std::string_view utf8) {
  tell(InputEvent::Kind::Text, utf8);
  m_queue.emplace_back(TextEvent{std::string(utf8)});
}

void Input::setScreenSize(Vec2 pixels) {
  // The test is written as a negation so that NaN, for which each comparison is false, is refused
  // too. An unchanged size returns before the listener is told.
  if (!(pixels.x >= 1 && pixels.y >= 1) || pixels == m_screen) return;
  tell(InputEvent::Kind::Screen, {}, pixels);
  m_screen = pixels;
}

// ---- the frame -------------------------------------------------------------------------------------------

void Input::beginFrame(World& world) {
  // Must come before applyEvents, which stamps presses and releases with this number.
  m_frame = world.time().frameCount;
  m_inFrame = true;
  m_text.clear();
  m_scroll = {0, 0};
  // A finished touch stays in the list for the whole frame in which it ended, so that readers can
  // see its last phase; it goes here, at the start of the next. After this line, an ended touch in
  // the list can only have ended in the current batch, which applyEvents relies on.
  std::erase_if(m_touches, [](const Touch& t) { return ended(t.phase); });
  for (Touch& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.delta = {0, 0};
  }
  applyEvents();

  // Taken after the queue is applied, so several moves in one batch add up to one delta from the
  // last frame's position.
  m_mouseDelta = m_mousePos - m_mousePrev;
  m_mousePrev = m_mousePos;

  const float dt = world.time().unscaledDeltaTime;
  auto step = [dt](float& v, float target) {
    // A reversal drops to 0 first, then moves on in the same step. With v at 0.6, a target of -1
    // and dt of 0.02, v becomes 0 and then -0.06. Letting go of the keys gives a target of 0,
    // which skips this line, so the value glides back instead.
    if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;
    v = moveTowards(v, target, kAxisRate * dt);
  };
  step(m_horizontal, keyAxisRaw(true));
  step(m_vertical, keyAxisRaw(false));
}

void Input::endFrame(World&) { m_inFrame = false; }

// Applies queued events in order until one would end a press or touch that began in this same
// batch, or reuse the id of a touch that ended in it. That event and all later ones stay queued.
// For example, "a" down, "a" up, "b" down fed together give one frame with only "a" held; the next
// frame applies the release and the press of "b".
void Input::applyEvents() {
  std::vector<std::string> pressedKeys;
  std::vector<int> pressedButtons;
  std::vector<int> touchedIds; // touches that began or ended in this batch
  size_t i = 0;
  for (; i < m_queue.size(); ++i) {
    bool stop = false;
    std::visit(
        [&](auto& e) {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, KeyEvent>) {
            KeyState& k = m_keys[e.key];
            // Repeated downs of a held key change nothing, so downFrame keeps the frame of the
            // real press.
            if (e.down && !k.held) {
              k.held = true;
              k.downFrame = m_frame;
              m_keySeen = true;
              m_touchedSinceKeys = false;
              pressedKeys.push_back(e.key);
            } else if (!e.down && k.held) {
              // Leaves only the visitor; the loop sees stop afterwards. A key held since an
              // earlier frame is not in pressedKeys, so its release goes through, and a new press
              // later in the batch makes both getKeyDown and getKeyUp true for this frame.
              if (contains(pressedKeys, e.key)) return void(stop = true);
              k.held = false;
              k.upFrame = m_frame;
            }
          } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
            // When a move is the first sign of a mouse, the previous position starts there too,
            // otherwise the first delta would be the whole distance from the origin.
            if (!m_hasMouse) m_mousePrev = e.position;
            m_hasMouse = true;
            m_mousePos = e.position;
          } else if constexpr (std::is_same_v<E, MouseButtonEvent>) {
            // Guards the index into m_buttons, which has three entries.
            if (e.button < 0 || e.button > 2) return;
            m_hasMouse = true;
            KeyState& b = m_buttons[e.button];
            if (e.down && !b.held) {
              b.held = true;
              b.downFrame = m_frame;
              m_touchedSinceKeys = false;
              pressedButtons.push_back(e.button);
            } else if (!e.down && b.held) {
              if (contains(pressedButtons, e.button)) return void(stop = true);
              b.held = false;
              b.upFrame = m_frame;
            }
          } else if constexpr (std::is_same_v<E, ScrollEvent>) {
            m_scroll += e.delta;
          } else if constexpr (std::is_same_v<E, TextEvent>) {
            m_text += e.text;
          } else if constexpr (std::is_same_v<E, TouchEvent>) {
            auto it = std::find_if(m_touches.begin(), m_touches.end(),
                                   [&](const Touch& t) { return t.id == e.id; });
            if (e.kind == 0) {
              if (it != m_touches.end()) {
                // The old touch must show its end for a frame before its id can begin again; this
                // also keeps ids unique in m_touches.
                if (ended(it->phase)) return void(stop = true);
                // Changes the queued event itself, which is visited by reference, and falls
                // through to the move branch below.
                e.kind = 1; // a second down for a finger already down is a move
              } else {
                m_touchedSinceKeys = true;
                Touch t;
                t.id = e.id;
                t.phase = TouchPhase::Began;
                t.position = t.startPosition = e.position;
                m_touches.push_back(t);
                touchedIds.push_back(e.id);
                return;
              }
            }
            // Moves, ups and cancels for a finger that is unknown or already finished are dropped.
            if (it == m_touches.end() || ended(it->phase)) return;
            if (e.kind == 1) {
              if (e.position == it->position) return;
              it->delta += e.position - it->position;
              it->position = e.position;
              // A finger that lands and moves in one batch stays Began, so its start is not lost;
              // the movement still shows in delta.
              if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
              return;
            }
            if (contains(touchedIds, e.id)) return void(stop = true);
            if (e.kind == 2) {
              // The up may lie away from the last move, so that final stretch counts towards
              // delta.
              it->delta += e.position - it->position;
              it->position = e.position;
              it->phase = TouchPhase::Ended;
            } else {
              it->phase = TouchPhase::Cancelled;
            }
            touchedIds.push_back(e.id);
          }
        },
        m_queue[i]);
    // Breaks before i advances, so i is the index of the waiting event and the erase below removes
    // just the events before it.
    if (stop) break;
  }
  m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(i));
}

// ---- keys ------------------------------------------------------------------------------------------------

bool Input::getKey(std::string_view key) const {
  auto it = m_keys.find(keyName(key));
  return it != m_keys.end() && it->second.held;
}

bool Input::getKeyDown(std::string_view key) const {
  auto it = m_keys.find(keyName(key));
  // Frame 0 in a KeyState means "not yet", so without the check on m_frame a key with no press
  // would read as down while the frame number is 0.
  return it != m_keys.end() && it->second.downFrame == m_frame && m_frame != 0;
}

bool Input::getKeyUp(std::string_view key) const {
  auto it = m_keys.find(keyName(key));
  return it != m_keys.end() && it->second.upFrame == m_frame && m_frame != 0;
}

bool Input::anyKey() const {
  return std::any_of(m_keys.begin(), m_keys.end(), [](const auto& k) { return k.second.held; });
}

bool Input::anyKeyDown() const {
  return m_frame != 0 && std::any_of(m_keys.begin(), m_keys.end(),
                                     [&](const auto& k) { return k.second.downFrame == m_frame; });
}

// ---- mouse -----------------------------------------------------------------------------------------------

const Touch* Input::emulatingTouch() const {
  // m_touches is in the order the fingers went down. When the first finger's entry is removed, the
  // next one becomes the pointer without a new Began. The pointer returned is good only until
  // m_touches changes in the next beginFrame.
  return m_mouseFromTouch && !m_touches.empty() ? &m_touches.front() : nullptr;
}

bool Input::realMouseButton(MouseButton b) const { return m_buttons[static_cast<int>(b)].held; }

bool Input::realMouseButtonDown(MouseButton b) const {
  return m_frame != 0 && m_buttons[static_cast<int>(b)].downFrame == m_frame;
}

bool Input::realMouseButtonUp(MouseButton b) const {
  return m_frame != 0 && m_buttons[static_cast<int>(b)].upFrame == m_frame;
}

bool Input::getMouseButton(MouseButton b) const {
  const Touch* t = b == MouseButton::Left ? emulatingTouch() : nullptr;
  return realMouseButton(b) || (t && !ended(t->phase));
}

bool Input::getMouseButtonDown(MouseButton b) const {
  const Touch* t = b == MouseButton::Left ? emulatingTouch() : nullptr;
  return realMouseButtonDown(b) || (t && t->phase == TouchPhase::Began);
}

bool Input::getMouseButtonUp(MouseButton b) const {
  const Touch* t = b == MouseButton::Left ? emulatingTouch() : nullptr;
  // A cancelled touch counts as button up as well, so code that waits for the release is not left
  // hanging.
  return realMouseButtonUp(b) || (t && ended(t->phase));
}

Vec2 Input::mousePosition() const {
  const Touch* t = emulatingTouch();
  return t ? t->position : m_mousePos;
}

Vec2 Input::mouseDelta() const {
  const Touch* t = emulatingTouch();
  return t ? t->delta : m_mouseDelta;
}

const Touch* Input::touchById(int id) const {
  for (const Touch& t : m_touches)
    if (t.id == id) return &t;
  return nullptr;
}

// ---- axes ------------------------------------------------------------------------------------------------

float Input::keyAxisRaw(bool horizontal) const {
  bool plus = horizontal ? getKey("d") || getKey("right") : getKey("w") || getKey("up");
  bool minus = horizontal ? getKey("a") || getKey("left") : getKey("s") || getKey("down");
  // Opposite keys cancel out: "d" with "left" gives 0, while "d" with "right" still gives 1.
  return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

float Input::getAxis(std::string_view name) const {
  if (name == "Horizontal") return m_horizontal;
  if (name == "Vertical") return m_vertical;
  // The mouse axes have no smoothed form, and unknown names are reported there as well.
  return getAxisRaw(name);
}

float Input::getAxisRaw(std::string_view name) const {
  if (name == "Horizontal") return keyAxisRaw(true);
  if (name == "Vertical") return keyAxisRaw(false);
  // Follows the emulated pointer too: a first touch dragged 20 pixels right in a frame reads 2.
  if (name == "Mouse X") return mouseDelta().x * kMouseAxisScale;
  // Screen y grows downwards; the axis is positive when the pointer moves up.
  if (name == "Mouse Y") return -mouseDelta().y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return m_scroll.y * kMouseAxisScale;
  // The name is part of the key, so each unknown axis gets its own message.
  logOnce("input-axis:" + std::string(name), "Input: no engine axis named " + std::string(name));
  return 0;
}

} // namespace lp
