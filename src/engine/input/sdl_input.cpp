/*
 * Turns SDL events into calls that feed an InputState with mouse, touch, keyboard, gamepad and
 * focus changes. InstallSdlInput hooks Poll into the UI system as its event pump; Poll drains
 * SDL's queue and Handle passes on by type what the onEvent hook did not claim. Three things are
 * remembered between events: the tracked fingers and the ids given to them, whether the left mouse
 * button is acting as touch 0, and the open pads with their raw axis values. The front of pads_ is
 * the pad in use, and losing it hands control to the next. Mouse and touch positions rely on the
 * sizes given to SetWindowSize.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/application.h"
#include "platform/log.h"

namespace rl {
namespace {

// Scancodes name physical key positions, so the result does not follow the keyboard layout. The
// range checks turn an offset in SDL's run into the same offset in ours: SDL_SCANCODE_C is A + 2
// and gives KeyCode::A + 2. This needs the letters, Alpha1 to Alpha9 and F1 to F12 to stay
// consecutive in KeyCode. Unmapped keys give None, which HandleKey drops.
KeyCode KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9 then 0.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  // SDL numbers F13 and up in a separate run, so this range must end at F12.
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // the phone's back key
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// An empty result tells callers to skip the button. South, East, West and North stand for places
// on the pad, whatever letter is printed there.
std::optional<GamepadButton> PadButtonFrom(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return std::nullopt;  // Guide and the extra paddles are the system's
  }
}

/// SDL's axis value as -1..1 (sticks) or 0..1 (triggers).
float AxisUnit(int value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

/// Radial dead zone: inside it zero, outside it rescaled so that travel
/// starts at 0 on its edge and reaches 1 at full deflection.
glm::vec2 StickWithDeadZone(glm::vec2 v, float deadZone) {
  // Works on the length of the vector, so the direction is kept. With a dead zone of 0.2, (0.6, 0)
  // has length 0.6 and becomes (0.4 / 0.8, 0) = (0.5, 0).
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  // With a dead zone of zero or more, this also keeps a centred stick from dividing by a zero
  // length below.
  if (m <= deadZone) return {0.0f, 0.0f};
  // The cap matters for corners: (1, 1) has length 1.41 and comes out with length 1, about (0.71,
  // 0.71). The dead zone must stay below 1, or the divisor reaches zero.
  const float scaled = std::min(1.0f, (m - deadZone) / (1.0f - deadZone));
  return v * (scaled / m);
}

// Same rescaling for a single axis: with a dead zone of 0.1, 0.55 becomes 0.45 / 0.9 = 0.5.
float TriggerWithDeadZone(float v, float deadZone) {
  if (v <= deadZone) return 0.0f;
  return std::min(1.0f, (v - deadZone) / (1.0f - deadZone));
}

}  // namespace

SdlInput::SdlInput(InputState& state) : state_(state) {
  // Touches and the mouse are fed separately: no touches made from the mouse
  // (the mouse events SDL makes from touches are skipped by their mouse id).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // Remembered so that the destructor quits the subsystem just when this object started it; SDL
    // counts its inits.
    padSubsystem_ = true;
  } else {
    // Not fatal: mouse, touch and keys work without the gamepad subsystem.
    log::Warnf("gamepads unavailable: ", SDL_GetError());
  }
}

SdlInput::~SdlInput() {
  // The pump holds a bare pointer to this object, so it is unhooked before anything else goes. The
  // UiSystem must therefore outlive this object. ui_ is set by InstallSdlInput alone here.
  if (ui_) ui_->set_eventPump({});
  // Controllers have to be closed while their subsystem is still running.
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (padSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Mouse events come in window units while the state is fed pixels. A window of 800x600 drawn at
// 1600x1200 pixels gives a scale of 2, so the mouse at (100, 50) is fed as (200, 100). A window
// without area falls back to a scale of 1 instead of dividing by zero.
void SdlInput::SetWindowSize(glm::ivec2 window, glm::ivec2 pixels) {
  pixels_ = glm::vec2(std::max(pixels.x, 1), std::max(pixels.y, 1));
  mouseScale_ = window.x > 0 && window.y > 0 ? pixels_ / glm::vec2(window) : glm::vec2(1.0f);
}

void SdlInput::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Handled ahead of the hook, so onEvent cannot swallow a request to quit.
    if (e.type == SDL_QUIT) Application::Quit();
    // A hook that returns true has consumed the event, and the state never sees it.
    if (onEvent && onEvent(e)) continue;
    Handle(e);
  }
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      HandleMouse(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleTouch(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandlePadDevice(e);
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandlePadAxis(e);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePadButton(e);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys and fingers released while another window has focus never
        // reach us: let go of everything now.
        state_.ReleaseAll();
        DropFingers();
        state_.InjectFocus(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        state_.InjectFocus(true);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- mouse

glm::vec2 SdlInput::MousePoint(int x, int y) const {
  return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * mouseScale_;
}

// The left button doubles as touch 0, so code that reads touches also works with a mouse.
void SdlInput::HandleMouse(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // a touch, already fed as one
      const glm::vec2 p = MousePoint(e.motion.x, e.motion.y);
      state_.InjectMouseMove(p);
      // Moving without the left button held is hovering, which has no counterpart in touch.
      if (mouseTouchDown_) state_.InjectTouch(0, TouchAction::Move, p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      // Side buttons have no index here and are dropped before they change anything.
      if (button < 0) return;
      const glm::vec2 p = MousePoint(e.button.x, e.button.y);
      // The position goes first, so that the press or release takes place where the event happened
      // even if no motion event came before it.
      state_.InjectMouseMove(p);
      state_.InjectMouseButton(button, down);
      // Keeps touch 0 in strict pairs of Down and Up. After DropFingers has cleared the flag, the
      // late release of the left button still reaches the mouse state but makes no second touch
      // Up.
      if (button != 0 || down == mouseTouchDown_) return;
      state_.InjectTouch(0, down ? TouchAction::Down : TouchAction::Up, p);
      mouseTouchDown_ = down;
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      glm::vec2 d(e.wheel.preciseX, e.wheel.preciseY);
      // With flipped ("natural") scrolling SDL reports the opposite signs; negating brings them
      // back to the usual sense.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      state_.InjectMouseWheel(d);
      return;
    }
    default:
      return;
  }
}

// ---------------------------------------------------------------- touch

int SdlInput::FingerIdOf(std::int64_t touchId, std::int64_t fingerId) const {
  // A finger id is matched together with its device, since two touch devices may use the same one.
  // -1 means the finger is not tracked.
  for (const Finger& f : fingers_)
    if (f.touch == touchId && f.finger == fingerId) return f.id;
  return -1;
}

void SdlInput::HandleTouch(const SDL_Event& e) {
  const SDL_TouchFingerEvent& t = e.tfinger;
  if (t.touchId == SDL_MOUSE_TOUCHID) return;  // mirrored mouse, fed as touch 0 already
  // SDL gives fingers as fractions of the window: (0.5, 0.25) on 1080x1920 pixels is (540, 480).
  // Clamping keeps a finger that slides past the edge on the surface.
  const glm::vec2 p(std::clamp(t.x, 0.0f, 1.0f) * pixels_.x,
                    std::clamp(t.y, 0.0f, 1.0f) * pixels_.y);
  int id = FingerIdOf(t.touchId, t.fingerId);
  // A new finger gets the lowest free id from kFirstFingerId up. If the first three ids are taken
  // and the second finger lifts, the next finger down gets the second id again. A repeated Down
  // for a tracked finger falls through and is fed as a Move.
  if (e.type == SDL_FINGERDOWN && id < 0) {
    id = kFirstFingerId;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
      ++id;
    fingers_.push_back({t.touchId, t.fingerId, id});
    state_.InjectTouch(id, TouchAction::Down, p);
    return;
  }
  if (id < 0) return;  // a finger that went down before we were listening
  if (e.type == SDL_FINGERUP) {
    state_.InjectTouch(id, TouchAction::Up, p);
    // Forgetting the finger frees its id for the next one.
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
    return;
  }
  state_.InjectTouch(id, TouchAction::Move, p);
}

// Sends no Up itself; on focus loss ReleaseAll runs just before it. Later Move and Up events of
// the forgotten fingers find no id and are ignored.
void SdlInput::DropFingers() {
  fingers_.clear();
  mouseTouchDown_ = false;
}

// ---------------------------------------------------------------- keys

void SdlInput::HandleKey(const SDL_Event& e) {
  // Auto-repeat sends further key-down events for a held key, which are not new presses.
  if (e.key.repeat) return;
  const KeyCode k = KeyFromScancode(e.key.keysym.scancode);
  if (k != KeyCode::None) state_.InjectKey(k, e.type == SDL_KEYDOWN);
}

// ---------------------------------------------------------------- gamepads

void SdlInput::HandlePadDevice(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED)
    OpenPad(e.cdevice.which);  // a device index
  else
    ClosePad(e.cdevice.which);  // an instance id
}

// A new pad goes to the back of pads_, so it does not take control from the one in use.
void SdlInput::OpenPad(int deviceIndex) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_)
    if (p.instance == instance) return;  // already open (SDL reports pads present at start)
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    // Nothing has been added yet, so the connected flag keeps its value.
    log::Warnf("gamepad ", deviceIndex, " could not be opened: ", SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(c);
  log::Infof("gamepad connected: ", name ? name : "unnamed");
  // Stores the instance id, which later events carry. A device index would not do, as it can shift
  // when devices come and go.
  pads_.push_back({c, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))});
  state_.SetGamepadConnected(true);
}

void SdlInput::ClosePad(std::int32_t instance) {
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [&](const Pad& p) { return p.instance == instance; });
  if (it == pads_.end()) return;
  // Has to be read before the erase, which invalidates the iterator.
  const bool wasActive = it == pads_.begin();
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  state_.SetGamepadConnected(!pads_.empty());
  // A pad that was not in use fed no buttons or axes into the state, so there is nothing to undo.
  if (!wasActive) return;
  // The pad in use went away: its buttons come up and its sticks centre, or
  // the next pad takes over as it stands.
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
    state_.InjectGamepadButton(static_cast<GamepadButton>(b), false);
  if (pads_.empty()) {
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
      state_.InjectGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
    return;
  }
  Pad& next = pads_.front();
  // Reads the sticks and triggers directly, because SDL sends axis events on change and a stick
  // held still would send none. The bound of 6 matches the one in HandlePadAxis.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX && a < 6; ++a)
    next.raw[a] = AxisUnit(
        SDL_GameControllerGetAxis(next.controller, static_cast<SDL_GameControllerAxis>(a)));
  FeedAll(next);
  // Every button was released above, so pressing the held ones is enough. A button held on both
  // pads goes up and then down again.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (auto pb = PadButtonFrom(b))
      if (SDL_GameControllerGetButton(next.controller, static_cast<SDL_GameControllerButton>(b)))
        state_.InjectGamepadButton(*pb, true);
}

// Both axes are fed together because the dead zone depends on the stick's length: a change in X
// alone can alter the Y that comes out.
void SdlInput::FeedStick(const Pad& pad, int xAxis, int yAxis) {
  // SDL's stick Y grows downwards; ours grows upwards.
  const glm::vec2 v = StickWithDeadZone({pad.raw[xAxis], -pad.raw[yAxis]}, kStickDeadZone);
  const bool left = xAxis == SDL_CONTROLLER_AXIS_LEFTX;
  state_.InjectGamepadAxis(left ? GamepadAxis::LeftX : GamepadAxis::RightX, v.x);
  state_.InjectGamepadAxis(left ? GamepadAxis::LeftY : GamepadAxis::RightY, v.y);
}

// Used when a pad takes over, to replace all six axis values left by the pad before it.
void SdlInput::FeedAll(const Pad& pad) {
  FeedStick(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
  FeedStick(pad, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
  state_.InjectGamepadAxis(
      GamepadAxis::LeftTrigger,
      TriggerWithDeadZone(pad.raw[SDL_CONTROLLER_AXIS_TRIGGERLEFT], kTriggerDeadZone));
  state_.InjectGamepadAxis(
      GamepadAxis::RightTrigger,
      TriggerWithDeadZone(pad.raw[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], kTriggerDeadZone));
}

void SdlInput::HandlePadAxis(const SDL_Event& e) {
  const int axis = e.caxis.axis;
  if (axis < 0 || axis >= 6) return;
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [&](const Pad& p) { return p.instance == e.caxis.which; });
  if (it == pads_.end()) return;
  // Stored for pads that are not in use as well. SDL's lowest value, -32768, divides to just below
  // -1 and is clamped.
  it->raw[axis] = AxisUnit(e.caxis.value);
  if (it != pads_.begin()) return;  // only the pad in use drives the state
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY:
      FeedStick(*it, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY:
      FeedStick(*it, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      state_.InjectGamepadAxis(GamepadAxis::LeftTrigger,
                               TriggerWithDeadZone(it->raw[axis], kTriggerDeadZone));
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      state_.InjectGamepadAxis(GamepadAxis::RightTrigger,
                               TriggerWithDeadZone(it->raw[axis], kTriggerDeadZone));
      break;
  }
}

void SdlInput::HandlePadButton(const SDL_Event& e) {
  // Buttons of waiting pads are not recorded; ClosePad asks SDL which are held when such a pad
  // takes over.
  if (pads_.empty() || pads_.front().instance != e.cbutton.which) return;
  if (auto b = PadButtonFrom(e.cbutton.button))
    state_.InjectGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
}

std::unique_ptr<SdlInput> InstallSdlInput(ui::UiSystem& ui) {
  auto input = std::make_unique<SdlInput>(ui.input());
  SdlInput* pump = input.get();
  // The pump captures the object's address, which stays the same when the returned pointer is
  // moved. The caller must keep that pointer: destroying it unhooks the pump and input stops.
  ui.set_eventPump([pump] { pump->Poll(); });
  input->ui_ = &ui;
  return input;
}

}  // namespace rl
