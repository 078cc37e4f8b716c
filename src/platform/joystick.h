#pragma once
// The virtual joystick package: named on-screen sticks. While a stick is held
// (by a finger or by Deflect) it raises onMove every frame in the input phase
// with its name and its two axes (-1..1, inside the unit circle, y up); when
// it is let go it raises onMoveEnd once. Listeners subscribe in OnEnable and
// unsubscribe in OnDisable:
//   VirtualStick::onMove.Add(this, [this](const std::string& n, glm::vec2 a) { ... });
//   VirtualStick::onMove.Remove(this);
// A stick hidden or disabled while held is let go at the next input phase.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/ui_core.h"

namespace rl::ui {

class VirtualStick : public Component, public PointerHandler {
  RL_COMPONENT(VirtualStick)
 public:
  /// The name the notifications carry ("MovingPlayer", "Rotating Player").
  std::string stickName = "Stick";
  /// Knob travel for full deflection, canvas units from the stick's centre.
  float baseRadius = 80.0f;
  /// Moved with the deflection, back to the centre on release.
  Ref<RectTransform> knob;

  static Signal<const std::string&, glm::vec2> onMove;
  static Signal<const std::string&> onMoveEnd;

  /// The first stick with this name (active or not), or null.
  static VirtualStick* Find(std::string_view stickName);

  /// Holds the stick at (x, y) until Release; the driver's "stick NAME X Y".
  void Deflect(float x, float y);
  /// Lets go: one onMoveEnd at the next input phase.
  void Release();
  bool held() const { return held_; }
  glm::vec2 axes() const { return axes_; }

  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  static void Describe(TypeBuilder<VirtualStick>& t);

  /// The input phase's step: notifications and the knob (each stick runs it from
  /// EventSystem::onPointersRouted, after the frame's pointer events).
  void Step();

 private:
  void SetFromPointer(glm::vec2 screenPoint);
  void MoveKnob();
  bool held_ = false;
  bool releasePending_ = false;
  int pointerId_ = 0;
  bool byPointer_ = false;
  glm::vec2 axes_{0.0f};
};

}  // namespace rl::ui
