#pragma once
// Mouse, keyboard and gamepad for the kit's player. They stand in for the on-screen controls:
// every button goes to the game's handler of the matching touch button (the control panel)
// when the game takes it, so every rule of the panel applies whichever input is used; without
// a panel the kit writes its own flags with the same one-frame pulses.
//
// Every key and button below can be moved (`bindings`), except the arrows, the wheel and 0-9.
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
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/fps/input_control.h"
#include "kit/kit_hooks.h"
#include "platform/component.h"

namespace rl {

/// The desktop actions a player can put on other keys, mouse buttons and gamepad buttons.
enum class DesktopAction : std::uint8_t {
  Forward,
  Back,
  Left,
  Right,
  Sprint,
  Fire,
  Zoom,
  Reload,
  Jump,
  Grenade,
  NextWeapon,
  PreviousWeapon,
  Use,
  Medikit,
  Pause,
  Count
};
inline constexpr int kDesktopActionCount = static_cast<int>(DesktopAction::Count);

/// A keyboard key or mouse button: a KeyCode's value, or kMouseBind + the mouse button (0 left,
/// 1 right, 2 middle). kNoBind: nothing.
inline constexpr int kNoBind = -1;
inline constexpr int kMouseBind = 1000;
/// A gamepad control: a GamepadButton's value, or one of the two triggers below. kNoBind: none.
inline constexpr int kLeftTriggerBind = 100;
inline constexpr int kRightTriggerBind = 101;

struct DesktopBinding {
  int key = kNoBind;  ///< keyboard key or mouse button
  int pad = kNoBind;  ///< gamepad button or trigger
  bool operator==(const DesktopBinding&) const = default;
};
using DesktopBindings = std::array<DesktopBinding, kDesktopActionCount>;

/// The bindings of a fresh install (the table above).
const DesktopBindings& DefaultDesktopBindings();
/// The action's name as players read it ("Switch weapon"), and a stable word for stored keys.
std::string_view DesktopActionCaption(DesktopAction action);
std::string_view DesktopActionWord(DesktopAction action);
/// "R", "Mouse left", "Space"; "-" for kNoBind.
std::string KeyBindName(int key);
/// "A (south)", "Right trigger"; "-" for kNoBind.
std::string PadBindName(int pad);

class DesktopControls : public Component, public InputFeeder {
  RL_COMPONENT(DesktopControls)
 public:
  /// Frames whose mouse motion is dropped once play captures the mouse: the pointer's jump to
  /// the window's centre is no look.
  static constexpr int kCaptureSettleFrames = 3;
  /// The input written (found on this object, then in the scene, when unset).
  Ref<InputControl> input;
  /// Look input per pixel of mouse movement (the stored sensitivity applies on top).
  float mouseLookScale = 1.0f;
  /// Look input per second of full right-stick deflection, in pixels.
  float padLookSpeed = 900.0f;
  bool invertMouseY = false;
  bool invertPadY = false;
  /// Extra radial dead zone of both sticks, 0..0.9, over the pad's own (travel beyond it is
  /// stretched back to the full range).
  float padDeadZone = 0.0f;
  /// Zoom: false holds the scope only while the button is down; true (the touch button's way)
  /// flips it with each press.
  bool zoomToggle = true;
  /// Sprint: false runs while the button is held; true flips running with each press (walking
  /// forward stops ends it).
  bool sprintToggle = false;
  /// What each action is on; the arrows also move, the wheel and 0-9 also pick weapons.
  DesktopBindings bindings = DefaultDesktopBindings();

  /// Whether the key or mouse button `key` / pad control `pad` is held now (bind values above).
  static bool KeyBindHeld(int key);
  static bool PadBindHeld(int pad);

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
  void ReadBindings();
  void UnzoomStep(InputControl& in);
  bool Playing() const;

  std::uint32_t pulses_ = 0;
  bool captured_ = false;
  int settleFrames_ = 0;  // frames whose mouse motion is dropped after the capture starts
  bool fireDown_ = false;
  bool zoomDown_ = false;
  bool padMoved_ = false;
  bool sprintLatched_ = false;
  int unzoomStage_ = 0;  // 1: check the scope next frame; 2: release the extra press
  bool sprintWasDown_ = false;
  std::array<bool, kDesktopActionCount> held_{};  // each action's controls, this frame
  std::array<bool, kDesktopActionCount> was_{};   // and in the frame before
  // The movement holds as this device last left them, so a touch stick in use is not undone.
  bool forward_ = false, back_ = false, left_ = false, right_ = false, sprint_ = false;
};

}  // namespace rl
