#pragma once
// An on-screen joystick. The behaviour sits on the knob: while a finger drags it, the knob follows the
// finger within movementRange (canvas units, per axis) of its start position and writes the deflection,
// from -1 to 1 (up positive), to two axes of the touch-input layer. Releasing it puts the knob back and
// the axes to 0; so does disabling it, so a hidden joystick never leaves the player walking.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace lp {

enum class JoystickAxes { Both, OnlyHorizontal, OnlyVertical };

template <>
struct EnumNames<JoystickAxes> {
  static inline const std::vector<std::string> names{"Both", "OnlyHorizontal", "OnlyVertical"};
};

class Joystick : public SceneBehaviour,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler {
public:
  float movementRange = 100;
  JoystickAxes axesToUse = JoystickAxes::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  /// While true the joystick ignores drags.
  bool domove = false;

  static void describe(TypeBuilder<Joystick>& t);

  /// Puts the knob back on its start position and both axes to 0, as releasing it does.
  void abc();
  /// The deflection it last wrote.
  [[nodiscard]] Vec2 value() const { return m_value; }
  [[nodiscard]] bool isHeld() const { return m_pointer != kNoPointer; }

  void start() override;
  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  [[nodiscard]] bool usesDragThreshold() const override { return false; }

private:
  static constexpr int kNoPointer = -1000;
  void write(Vec2 v);

  Vec2 m_start{0, 0};
  bool m_hasStart = false;
  int m_pointer = kNoPointer;
  Vec2 m_value{0, 0};
};

} // namespace lp
