#pragma once
// Mouse, keyboard and gamepad for the kit's player. They stand in for the on-screen controls:
// every button goes to the game's handler of the matching touch button (the control panel)
// when the game takes it, so every rule of the panel applies whichever input is used; without
// a panel the kit writes its own flags with the same one-frame pulses.
//
//   Move            W A S D (or the arrows)      left stick
//   Sprint          Shift                        left stick press, left shoulder
//   Look            mouse (captured while playing) right stick
//   Fire            left button                  right trigger
//   Scope           right button                 left trigger
//   Reload          R                            X (west)
//   Jump            Space                        A (south)
//   Grenade         G                            right shoulder
//   Switch weapon   wheel, Q (back) / E (next)   Y (north)
//   Pick a slot     1 .. 9 (8 grenades, 9 knife), 0 empty hands
//   Use / pick up   F                            B (east)
//   Medikit         H                            d-pad up
//   Pause / back    Escape                       Start
#include <cstdint>

#include "kit/fps/input_control.h"
#include "kit/kit_hooks.h"
#include "platform/component.h"

namespace rl {

class DesktopControls : public Component, public InputFeeder {
  RL_COMPONENT(DesktopControls)
 public:
  /// The input written (found on this object, then in the scene, when unset).
  Ref<InputControl> input;
  /// Look input per pixel of mouse movement (the stored sensitivity applies on top).
  float mouseLookScale = 1.0f;
  /// Look input per second of full right-stick deflection, in pixels.
  float padLookSpeed = 900.0f;
  bool invertMouseY = false;

  /// True while the mouse is captured for looking.
  bool mouseCaptured() const { return captured_; }

  void Feed(InputControl& in) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Describe(TypeBuilder<DesktopControls>& t);

 private:
  enum Pulse : std::uint32_t {
    kPulseZoom = 1u << 0,
    kPulseReload = 1u << 1,
    kPulseJump = 1u << 2,
    kPulseGrenade = 1u << 3,
    kPulseWheel = 1u << 4,
    kPulseUse = 1u << 5,
  };
  void Attach();
  void ClearPulses(InputControl& in);
  void Button(InputControl& in, ControlButton button, bool down);
  void Fallback(InputControl& in, ControlButton button, bool down);
  void MovementStep(InputControl& in);
  void LookStep(InputControl& in);
  void ButtonStep(InputControl& in);
  void CaptureStep();
  bool Playing() const;

  std::uint32_t pulses_ = 0;
  bool captured_ = false;
  static constexpr int kCaptureSettleFrames = 3;
  int settleFrames_ = 0;  // frames whose mouse motion is dropped after the capture starts
  bool fireDown_ = false;
  bool zoomDown_ = false;
  bool padMoved_ = false;
  // The movement holds as this device last left them, so a touch stick in use is not undone.
  bool forward_ = false, back_ = false, left_ = false, right_ = false, sprint_ = false;
};

}  // namespace rl
