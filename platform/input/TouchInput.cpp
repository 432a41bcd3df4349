/*
 * Keeps named axes and buttons in maps, merges what controls, code and the keyboard put into them,
 * and answers reads by name. Writes are stamped with writeFrame() and reads compare the stamp with
 * readFrame(), so per-frame axes and button edges expire without a clearing pass. Public writes
 * are reported to Input through tell() before they are applied here. Once a frame, beginFrame()
 * samples the mapped keys and then moves the smoothed values that getAxis() returns.
 */
#include "platform/input/TouchInput.h"

#include <algorithm>
#include <cmath>

namespace lp {

TouchInput::TouchInput(World& world) : m_world(world) {
  order = -800;
  mapKeyToButton("space", "Jump");
  mapKeyToButton("left shift", "Sprint");
  mapKeyToButton("right shift", "Sprint");
  mapKeyToButton("e", "Action");
  mapKeyToButton("v", "Perspective");
}

TouchInput* TouchInput::of(const World& world) { return world.system<TouchInput>(); }

// Input tells the frame that new input counts for from the frame being read, so a write made
// between frames is seen in the next one. Without Input both are the world's frame count.
uint64_t TouchInput::writeFrame() const {
  const Input* in = Input::of(m_world);
  return in ? in->inputFrame() : m_world.time().frameCount;
}

uint64_t TouchInput::readFrame() const {
  const Input* in = Input::of(m_world);
  return in ? in->frame() : m_world.time().frameCount;
}

// ---- axes ------------------------------------------------------------------------------------------------

TouchInput::Axis& TouchInput::axis(std::string_view name) const {
  // An unknown name is added with zeros even on a read, which is why the map is mutable. Map nodes
  // do not move, so the returned reference outlasts later insertions.
  auto it = m_axes.find(name);
  if (it == m_axes.end()) it = m_axes.emplace(std::string(name), Axis{}).first;
  return it->second;
}

float TouchInput::rawOf(const Axis& a) const {
  float control = a.perFrame && a.frame != readFrame() ? 0.0f : a.value;
  float desktop = m_desktop ? a.desktop : 0.0f;
  // Compares sizes without the sign, and a tie goes to the control: control 0.5 with desktop -1
  // gives -1, control -1 with desktop 1 also gives -1.
  return std::fabs(desktop) > std::fabs(control) ? desktop : control;
}

float TouchInput::getAxis(std::string_view name) const { return axis(name).smoothed; }

float TouchInput::getAxisRaw(std::string_view name) const { return rawOf(axis(name)); }

void TouchInput::tell(InputEvent::Kind kind, std::string_view name, float value, const void* source) {
  if (Input* in = Input::of(m_world)) in->tell(InputEvent::of(kind, name, {0, 0}, 0, value, source));
}

void TouchInput::setAxis(std::string_view name, float value) {
  tell(InputEvent::Kind::Axis, name, value);
  Axis& a = axis(name);
  // NaN and infinity are stored as 0, so they cannot reach the smoothing in beginFrame().
  a.value = std::isfinite(value) ? value : 0.0f;
  a.perFrame = false;
}

void TouchInput::setAxisForFrame(std::string_view name, float value) {
  tell(InputEvent::Kind::AxisForFrame, name, value);
  Axis& a = axis(name);
  a.value = std::isfinite(value) ? value : 0.0f;
  a.perFrame = true;
  a.frame = writeFrame();
}

// ---- buttons ---------------------------------------------------------------------------------------------

void TouchInput::holdButton(std::string_view name, const void* source, bool held) {
  tell(held ? InputEvent::Kind::ButtonHold : InputEvent::Kind::ButtonLetGo, name, 0, source);
  hold(name, source, held);
}

void TouchInput::hold(std::string_view name, const void* source, bool held) {
  auto it = m_buttons.find(name);
  if (it == m_buttons.end()) {
    // Letting go of a button nobody has held adds no entry.
    if (!held) return;
    it = m_buttons.emplace(std::string(name), Button{}).first;
  }
  Button& b = it->second;
  const bool before = !b.holders.empty();
  auto pos = std::find(b.holders.begin(), b.holders.end(), source);
  // A source is listed once however often it holds, so beginFrame() can repeat a key's hold each
  // frame without making a new press.
  if (held && pos == b.holders.end()) b.holders.push_back(source);
  if (!held && pos != b.holders.end()) b.holders.erase(pos);
  const bool after = !b.holders.empty();
  // Only the change between no holder and some holder is an edge. With space and a touch button
  // both on "Jump", the second press leaves downFrame alone, and upFrame is stamped when the last
  // of them lets go.
  if (after && !before) b.downFrame = writeFrame();
  if (before && !after) b.upFrame = writeFrame();
}

void TouchInput::setButtonDown(std::string_view name) {
  tell(InputEvent::Kind::ButtonDown, name);
  // Presses from code share one source, so a single setButtonUp() ends several setButtonDown()
  // calls but leaves the holds of keys and controls.
  hold(name, &m_codeSource, true);
}

void TouchInput::setButtonUp(std::string_view name) {
  tell(InputEvent::Kind::ButtonUp, name);
  hold(name, &m_codeSource, false);
}

bool TouchInput::getButton(std::string_view name) const {
  auto it = m_buttons.find(name);
  return it != m_buttons.end() && !it->second.holders.empty();
}

bool TouchInput::getButtonDown(std::string_view name) const {
  auto it = m_buttons.find(name);
  // Stamps start at 0, so frame 0 is ruled out; otherwise a button without a press yet would read
  // as just pressed.
  return it != m_buttons.end() && it->second.downFrame == readFrame() && readFrame() != 0;
}

bool TouchInput::getButtonUp(std::string_view name) const {
  auto it = m_buttons.find(name);
  return it != m_buttons.end() && it->second.upFrame == readFrame() && readFrame() != 0;
}

// ---- keys and touches ------------------------------------------------------------------------------------

bool TouchInput::getKey(std::string_view key) const {
  const Input* in = Input::of(m_world);
  return in && in->getKey(key);
}

bool TouchInput::getKeyDown(std::string_view key) const {
  const Input* in = Input::of(m_world);
  return in && in->getKeyDown(key);
}

bool TouchInput::getKeyUp(std::string_view key) const {
  const Input* in = Input::of(m_world);
  return in && in->getKeyUp(key);
}

size_t TouchInput::touchCount() const {
  const Input* in = Input::of(m_world);
  return in ? in->touchCount() : 0;
}

const Touch* TouchInput::touch(size_t i) const {
  const Input* in = Input::of(m_world);
  return in ? in->touch(i) : nullptr;
}

// ---- mapping ---------------------------------------------------------------------------------------------

void TouchInput::setDesktopMapping(bool on) {
  if (m_desktop == on) return;
  m_desktop = on;
  // With mapping off beginFrame() no longer refreshes the keys, so their holds must end here or
  // the buttons would stay down. The axes need no such step, as rawOf() ignores their desktop
  // part.
  if (!on)
    for (auto& [key, button] : m_keyButtons) holdButton(button, &key, false);
}

void TouchInput::mapKeyToButton(std::string_view key, std::string_view button) {
  auto it = m_keyButtons.find(key);
  if (it != m_keyButtons.end()) {
    // The old button is let go before its name is overwritten; afterwards beginFrame() would
    // address only the new one and a held key would leave the old one down.
    holdButton(it->second, &it->first, false);
    it->second = std::string(button);
  } else {
    m_keyButtons.emplace(std::string(key), std::string(button));
  }
}

void TouchInput::setMouseFromTouch(bool on) {
  m_mouseFromTouchFallback = on;
  if (Input* in = Input::of(m_world)) in->setMouseFromTouch(on);
}

bool TouchInput::mouseFromTouch() const {
  const Input* in = Input::of(m_world);
  return in ? in->mouseFromTouch() : m_mouseFromTouchFallback;
}

// ---- the frame -------------------------------------------------------------------------------------------

void TouchInput::beginFrame(World& world) {
  const Input* in = Input::of(world);
  if (in && m_desktop) {
    // The address of the key inside its map node is its source, so both shift keys hold "Sprint"
    // separately and releasing one keeps it held.
    for (auto& [key, button] : m_keyButtons) holdButton(button, &key, in->getKey(key));
    axis("Horizontal").desktop = in->getAxisRaw("Horizontal");
    axis("Vertical").desktop = in->getAxisRaw("Vertical");
    axis("Mouse ScrollWheel").desktop = in->getAxisRaw("Mouse ScrollWheel");
  }
  const float dt = world.time().unscaledDeltaTime;
  for (auto& [name, a] : m_axes) {
    float target = rawOf(a);
    // A reversal starts again from 0: at 0.8 with a target of -1 and a dt of 0.1, the value drops
    // to 0 and then moves by 0.3 to -0.3.
    if (target != 0 && a.smoothed != 0 && (target > 0) != (a.smoothed > 0)) a.smoothed = 0;
    a.smoothed = moveTowards(a.smoothed, target, kSmoothRate * dt);
  }
}

} // namespace lp
