// The script's input goes through Input's feeding calls only, the same ones the window backend uses.
#include "platform/automation/ScriptInput.h"

#include "platform/automation/ScriptNames.h"

#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"

#include <algorithm>
#include <cctype>

namespace lp {
namespace {

// Finger n is fed as touch id kTouchId + n, so the down, move and up of one touch must name the
// same finger.
constexpr int kTouchId = 0;

// Input names keys in lower case; a script may write "W" or "Space".
std::string keyName(std::string_view name) {
  std::string out(name);
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative numbers,
  // which it does not accept.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

} // namespace

ScriptInput::ScriptInput(World& world) : m_world(world) {}

bool ScriptInput::available() const { return Input::of(m_world) != nullptr; }

Vec2 ScriptInput::screenSize() const { return Input::screenSizeOf(m_world); }

// Here and in the other feeding calls the result of Input::of is used without a null check, so
// available() must be true before they are called.
void ScriptInput::touchDown(Vec2 pixel, int finger) {
  Input::of(m_world)->touchDown(kTouchId + finger, pixel);
}
void ScriptInput::touchMove(Vec2 pixel, int finger) {
  Input::of(m_world)->touchMove(kTouchId + finger, pixel);
}
void ScriptInput::touchUp(Vec2 pixel, int finger) { Input::of(m_world)->touchUp(kTouchId + finger, pixel); }

void ScriptInput::keyDown(std::string_view name) { Input::of(m_world)->pressKey(keyName(name)); }
void ScriptInput::keyUp(std::string_view name) { Input::of(m_world)->releaseKey(keyName(name)); }
void ScriptInput::typeText(std::string_view text) { Input::of(m_world)->textInput(text); }

bool ScriptInput::hasAxes() const { return TouchInput::of(m_world) != nullptr; }
bool ScriptInput::knowsAxis(std::string_view name) const {
  // A standard name is answered without the touch layer; for other names the layer is
  // dereferenced, so hasAxes() must hold first.
  return isStandardAxis(name) || TouchInput::of(m_world)->knowsAxis(name);
}

void ScriptInput::setAxis(std::string_view name, float value) {
  TouchInput::of(m_world)->setAxis(name, value);
}

} // namespace lp
