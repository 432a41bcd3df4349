/*
 * Turns window events into calls on the world's Input and TouchInput. Pointer presses, moves and
 * lifts are offered to the on-screen keyboard first, and what it does not take goes on as touches
 * whose id stays the same from press to lift. Keys and pad buttons are checked against sets of
 * what is down, so repeated presses and stray releases stop here. Right-stick and held-pointer
 * movement is stored as it arrives and handed over by beforeFrame. releaseAll uses the same
 * records to let go of what is still held.
 */
#include "platform/sdl/WindowInput.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/render/KeyboardPanel.h"

#include <cmath>
#include <vector>

namespace lp {

namespace {
// Touch-screen fingers get ids from 1 up in fingerDown, so the mouse never shares an id with one.
constexpr int kMouseFinger = 0;
} // namespace

void WindowInput::setScreenSize(Vec2 pixels) {
  m_screen = pixels;
  if (Input* in = Input::of(m_world)) in->setScreenSize(pixels);
}

// The panel chooses only at the press. A finger it took stays with it until the lift, wherever it
// slides, and one it refused is not offered again, so a drag begun in the game cannot start typing
// halfway.
bool WindowInput::toKeyboard(int id, int phase, Vec2 p) {
  if (!m_keyboard) return false;
  if (phase == 0) {
    if (!m_keyboard->pointerDown(m_world, id, p, m_screen)) return false;
    m_onKeyboard.insert(id);
    return true;
  }
  if (!m_onKeyboard.contains(id)) return false;
  if (phase == 1) {
    m_keyboard->pointerMoved(m_world, id, p, m_screen);
  } else {
    m_keyboard->pointerUp(m_world, id, p, m_screen);
    m_onKeyboard.erase(id);
  }
  return true;
}

void WindowInput::mouseMoved(Vec2 p) {
  Input* in = Input::of(m_world);
  if (!in) return;
  in->mouseMove(p);
  if (toKeyboard(kMouseFinger, 1, p)) return;
  if (m_mouseFingerDown) {
    in->touchMove(kMouseFinger, p);
    m_lastTouch[kMouseFinger] = p;
  }
}

void WindowInput::mouseButton(int button, bool down, Vec2 p) {
  Input* in = Input::of(m_world);
  if (!in) return;
  in->mouseMove(p);
  if (button != 0) {
    if (button == 1 || button == 2) {
      auto b = button == 1 ? MouseButton::Right : MouseButton::Middle;
      down ? in->mouseDown(b) : in->mouseUp(b);
    }
    return;
  }
  if (toKeyboard(kMouseFinger, down ? 0 : 2, p)) return;
  // The flag pairs each touchDown with one touchUp: a second press without a lift between, or a
  // lift that comes after releaseAll, sends nothing.
  if (down && !m_mouseFingerDown) {
    m_mouseFingerDown = true;
    in->touchDown(kMouseFinger, p);
    m_lastTouch[kMouseFinger] = p;
  } else if (!down && m_mouseFingerDown) {
    m_mouseFingerDown = false;
    in->touchUp(kMouseFinger, p);
    m_lastTouch.erase(kMouseFinger);
  }
}

void WindowInput::wheel(Vec2 steps) {
  if (Input* in = Input::of(m_world)) in->scroll(steps);
}

void WindowInput::fingerDown(int64_t finger, Vec2 p) {
  Input* in = Input::of(m_world);
  if (!in || m_fingers.contains(finger)) return;
  // The search starts again from 1 for every finger: with ids 1 and 3 in use, the next finger gets
  // 2.
  int id = 1;
  auto taken = [&](int candidate) {
    for (auto& [f, t] : m_fingers)
      if (t == candidate) return true;
    return false;
  };
  while (taken(id)) ++id;
  // Recorded before the keyboard is asked, so a finger on the panel also keeps its id taken and
  // its later moves and lift can be found.
  m_fingers[finger] = id;
  if (toKeyboard(id, 0, p)) return;
  m_lastTouch[id] = p;
  in->touchDown(id, p);
}

void WindowInput::fingerMoved(int64_t finger, Vec2 p) {
  Input* in = Input::of(m_world);
  auto it = m_fingers.find(finger);
  if (!in || it == m_fingers.end()) return;
  if (toKeyboard(it->second, 1, p)) return;
  m_lastTouch[it->second] = p;
  in->touchMove(it->second, p);
}

void WindowInput::fingerUp(int64_t finger, Vec2 p) {
  Input* in = Input::of(m_world);
  auto it = m_fingers.find(finger);
  if (!in || it == m_fingers.end()) return;
  if (!toKeyboard(it->second, 2, p)) {
    in->touchUp(it->second, p);
    m_lastTouch.erase(it->second);
  }
  // Erased last, because the touch id is read through this iterator above.
  m_fingers.erase(it);
}

int WindowInput::touchIdOf(int64_t finger) const {
  auto it = m_fingers.find(finger);
  return it == m_fingers.end() ? -1 : it->second;
}

void WindowInput::key(std::string_view name, bool down) {
  Input* in = Input::of(m_world);
  if (!in || name.empty()) return;
  std::string k(name);
  if (down) {
    if (!m_keysDown.insert(k).second) return; // auto-repeat is not a new press
    in->pressKey(k);
  } else {
    // A key not known to be down, such as one releaseAll has already lifted, sends no release.
    if (!m_keysDown.erase(k)) return;
    in->releaseKey(k);
  }
}

void WindowInput::text(std::string_view utf8) {
  if (Input* in = Input::of(m_world)) in->textInput(utf8);
}

// With a dead zone of 0.2, a deflection of 0.15 gives 0, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -1
// gives -1.
float WindowInput::deadZone(float v) {
  float a = std::abs(v);
  if (a < kDeadZone) return 0;
  // Rescaled so the value still runs the whole range outside the dead zone.
  return std::copysign(std::min((a - kDeadZone) / (1 - kDeadZone), 1.0f), v);
}

void WindowInput::padAxis(PadAxis axis, float value) {
  auto i = static_cast<size_t>(axis);
  // Triggers run from 0 to 1 and skip the dead zone; they are only clamped.
  float v = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight ? clamp01(value) : deadZone(value);
  if (v == m_axes[i]) return;
  m_axes[i] = v;
  // Only changes are written, so a stick at rest never overrides an on-screen joystick.
  TouchInput* touch = TouchInput::of(m_world);
  if (!touch) return;
  if (axis == PadAxis::LeftX) touch->setAxis("Horizontal", v);
  if (axis == PadAxis::LeftY) touch->setAxis("Vertical", -v);
}

void WindowInput::padButton(PadButton button, bool down) {
  TouchInput* touch = TouchInput::of(m_world);
  auto hold = [&](const char* name) {
    if (touch) touch->holdButton(name, this, down);
  };
  auto asKey = [&](const char* name) {
    int code = 1000 + static_cast<int>(button);
    // The set remembers which pad buttons pressed a key. A button let go after releaseAll has
    // emptied it finds no entry, so it cannot lift the same key pressed since on the keyboard.
    if (down ? m_padKeysDown.insert(code).second : m_padKeysDown.erase(code) > 0) key(name, down);
  };
  switch (button) {
  case PadButton::South:
    hold("Jump");
    break;
  case PadButton::West:
  case PadButton::North:
    hold("Action");
    break;
  case PadButton::LeftShoulder:
  case PadButton::RightShoulder:
  case PadButton::LeftStick:
    hold("Sprint");
    break;
  case PadButton::East:
  case PadButton::Back:
  case PadButton::Start:
    asKey("escape");
    break;
  case PadButton::DpadUp:
    asKey("up");
    break;
  case PadButton::DpadDown:
    asKey("down");
    break;
  case PadButton::DpadLeft:
    asKey("left");
    break;
  case PadButton::DpadRight:
    asKey("right");
    break;
  case PadButton::RightStick:
    break;
  }
}

void WindowInput::mouseLook(Vec2 pixels) { m_look += pixels; }

void WindowInput::beforeFrame() {
  float x = m_axes[static_cast<size_t>(PadAxis::RightX)] * kLookSpeed;
  float y = -m_axes[static_cast<size_t>(PadAxis::RightY)] * kLookSpeed;
  // A held pointer turns the view by as much as the same movement dragged over the look pad.
  x += m_look.x * Input::kMouseAxisScale;
  y -= m_look.y * Input::kMouseAxisScale;
  // The movement is spent in one frame; if it were kept, the view would go on turning after the
  // mouse stopped.
  m_look = {0, 0};
  if (x == 0 && y == 0) return;
  if (TouchInput* touch = TouchInput::of(m_world)) {
    touch->setAxisForFrame("Mouse X", x);
    touch->setAxisForFrame("Mouse Y", y);
  }
}

float WindowInput::tiltOf(Vec3 reading, ScreenTurn turn) {
  const float g = glm::length(reading);
  if (!(g > 1e-3f) || !std::isfinite(g)) return 0; // free fall or a broken reading: no way is down
  // The reading along the screen's own right and up directions.
  float right = reading.x, up = reading.y;
  if (turn == ScreenTurn::PortraitFlipped) right = -reading.x, up = -reading.y;
  if (turn == ScreenTurn::Landscape) right = -reading.y, up = reading.x;
  if (turn == ScreenTurn::LandscapeFlipped) right = reading.y, up = -reading.x;
  // A phone lying nearly flat has no clear way up in the screen: it steers straight rather than jitter.
  if (std::hypot(right, up) < kFlatShare * g) return 0;
  // Gravity reads upwards: with the right side down "up" leans to the screen's left. The angle in the
  // screen's own plane, so leaning the phone back does not change it.
  const float roll = glm::degrees(std::atan2(-right, up));
  // The dead range is taken off before scaling, so steering grows from 0 at its edge instead of
  // jumping: a roll of 16.5 degrees gives 13.5 / 27 = 0.5, and -40 is capped at -1.
  const float beyond = std::max(std::abs(roll) - kTiltDeadDegrees, 0.0f);
  return std::copysign(std::min(beyond / (kFullTiltDegrees - kTiltDeadDegrees), 1.0f), roll);
}

void WindowInput::accelerometer(Vec3 reading, ScreenTurn turn) {
  const float target = tiltOf(reading, turn);
  const float before = m_tilt;
  // The first reading is taken whole, as there is nothing to smooth from. Later ones go 0.3 of the
  // way: from 0 towards a steady 1 the axis reads 0.3, then 0.51.
  m_tilt = m_tiltSeen ? m_tilt + (target - m_tilt) * kTiltSmoothing : target;
  // Smoothing alone only creeps towards 0. Landing on it exactly lets the test below see no change
  // and stop writing.
  if (std::abs(m_tilt) < 1e-3f) m_tilt = 0;
  // Only changes are written, as for the sticks: a script or test may drive the axis too.
  if (m_tiltSeen && m_tilt == before) return;
  m_tiltSeen = true;
  if (TouchInput* touch = TouchInput::of(m_world)) touch->setAxis("Tilt", m_tilt);
}

void WindowInput::releaseAll() {
  Input* in = Input::of(m_world);
  if (!in) return;
  // key() erases from m_keysDown, so the loop walks a copy.
  for (const std::string& k : std::vector<std::string>(m_keysDown.begin(), m_keysDown.end())) key(k, false);
  m_padKeysDown.clear();
  // Only touches that reached the game are listed here; fingers held by the keyboard panel never
  // entered m_lastTouch.
  for (auto& [id, p] : m_lastTouch) in->touchCancel(id);
  m_lastTouch.clear();
  m_fingers.clear();
  m_onKeyboard.clear();
  m_mouseFingerDown = false;
  if (TouchInput* touch = TouchInput::of(m_world))
    for (const char* b : {"Jump", "Action", "Sprint"}) touch->holdButton(b, this, false);
  // The left stick goes through padAxis so that a deflected axis is also written back as 0. The
  // right stick is only read from the array by beforeFrame, so clearing its entries is enough.
  padAxis(PadAxis::LeftX, 0);
  padAxis(PadAxis::LeftY, 0);
  m_axes[static_cast<size_t>(PadAxis::RightX)] = m_axes[static_cast<size_t>(PadAxis::RightY)] = 0;
  m_look = {0, 0};
}

} // namespace lp
