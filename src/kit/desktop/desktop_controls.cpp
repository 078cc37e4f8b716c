#include "kit/desktop/desktop_controls.h"

#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"

namespace rl {

namespace {
/// A trigger counts as pressed beyond this.
constexpr float kTriggerPressed = 0.5f;

bool Key(KeyCode k) { return Input::GetKey(k); }
bool KeyDown(KeyCode k) { return Input::GetKeyDown(k); }
bool PadDown(GamepadButton b) {
  return Input::gamepadConnected() && Input::GetGamepadButtonDown(b);
}
bool PadUp(GamepadButton b) { return Input::gamepadConnected() && Input::GetGamepadButtonUp(b); }
bool Pad(GamepadButton b) { return Input::gamepadConnected() && Input::GetGamepadButton(b); }
float Axis(GamepadAxis a) { return Input::gamepadConnected() ? Input::GetGamepadAxis(a) : 0.0f; }
}  // namespace

void DesktopControls::OnEnable() { Attach(); }

void DesktopControls::Attach() {
  if (!input) input = gameObject()->GetComponent<InputControl>();
  if (!input) input = FindObjectOfType<InputControl>();
  if (InputControl* in = input.get()) in->AddFeeder(this, this);
}

void DesktopControls::OnDisable() {
  if (InputControl* in = input.get()) {
    in->RemoveFeeder(this);
    ClearPulses(*in);
  }
  if (captured_) KitHooks::Get().mouseCapture(false);
  captured_ = false;
}

void DesktopControls::Update() {
  // An input that appeared after this component (a later scene object) is picked up here.
  if (!input) Attach();
  if (InputControl* in = input.get()) in->Refresh();
}

bool DesktopControls::Playing() const {
  const InputControl* in = input.get();
  const FPSPlayer* player = in ? in->fpsPlayer.get() : nullptr;
  return Time::timeScale() > 0.0f && !(player && player->dead);
}

void DesktopControls::Feed(InputControl& in) {
  ClearPulses(in);
  CaptureStep();
  MovementStep(in);
  LookStep(in);
  ButtonStep(in);
}

void DesktopControls::CaptureStep() {
  const bool want = Playing();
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
    if (now)
      flag = true;
    else if (mine)
      flag = false;
    mine = now;
  };
  hold(forward_, in.forwardHold, Key(KeyCode::W) || Key(KeyCode::UpArrow));
  hold(back_, in.backHold, Key(KeyCode::S) || Key(KeyCode::DownArrow));
  hold(left_, in.leftHold, Key(KeyCode::A) || Key(KeyCode::LeftArrow));
  hold(right_, in.rightHold, Key(KeyCode::D) || Key(KeyCode::RightArrow));
  hold(sprint_, in.sprintHold,
       Key(KeyCode::LeftShift) || Key(KeyCode::RightShift) || Pad(GamepadButton::LeftStick) ||
           Pad(GamepadButton::LeftShoulder));
  const glm::vec2 stick{Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)};
  if (stick.x != 0.0f || stick.y != 0.0f) in.moveAnalog = stick;
}

void DesktopControls::LookStep(InputControl& in) {
  if (captured_ && settleFrames_ > 0) {
    --settleFrames_;
  } else if (captured_) {
    const glm::vec2 d = Input::mouseDelta() * mouseLookScale;
    in.lookX += d.x;
    in.lookY += invertMouseY ? d.y : -d.y;  // the mouse's y grows downwards
  }
  const float dt = Time::unscaledDeltaTime();
  in.lookX += Axis(GamepadAxis::RightX) * padLookSpeed * dt;
  in.lookY += Axis(GamepadAxis::RightY) * padLookSpeed * dt;
}

void DesktopControls::ButtonStep(InputControl& in) {
  // Fire and scope are holds: their handlers get the press and the release.
  const bool fire =
      (captured_ && Input::GetMouseButton(0)) || Axis(GamepadAxis::RightTrigger) > kTriggerPressed;
  if (fire != fireDown_) Button(in, ControlButton::Fire, fire);
  fireDown_ = fire;
  const bool zoom =
      (captured_ && Input::GetMouseButton(1)) || Axis(GamepadAxis::LeftTrigger) > kTriggerPressed;
  if (zoom != zoomDown_) Button(in, ControlButton::Zoom, zoom);
  zoomDown_ = zoom;

  struct Binding {
    ControlButton button;
    KeyCode key;
    GamepadButton pad;
  };
  static constexpr Binding kBindings[] = {
      {ControlButton::Reload, KeyCode::R, GamepadButton::West},
      {ControlButton::Jump, KeyCode::Space, GamepadButton::South},
      {ControlButton::Grenade, KeyCode::G, GamepadButton::RightShoulder},
      {ControlButton::SwitchWeapon, KeyCode::E, GamepadButton::North},
      {ControlButton::Use, KeyCode::F, GamepadButton::East},
      {ControlButton::Medikit, KeyCode::H, GamepadButton::DPadUp},
      {ControlButton::Pause, KeyCode::Escape, GamepadButton::Start},
  };
  for (const Binding& b : kBindings) {
    if (KeyDown(b.key) || PadDown(b.pad)) Button(in, b.button, true);
    if (Input::GetKeyUp(b.key) || PadUp(b.pad)) Button(in, b.button, false);
  }

  // The wheel: away from the user is the next weapon, as the switch button; towards the user
  // (and Q) the previous one, which only the kit's own flag can say.
  const float wheel = Input::mouseScrollDelta().y;
  if (wheel > 0.0f) {
    Button(in, ControlButton::SwitchWeapon, true);
    Button(in, ControlButton::SwitchWeapon, false);
  }
  if (wheel < 0.0f || KeyDown(KeyCode::Q)) {
    in.mouseWheel = -0.1f;
    pulses_ |= kPulseWheel;
  }

  static constexpr KeyCode kDigits[] = {
      KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
      KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
  FPSPlayer* player = in.fpsPlayer.get();
  if (PlayerWeapons* weapons = player ? player->playerWeapons.get() : nullptr) {
    for (int d = 0; d < 10; ++d)
      if (KeyDown(kDigits[d])) weapons->SelectWeapon(d);
  }
}

void DesktopControls::Button(InputControl& in, ControlButton button, bool down) {
  if (KitHooks::Get().controlButton.CallOr(false, button, down)) return;
  Fallback(in, button, down);
}

void DesktopControls::Fallback(InputControl& in, ControlButton button, bool down) {
  switch (button) {
    case ControlButton::Fire:
      in.fireHold = in.firePress = down;
      break;
    case ControlButton::Zoom:
      in.zoomHold = in.zoomPress = down;
      if (down) pulses_ |= kPulseZoom;
      break;
    case ControlButton::Reload:
      if (down) {
        in.reloadPress = true;
        pulses_ |= kPulseReload;
      }
      break;
    case ControlButton::Jump:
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
      .Property("mouseCaptured", [](const DesktopControls& d) { return d.mouseCaptured(); });
}

RL_REGISTER(DesktopControls);

}  // namespace rl
