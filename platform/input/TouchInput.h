#pragma once
// The touch-input layer: named axes and buttons that on-screen controls write and game code reads.
//
// On-screen joysticks write axes ("Horizontal", "Vertical" or designer-named ones), touch buttons hold
// named buttons ("Jump", "Sprint", "Action"), touch pads write "Mouse X" and "Mouse Y". With desktop
// mapping on (the default) the keyboard drives the same names: WASD and the arrows drive "Horizontal"
// and "Vertical", space holds "Jump", either shift "Sprint", E "Action", and the wheel drives
// "Mouse ScrollWheel". When both a control and the keyboard drive an axis, the larger deflection wins.
//
// It runs after the event system in beginFrame, so what the controls wrote during this frame's pointer
// events is smoothed in the same frame.

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class TouchInput : public WorldSystem {
public:
  explicit TouchInput(World& world);

  /// The world's touch-input layer, or nullptr before installUi.
  [[nodiscard]] static TouchInput* of(const World& world);

  // ---- axes ----
  /// The smoothed value: it moves towards the raw value at kSmoothRate units per second of real time
  /// (so a paused game still answers) and snaps to 0 when the raw value changes sign.
  [[nodiscard]] float getAxis(std::string_view name) const;
  /// The value as written, from -1 to 1 for the controls; unknown names read 0.
  [[nodiscard]] float getAxisRaw(std::string_view name) const;
  /// Sets an axis until it is set again (joysticks, code-driven axes, automation scripts).
  void setAxis(std::string_view name, float value);
  /// Sets an axis for the current frame only (the next one when called between frames); it reads 0
  /// afterwards unless written again. Touch pads write their per-frame movement this way.
  void setAxisForFrame(std::string_view name, float value);
  /// True once anything has read or written the axis `name` (a control, game code, the desktop mapping).
  [[nodiscard]] bool knowsAxis(std::string_view name) const { return m_axes.find(name) != m_axes.end(); }

  // ---- buttons ----
  /// Held this frame; went down this frame; went up this frame.
  [[nodiscard]] bool getButton(std::string_view name) const;
  [[nodiscard]] bool getButtonDown(std::string_view name) const;
  [[nodiscard]] bool getButtonUp(std::string_view name) const;
  /// Presses and releases a button from code; between frames they count for the next frame.
  void setButtonDown(std::string_view name);
  void setButtonUp(std::string_view name);
  /// Holds or lets go of a button on behalf of `source` (an on-screen control); the button is held while
  /// any source holds it.
  void holdButton(std::string_view name, const void* source, bool held);

  // ---- keys and touches, as the engine's Input has them (false and none without one) ----
  [[nodiscard]] bool getKey(std::string_view key) const;
  [[nodiscard]] bool getKeyDown(std::string_view key) const;
  [[nodiscard]] bool getKeyUp(std::string_view key) const;
  [[nodiscard]] size_t touchCount() const;
  /// The i-th touch of this frame, or nullptr.
  [[nodiscard]] const Touch* touch(size_t i) const;

  // ---- desktop mapping ----
  /// Switches the keyboard's part in the axes and buttons on or off.
  void setDesktopMapping(bool on);
  [[nodiscard]] bool desktopMapping() const { return m_desktop; }
  /// Makes `key` hold `button` while desktop mapping is on.
  void mapKeyToButton(std::string_view key, std::string_view button);

  // ---- mouse-from-touch emulation and pointer control ----
  /// Lets the first touch stand in for the mouse (see Input::setMouseFromTouch).
  void setMouseFromTouch(bool on);
  [[nodiscard]] bool mouseFromTouch() const;
  /// Requests for the window: keep the pointer in the centre of the window, and hide it.
  void setPointerLocked(bool locked) { m_pointerLocked = locked; }
  void setPointerHidden(bool hidden) { m_pointerHidden = hidden; }
  [[nodiscard]] bool pointerLocked() const { return m_pointerLocked; }
  [[nodiscard]] bool pointerHidden() const { return m_pointerHidden; }

  void beginFrame(World& world) override;

  static constexpr float kSmoothRate = 3.0f;

private:
  struct Axis {
    float value = 0;
    bool perFrame = false;
    uint64_t frame = 0;
    float desktop = 0;
    float smoothed = 0;
  };
  struct Button {
    std::vector<const void*> holders;
    uint64_t downFrame = 0;
    uint64_t upFrame = 0;
  };

  void hold(std::string_view name, const void* source, bool held);
  void tell(InputEvent::Kind kind, std::string_view name, float value = 0, const void* source = nullptr);
  [[nodiscard]] uint64_t writeFrame() const;
  [[nodiscard]] uint64_t readFrame() const;
  [[nodiscard]] float rawOf(const Axis& a) const;
  Axis& axis(std::string_view name) const;

  World& m_world;
  mutable std::map<std::string, Axis, std::less<>> m_axes;
  std::map<std::string, Button, std::less<>> m_buttons;
  std::map<std::string, std::string, std::less<>> m_keyButtons; // key -> button; a node's key is its source
  bool m_desktop = true;
  bool m_pointerLocked = false;
  bool m_pointerHidden = false;
  bool m_mouseFromTouchFallback = true; // kept when there is no Input system
  int m_codeSource = 0;                 // the address that stands for presses made in code
};

} // namespace lp
