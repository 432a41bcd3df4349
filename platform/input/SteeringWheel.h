#pragma once
// An on-screen steering wheel. The behaviour sits on the wheel's image: a finger on it turns it round its
// centre as a hand turns a real wheel, up to `maxAngle` degrees either way, and the turn, from -1 (full
// left) to 1 (full right), goes to a touch-input axis. Let go, it springs back to straight at
// `returnSpeed` degrees per second of real time, so a paused game does not leave it turned; disabling it
// straightens it at once, so a hidden wheel never leaves the car turning.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace lp {

class SteeringWheel : public SceneBehaviour,
                      public PointerDownHandler,
                      public DragHandler,
                      public PointerUpHandler {
public:
  float maxAngle = 120;
  float returnSpeed = 360;
  std::string axisName = "SteeringWheel";

  static void describe(TypeBuilder<SteeringWheel>& t);

  /// Degrees turned, clockwise positive as the player sees it.
  [[nodiscard]] float angle() const { return m_angle; }
  [[nodiscard]] bool isHeld() const { return m_pointer != kNoPointer; }

  void update() override;
  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  [[nodiscard]] bool usesDragThreshold() const override { return false; }

private:
  static constexpr int kNoPointer = -1000;
  /// The finger's bearing round the wheel's centre on screen, clockwise degrees; false at the centre.
  [[nodiscard]] bool bearing(Vec2 screen, float& degrees) const;
  void turnTo(float degrees);

  int m_pointer = kNoPointer;
  float m_lastBearing = 0;
  bool m_hasBearing = false;
  float m_angle = 0;
};

} // namespace lp
