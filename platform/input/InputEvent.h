#pragma once
// One piece of input as the world was fed it from outside: by the window, an automation script or a
// replay. A listener on the Input system hears each of them (the session recorder), and feeding the same
// events back between the same frames plays the same session again.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lp {

struct InputEvent {
  enum class Kind : uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    Text,
    Screen,
    Axis,         ///< the touch-input layer's setAxis
    AxisForFrame, ///< its setAxisForFrame
    ButtonDown,
    ButtonUp,
    ButtonHold, ///< holdButton(name, source, true)
    ButtonLetGo,
    KeyboardType, ///< typed straight onto the open on-screen keyboard (the drawn keyboard's keys)
    KeyboardBackspace,
    KeyboardSubmit,
    KeyboardCancel,
    FocusLost,
    FocusGained
  };
  Kind kind = Kind::KeyDown;
  std::string name;             ///< key, axis or button name; the text of Text and KeyboardType
  Vec2 position{0, 0};          ///< pixels; the wheel steps of Scroll; the size of Screen
  int id = 0;                   ///< touch id or mouse button
  float value = 0;              ///< axis value
  const void* source = nullptr; ///< who holds a button (ButtonHold, ButtonLetGo)

  [[nodiscard]] static InputEvent of(Kind kind, std::string_view name = {}, Vec2 position = {0, 0},
                                     int id = 0, float value = 0, const void* source = nullptr) {
    return InputEvent{kind, std::string(name), position, id, value, source};
  }
};

/// Hears the input fed to the world. Told of every feeding call, also those made by controls during a
/// frame; a listener that wants only outside input checks World::inFrame.
class InputListener {
public:
  virtual ~InputListener() = default;
  virtual void heard(const InputEvent& event) = 0;
};

} // namespace lp
