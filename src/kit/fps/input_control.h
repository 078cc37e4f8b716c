#pragma once
// The kit's input state: every flag the control panel, the sticks and the desktop controls
// write, and the look input. The kit's player and weapons read it; they never read devices.
#include <vector>

#include <glm/vec2.hpp>

#include "kit/kit_hooks.h"
#include "platform/component.h"

namespace rl {

class InputControl;
class FPSPlayer;

/// Something that adds its own input to the flags once a frame (the desktop controls).
class InputFeeder {
 public:
  virtual ~InputFeeder() = default;
  /// Called once a frame, after the look step, before any kit component reads the flags.
  virtual void Feed(InputControl& input) = 0;
};

/// The flags of one player's input. Buttons are written by their owners (the control panel's
/// handlers, the sticks, the desktop controls); the kit reads them every frame through
/// Refresh, which first runs the look step and the feeders, once per frame.
class InputControl : public Component {
  RL_COMPONENT(InputControl)
 public:
  // --- buttons (the control panel's handlers)
  bool fireHold = false;
  bool firePress = false;
  bool reloadPress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool useHold = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  /// Weapon switch: above 0 the next owned weapon, below 0 the previous one (the panel's
  /// switch button writes 0.1).
  float mouseWheel = 0.0f;

  // --- movement holds (the movement stick, the desktop keys)
  bool forwardHold = false;
  bool backHold = false;
  bool leftHold = false;
  bool rightHold = false;
  bool sprintHold = false;

  /// While set, the kit slows the game down (bullet time).
  bool bulletTimePress = false;

  /// Look input of this frame, in pixels of drag: x to the right, y upwards.
  float lookX = 0.0f;
  float lookY = 0.0f;
  /// Analog movement of this frame (a gamepad stick), -1..1 each, x right and y forwards; when
  /// it is not zero it replaces the movement holds.
  glm::vec2 moveAnalog{0.0f};

  /// The look touch area the kit asks for when it starts: from 0.35 of the screen width
  /// (1/25 + 1/15 + 1/7 + 1/10 of it) to the right, screen-wide and screen-high.
  static ScreenRect LookArea(int screenWidth, int screenHeight);

  /// Brings this frame's look input and fed flags up to date; the first call in a frame
  /// does the work and later ones return at once. Every kit reader calls it first.
  void Refresh();
  /// The movement of this frame, -1..1 each (x right, y forwards): the analog stick when it is
  /// deflected, otherwise the holds.
  glm::vec2 MoveAxes() const;

  /// Adds a feeder; it leaves by itself when its owner is destroyed.
  void AddFeeder(InputFeeder* feeder, const Object* owner);
  void RemoveFeeder(const InputFeeder* feeder);

  /// The player this input belongs to (found when the input starts).
  Ref<FPSPlayer> fpsPlayer;

  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<InputControl>& t);

 private:
  struct FeederEntry {
    InputFeeder* feeder;
    std::shared_ptr<LifeToken> owner;
  };
  std::vector<FeederEntry> feeders_;
  std::int64_t refreshedFrame_ = -1;
};

}  // namespace rl
