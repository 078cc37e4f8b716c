#pragma once
// The input state behind rl::Input, and its feed. Backends (the SDL event
// pump, the scenario driver, tests) inject raw events at any time; they are
// queued and applied at the start of the next input phase (BeginFrame), with
// at most one press or release per key, button or finger per frame, so a
// press and a release injected together are seen in two frames.
#include <bitset>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input.h"

namespace rl {

/// What happened to a finger.
enum class TouchAction : std::uint8_t { Down, Move, Up };

class InputState {
 public:
  static constexpr int kMouseButtons = 3;

  InputState();
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  /// The state rl::Input reads: the latest made current (an empty one when none).
  static InputState& Current();
  void MakeCurrent();

  // --- feed (queued until the next BeginFrame)
  void InjectTouch(int fingerId, TouchAction action, glm::vec2 position);
  void InjectKey(KeyCode key, bool down);
  void InjectMouseMove(glm::vec2 position);
  void InjectMouseButton(int button, bool down);
  void InjectMouseWheel(glm::vec2 delta);
  void InjectGamepadAxis(GamepadAxis axis, float value);
  void InjectGamepadButton(GamepadButton button, bool down);
  void SetGamepadConnected(bool connected) { gamepadConnected_ = connected; }
  /// Queues a release of everything held (the window lost focus).
  void ReleaseAll();
  /// Queues the window gaining (true) or losing (false) the keyboard focus.
  void InjectFocus(bool focused);
  /// Raw events waiting for the next frame.
  size_t pending() const { return queue_.size(); }

  /// Applies the queued events: this frame's state starts here.
  void BeginFrame();

  // --- this frame's state
  bool key(KeyCode k) const { return keyHeld_[Index(k)]; }
  bool keyDown(KeyCode k) const { return keyDown_[Index(k)]; }
  bool keyUp(KeyCode k) const { return keyUp_[Index(k)]; }
  bool anyKey() const { return keyHeld_.any(); }
  bool anyKeyDown() const { return keyDown_.any(); }
  bool mouseButton(int b) const { return ValidButton(b) && mouseHeld_[b]; }
  bool mouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
  bool mouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }
  glm::vec2 mousePosition() const { return mouse_; }
  /// A mouse position has been fed at least once (headless runs have none).
  bool mouseSeen() const { return mouseSeen_; }
  glm::vec2 mouseDelta() const { return mouse_ - mouseBefore_; }
  glm::vec2 mouseScrollDelta() const { return wheel_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool gamepadConnected() const { return gamepadConnected_; }
  /// The window has the focus (true until a loss is fed).
  bool focused() const { return focused_; }
  /// The focus went away at the start of this frame.
  bool focusLost() const { return focusLost_; }
  float gamepadAxis(GamepadAxis a) const;
  bool gamepadButton(GamepadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
  bool gamepadButtonDown(GamepadButton b) const { return padDown_[static_cast<size_t>(b)]; }
  bool gamepadButtonUp(GamepadButton b) const { return padUp_[static_cast<size_t>(b)]; }

 private:
  enum class Kind : std::uint8_t {
    Touch,
    Key,
    MouseMove,
    MouseButton,
    Wheel,
    PadAxis,
    PadButton,
    Focus
  };
  struct Event {
    Kind kind;
    int id;  // finger, key, button or axis
    bool down;
    TouchAction action;
    glm::vec2 v;
  };
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
  static constexpr size_t kPadAxes = static_cast<size_t>(GamepadAxis::Count);
  static size_t Index(KeyCode k) {
    return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0;
  }
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

  /// Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& e);
  bool ApplyTouch(const Event& e);
  /// A press/release edge for a two-state input; false when it must wait.
  template <size_t N>
  static bool ApplyEdge(size_t i, bool down, std::bitset<N>& held, std::bitset<N>& pressed,
                        std::bitset<N>& released, std::bitset<N>& edged);

  std::vector<Event> queue_;

  std::bitset<kKeys> keyHeld_, keyDown_, keyUp_, keyEdged_;
  std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_, mouseEdged_;
  std::bitset<kPadButtons> padHeld_, padDown_, padUp_, padEdged_;
  float padAxes_[kPadAxes] = {};
  bool gamepadConnected_ = false;
  bool focused_ = true, focusLost_ = false, focusEdged_ = false;
  glm::vec2 mouse_{0.0f}, mouseBefore_{0.0f}, wheel_{0.0f};
  bool mouseSeen_ = false;

  std::vector<Touch> touches_;
  std::vector<int> touchTouched_;  // fingers that had an event applied this frame
  std::vector<int> touchBlocked_;  // fingers whose further events wait for the next frame
};

}  // namespace rl
