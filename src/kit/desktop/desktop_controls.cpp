/*
 * Turns mouse, keyboard and gamepad state into the holds, presses and look values of an
 * InputControl. Attach registers this component as a feeder of that input, and Feed does the work
 * for a frame. Its steps depend on their order: last frame's pulses are cleared, the mouse capture
 * is settled, and only then are the bindings read, which movement and buttons use. Button offers
 * each press and release to the game's hook first; if that declines, Fallback writes the flags
 * itself and notes the short-lived ones in pulses_ for the next Feed to clear.
 */
#include "kit/desktop/desktop_controls.h"

#include <cmath>

#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"

namespace rl {

namespace {
/// A trigger counts as pressed beyond this.
constexpr float kTriggerPressed = 0.5f;

bool Key(KeyCode k) { return Input::GetKey(k); }
bool KeyDown(KeyCode k) { return Input::GetKeyDown(k); }
// Without a gamepad, buttons read as up and axes as zero, so callers need no check of their own.
bool Pad(GamepadButton b) { return Input::gamepadConnected() && Input::GetGamepadButton(b); }
float Axis(GamepadAxis a) { return Input::gamepadConnected() ? Input::GetGamepadAxis(a) : 0.0f; }

glm::vec2 DeadZone(glm::vec2 v, float zone) {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  // Leaves the stick untouched, and also keeps a centred stick from reaching the division by m
  // below.
  if (zone <= 0.0f) return v;
  if (m <= zone) return {0.0f, 0.0f};
  // Stretches the travel beyond the zone and keeps the direction: with a zone of 0.2, a length of
  // 0.6 becomes 0.4 / 0.8 = 0.5. The cap holds corners to length 1. The zone has to stay below 1.
  const float scaled = std::min(1.0f, (m - zone) / (1.0f - zone));
  return v * (scaled / m);
}

using A = DesktopAction;
constexpr int K(KeyCode k) { return static_cast<int>(k); }
constexpr int P(GamepadButton b) { return static_cast<int>(b); }

struct ActionName {
  std::string_view caption, word;
};
// Indexed by the action's value, so the rows must keep the order of DesktopAction. A missing row
// would still compile and leave the last action without a name.
constexpr ActionName kActionNames[kDesktopActionCount] = {
    {"Move forward", "forward"},
    {"Move back", "back"},
    {"Move left", "left"},
    {"Move right", "right"},
    {"Sprint", "sprint"},
    {"Fire", "fire"},
    {"Zoom", "zoom"},
    {"Reload", "reload"},
    {"Jump", "jump"},
    {"Grenade", "grenade"},
    {"Next weapon", "next"},
    {"Previous weapon", "previous"},
    {"Use / pick up", "use"},
    {"Medikit", "medikit"},
    {"Pause", "pause"},
};

constexpr std::string_view kPadNames[] = {
    "A (south)",      "B (east)",   "X (west)",   "Y (north)",        "Left shoulder",
    "Right shoulder", "Back",       "Start",      "Left stick press", "Right stick press",
    "D-pad up",       "D-pad down", "D-pad left", "D-pad right"};
// Checks the number of names only; their order has to be kept in step with GamepadButton by hand.
static_assert(std::size(kPadNames) == static_cast<size_t>(GamepadButton::Count));
}  // namespace

const DesktopBindings& DefaultDesktopBindings() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const DesktopBindings kDefaults = [] {
    DesktopBindings b{};
    auto set = [&b](A a, int key, int pad) { b[static_cast<int>(a)] = {key, pad}; };
    set(A::Forward, K(KeyCode::W), kNoBind);
    set(A::Back, K(KeyCode::S), kNoBind);
    set(A::Left, K(KeyCode::A), kNoBind);
    set(A::Right, K(KeyCode::D), kNoBind);
    set(A::Sprint, K(KeyCode::LeftShift), P(GamepadButton::LeftShoulder));
    set(A::Fire, kMouseBind + 0, kRightTriggerBind);
    set(A::Zoom, kMouseBind + 1, kLeftTriggerBind);
    set(A::Reload, K(KeyCode::R), P(GamepadButton::West));
    set(A::Jump, K(KeyCode::Space), P(GamepadButton::South));
    set(A::Grenade, K(KeyCode::G), P(GamepadButton::RightShoulder));
    set(A::NextWeapon, K(KeyCode::E), P(GamepadButton::North));
    set(A::PreviousWeapon, K(KeyCode::Q), kNoBind);
    set(A::Use, K(KeyCode::F), P(GamepadButton::East));
    set(A::Medikit, K(KeyCode::H), P(GamepadButton::DPadUp));
    set(A::Pause, K(KeyCode::Escape), P(GamepadButton::Start));
    return b;
  }();
  return kDefaults;
}

std::string_view DesktopActionCaption(DesktopAction a) {
  // Count itself has no row and gets an empty text.
  return a < A::Count ? kActionNames[static_cast<int>(a)].caption : "";
}
std::string_view DesktopActionWord(DesktopAction a) {
  return a < A::Count ? kActionNames[static_cast<int>(a)].word : "";
}

std::string KeyBindName(int key) {
  static constexpr std::string_view kMouse[] = {"Mouse left", "Mouse right", "Mouse middle"};
  if (key >= kMouseBind && key < kMouseBind + 3) return std::string(kMouse[key - kMouseBind]);
  if (key > 0 && key < K(KeyCode::Count)) {
    std::string name(KeyName(static_cast<KeyCode>(key)));
    // Digit keys lose their prefix: Alpha3 is shown as 3.
    if (name.starts_with("Alpha")) name = name.substr(5);
    return name;
  }
  return "-";
}

std::string PadBindName(int pad) {
  if (pad == kLeftTriggerBind) return "Left trigger";
  if (pad == kRightTriggerBind) return "Right trigger";
  // Zero is a real button here, unlike in the key range above. The buttons end well below the
  // trigger codes 100 and 101, so the two cannot be confused.
  if (pad >= 0 && pad < P(GamepadButton::Count)) return std::string(kPadNames[pad]);
  return "-";
}

// A bind of 1001 asks for mouse button 1. kNoBind is negative, fits neither range and reads as not
// held.
bool DesktopControls::KeyBindHeld(int key) {
  if (key >= kMouseBind && key < kMouseBind + 3) return Input::GetMouseButton(key - kMouseBind);
  if (key > 0 && key < K(KeyCode::Count)) return Key(static_cast<KeyCode>(key));
  return false;
}

bool DesktopControls::PadBindHeld(int pad) {
  if (pad == kLeftTriggerBind) return Axis(GamepadAxis::LeftTrigger) > kTriggerPressed;
  if (pad == kRightTriggerBind) return Axis(GamepadAxis::RightTrigger) > kTriggerPressed;
  if (pad >= 0 && pad < P(GamepadButton::Count)) return Pad(static_cast<GamepadButton>(pad));
  return false;
}

void DesktopControls::OnEnable() { Attach(); }

// An input assigned beforehand wins, then one on this object, then the first in the scene. If
// there is none, input stays empty and Update tries again.
void DesktopControls::Attach() {
  if (!input) input = gameObject()->GetComponent<InputControl>();
  if (!input) input = FindFirst<InputControl>();
  if (InputControl* in = input.get()) in->AddFeeder(this, this);
}

void DesktopControls::OnDisable() {
  if (InputControl* in = input.get()) {
    in->RemoveFeeder(this);
    // No later Feed will come to end these pulses, so they are cleared here; otherwise a jump or
    // reload flag could stay set.
    ClearPulses(*in);
  }
  // The mouse is let go only if this component holds it.
  if (captured_) KitHooks::Get().mouseCapture(false);
  captured_ = false;
}

void DesktopControls::Update() {
  // An input that appeared after this component (a later scene object) is picked up here.
  if (!input) Attach();
  if (InputControl* in = input.get()) in->Refresh();
}

// Play is on while time runs and the player is not known to be dead. With no input or player at
// hand it still counts as on, so the mouse is captured.
bool DesktopControls::Playing() const {
  const InputControl* in = input.get();
  const FPSPlayer* player = in ? in->fpsPlayer.get() : nullptr;
  return Time::timeScale() > 0.0f && !(player && player->dead);
}

void DesktopControls::Feed(InputControl& in) {
  ClearPulses(in);
  UnzoomStep(in);
  CaptureStep();
  ReadBindings();
  MovementStep(in);
  LookStep(in);
  ButtonStep(in);
}

void DesktopControls::UnzoomStep(InputControl& in) {
  // A held scope let go: one more press of the zoom button in the next frame, released in the
  // frame after, flips the scope back if it is still up.
  if (unzoomStage_ == 2) {
    unzoomStage_ = 0;
    Button(in, ControlButton::Zoom, false);
    return;
  }
  // A release in frame N sets stage 1, frame N+1 sends the extra press here, and frame N+2 takes
  // the branch above and releases it.
  if (unzoomStage_ != 1) return;
  unzoomStage_ = 0;
  FPSPlayer* player = in.fpsPlayer.get();
  PlayerWeapons* weapons = player ? player->playerWeapons.get() : nullptr;
  WeaponBehavior* w = weapons ? weapons->CurrentWeapon() : nullptr;
  // A scope that is already down must be left alone, since another press would raise it.
  if (!w || !w->zoomed()) return;
  Button(in, ControlButton::Zoom, true);
  unzoomStage_ = 2;
}

void DesktopControls::CaptureStep() {
  const bool want = Playing();
  // The hook is called on changes only, not every frame.
  if (want == captured_) return;
  captured_ = want;
  KitHooks::Get().mouseCapture(want);
  // Taking the mouse warps the pointer, and the pointer's way to the button that started play
  // arrives as motion too: neither is the player looking, so the first frames are not read.
  if (want) settleFrames_ = kCaptureSettleFrames;
}

void DesktopControls::MovementStep(InputControl& in) {
  // A hold this device set is cleared when its key comes up; holds it never set are left to
  // their owner (the movement stick).
  auto hold = [](bool& mine, bool& flag, bool now) {
    // mine remembers whether this device set the flag last frame. Key down sets the flag, key up
    // clears it once, and after that the flag is not touched until the next press.
    if (now)
      flag = true;
    else if (mine)
      flag = false;
    mine = now;
  };
  auto down = [this](A a) { return held_[static_cast<int>(a)]; };
  hold(forward_, in.forwardHold, down(A::Forward) || Key(KeyCode::UpArrow));
  hold(back_, in.backHold, down(A::Back) || Key(KeyCode::DownArrow));
  hold(left_, in.leftHold, down(A::Left) || Key(KeyCode::LeftArrow));
  hold(right_, in.rightHold, down(A::Right) || Key(KeyCode::RightArrow));
  // The stick press is a fixed second control for sprint, outside the bindings.
  const bool sprintDown = down(A::Sprint) || Pad(GamepadButton::LeftStick);
  bool sprint = sprintDown;
  if (sprintToggle) {
    // Flips on the press edge only, so a held key does not toggle every frame. Pressed while not
    // moving forward, the latch is cleared again by the check below.
    if (sprintDown && !sprintWasDown_) sprintLatched_ = !sprintLatched_;
    // Running ends with the forward walk it belongs to.
    if (!forward_ && !(in.moveAnalog.y > 0.0f)) sprintLatched_ = false;
    sprint = sprintLatched_;
  }
  sprintWasDown_ = sprintDown;
  hold(sprint_, in.sprintHold, sprint);
  const glm::vec2 stick =
      DeadZone({Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)}, padDeadZone);
  // A centred stick writes nothing, so a moveAnalog set by another control survives.
  if (stick.x != 0.0f || stick.y != 0.0f) in.moveAnalog = stick;
}

void DesktopControls::LookStep(InputControl& in) {
  // CaptureStep has run earlier in this Feed, so the frame of the capture is the first of the
  // three dropped ones and the fourth is read.
  if (captured_ && settleFrames_ > 0) {
    --settleFrames_;
  } else if (captured_) {
    // The mouse delta is already the distance moved this frame, so unlike the stick it is not
    // scaled by time.
    const glm::vec2 d = Input::mouseDelta() * mouseLookScale;
    in.lookX += d.x;
    in.lookY += invertMouseY ? d.y : -d.y;  // the mouse's y grows downwards
  }
  const float dt = Time::realFrameTime();
  const glm::vec2 stick =
      DeadZone({Axis(GamepadAxis::RightX), Axis(GamepadAxis::RightY)}, padDeadZone);
  // The stick is a rate: at full deflection, 900 over a 0.01 s frame adds 9 pixels. The values are
  // added, so mouse and stick can steer together.
  in.lookX += stick.x * padLookSpeed * dt;
  in.lookY += (invertPadY ? -stick.y : stick.y) * padLookSpeed * dt;
}

void DesktopControls::ReadBindings() {
  // Mouse buttons count only while the mouse is captured (a click on a menu is not a shot).
  was_ = held_;
  for (int a = 0; a < kDesktopActionCount; ++a) {
    const int key = bindings[a].key;
    const bool mouse = key >= kMouseBind;
    // When the capture ends with a mouse button down, the button reads as up here, and ButtonStep
    // sends the release its handler is waiting for. Key and pad are joined before edges are taken,
    // so pressing the second while the first is held is no new press.
    held_[a] = ((!mouse || captured_) && KeyBindHeld(key)) || PadBindHeld(bindings[a].pad);
  }
}

void DesktopControls::ButtonStep(InputControl& in) {
  const auto& now = held_;
  // Edges come from comparing held_ with was_, so ReadBindings must have run exactly once since
  // the last ButtonStep: skipped, an edge would repeat; run twice, it would be lost.
  auto pressed = [&](A a) { return now[static_cast<int>(a)] && !was_[static_cast<int>(a)]; };
  auto released = [&](A a) { return !now[static_cast<int>(a)] && was_[static_cast<int>(a)]; };

  // Fire is a hold: its handler gets the press and the release.
  if (pressed(A::Fire)) Button(in, ControlButton::Fire, true);
  if (released(A::Fire)) Button(in, ControlButton::Fire, false);
  fireDown_ = now[static_cast<int>(A::Fire)];
  // The scope flips with each press of its button; held, the release flips it back.
  if (pressed(A::Zoom)) Button(in, ControlButton::Zoom, true);
  if (released(A::Zoom)) {
    Button(in, ControlButton::Zoom, false);
    // The ordinary release goes out first; the check whether the scope is still up waits for the
    // next Feed.
    if (!zoomToggle) unzoomStage_ = 1;
  }
  zoomDown_ = now[static_cast<int>(A::Zoom)];

  struct Press {
    A action;
    ControlButton button;
  };
  // PreviousWeapon is absent because it is handled with the wheel below rather than through a
  // ControlButton.
  static constexpr Press kPresses[] = {
      {A::Reload, ControlButton::Reload},   {A::Jump, ControlButton::Jump},
      {A::Grenade, ControlButton::Grenade}, {A::NextWeapon, ControlButton::SwitchWeapon},
      {A::Use, ControlButton::Use},         {A::Medikit, ControlButton::Medikit},
      {A::Pause, ControlButton::Pause},
  };
  for (const Press& p : kPresses) {
    if (pressed(p.action)) Button(in, p.button, true);
    if (released(p.action)) Button(in, p.button, false);
  }

  // The wheel: away from the user is the next weapon, as the switch button; towards the user
  // (and the previous-weapon key) the previous one, which only the kit's own flag can say.
  const float wheel = Input::mouseScrollDelta().y;
  if (wheel > 0.0f) {
    // A wheel step has no duration, so its press and release go out together.
    Button(in, ControlButton::SwitchWeapon, true);
    Button(in, ControlButton::SwitchWeapon, false);
  }
  if (wheel < 0.0f || pressed(A::PreviousWeapon)) {
    // Same size as the step Fallback writes for the next weapon, with the sign turned; the pulse
    // returns it to zero in the next Feed.
    in.mouseWheel = -0.1f;
    pulses_ |= kPulseWheel;
  }

  static constexpr KeyCode kDigits[] = {
      KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
      KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
  FPSPlayer* player = in.fpsPlayer.get();
  if (PlayerWeapons* weapons = player ? player->playerWeapons.get() : nullptr) {
    // The place in the table is the slot passed on, so key 0 selects slot 0. These calls go
    // straight to the weapons without asking the hook.
    for (int d = 0; d < 10; ++d)
      if (KeyDown(kDigits[d])) weapons->SelectWeapon(d);
  }
}

void DesktopControls::Button(InputControl& in, ControlButton button, bool down) {
  // True means the game has handled it, and then neither the flags nor the pulses are touched.
  if (KitHooks::Get().controlButton.CallOr(false, button, down)) return;
  Fallback(in, button, down);
}

void DesktopControls::Fallback(InputControl& in, ControlButton button, bool down) {
  switch (button) {
    case ControlButton::Fire:
      // Fire follows the button in both directions and needs no pulse: the flags stay up until the
      // release arrives.
      in.fireHold = in.firePress = down;
      break;
    case ControlButton::Zoom:
      in.zoomHold = in.zoomPress = down;
      // The pulse drops both flags in the next Feed even if the button is still down, so one press
      // flips the scope once.
      if (down) pulses_ |= kPulseZoom;
      break;
    case ControlButton::Reload:
      if (down) {
        in.reloadPress = true;
        pulses_ |= kPulseReload;
      }
      break;
    case ControlButton::Jump:
      // The release is ignored, since the pulse ends the jump after one frame; reload, grenade,
      // weapon switch and use work the same way.
      if (down) {
        in.jumpHold = in.jumpPress = true;
        pulses_ |= kPulseJump;
      }
      break;
    case ControlButton::Grenade:
      if (down) {
        in.grenadeHold = true;
        pulses_ |= kPulseGrenade;
      }
      break;
    case ControlButton::SwitchWeapon:
      if (down) {
        in.mouseWheel = 0.1f;
        pulses_ |= kPulseWheel;
      }
      break;
    case ControlButton::Use:
      if (down) {
        in.useHold = true;
        pulses_ |= kPulseUse;
      }
      break;
    case ControlButton::CameraToggle:
      in.toggleCameraDown = down;
      break;
    case ControlButton::Medikit:
    case ControlButton::Pause:
      break;  // the game's own actions: nothing of the kit's stands for them
  }
}

// Clears only what a recorded pulse raised, so flags held by other controls are left alone. With
// no bits set it changes nothing, which makes it harmless to call at any time.
void DesktopControls::ClearPulses(InputControl& in) {
  if (pulses_ & kPulseZoom) in.zoomHold = in.zoomPress = false;
  if (pulses_ & kPulseReload) in.reloadPress = false;
  if (pulses_ & kPulseJump) in.jumpHold = in.jumpPress = false;
  if (pulses_ & kPulseGrenade) in.grenadeHold = false;
  if (pulses_ & kPulseWheel) in.mouseWheel = 0.0f;
  if (pulses_ & kPulseUse) in.useHold = false;
  pulses_ = 0;
}

void DesktopControls::Describe(TypeBuilder<DesktopControls>& t) {
  t.Field("mouseLookScale", &DesktopControls::mouseLookScale)
      .Field("padLookSpeed", &DesktopControls::padLookSpeed)
      .Field("invertMouseY", &DesktopControls::invertMouseY)
      .Field("invertPadY", &DesktopControls::invertPadY)
      .Field("padDeadZone", &DesktopControls::padDeadZone)
      .Field("zoomToggle", &DesktopControls::zoomToggle)
      .Field("sprintToggle", &DesktopControls::sprintToggle)
      .Property("mouseCaptured", [](const DesktopControls& d) { return d.mouseCaptured(); });
}

RL_REGISTER(DesktopControls);

}  // namespace rl
