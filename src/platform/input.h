#pragma once
// Player input as the game reads it: touches, keys, mouse and gamepad, as they
// stand in the current frame. Positions are window pixels with the origin at
// the top-left corner and Y pointing down (the same as interface rectangles).
//
// Frame semantics: the state changes only at the start of a frame (input
// phase). A "Down" or "Up" flag is true in exactly one frame; a press and a
// release that arrive within one frame are seen in two consecutive frames, so
// nothing is lost between two reads.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace rl {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in this frame.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  ///< movement since the previous frame
  glm::vec2 startPosition{0.0f};  ///< where the finger went down
  TouchPhase phase = TouchPhase::Began;
};

/// Keyboard keys. Escape is also the phone's back key.
// clang-format off
enum class KeyCode : std::uint16_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Return, Space, Tab, Backspace, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// Gamepad axes: sticks -1..1 (Y up is positive), triggers 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Gamepad buttons by position (South is A on most pads).
enum class GamepadButton : std::uint8_t {
  South, East, West, North, LeftShoulder, RightShoulder, Back, Start,
  LeftStick, RightStick, DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
// clang-format on

class Input {
 public:
  /// True while the key is held.
  static bool GetKey(KeyCode key);
  /// True in the one frame the key went down.
  static bool GetKeyDown(KeyCode key);
  /// True in the one frame the key came up.
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  /// Mouse buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  /// Mouse movement since the previous frame, in pixels.
  static glm::vec2 mouseDelta();
  /// Wheel movement in this frame (y positive away from the user).
  static glm::vec2 mouseScrollDelta();

  static int touchCount();
  /// The i-th touch of this frame, in the order the fingers went down.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool gamepadConnected();

  /// The game's window has the keyboard focus (always true without a window).
  static bool hasFocus();
  /// True in the one frame the window lost the focus.
  static bool focusLost();
  static float GetGamepadAxis(GamepadAxis axis);
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
};

/// The key's name as the scenario driver spells it ("Escape", "W", "F11", "Alpha1").
std::string_view KeyName(KeyCode key);
/// The key with that name (case-insensitive), or nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace rl
