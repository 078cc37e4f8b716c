#pragma once
// Desktop input from SDL: window events become the engine's input state.
//
// - The mouse is the mouse and also touch 0: the left button puts finger 0
//   down, motion while it is held moves it, so touch-first controls work with
//   a mouse. Mouse events that SDL synthesises from touches are ignored.
// - SDL touch fingers are real multi-touch: each finger gets a small stable id
//   (the lowest free one from kFirstFingerId) for as long as it is down, and
//   its normalised position becomes window pixels.
// - Keys are read by their place on the keyboard (scancodes), so WASD stays
//   under the left hand on any layout. Escape and the AC Back key are the back
//   key. Key repeats are ignored.
// - Game controllers through SDL's game controller API, hot-plugged: the first
//   one connected drives the gamepad state; when it goes, the next one takes
//   over. Sticks get a radial dead zone, triggers a small one.
//
// Positions are window pixels as the renderer draws them: when the drawable
// is larger than the window (high-DPI), mouse coordinates are scaled to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/input_state.h"
#include "engine/ui/ui_system.h"

union SDL_Event;
struct _SDL_GameController;

namespace rl {

class SdlInput {
 public:
  /// Finger ids of SDL touches start here; 0 is the mouse.
  static constexpr int kFirstFingerId = 1;
  /// Stick deflection (0..1) below which a gamepad stick reads zero.
  static constexpr float kStickDeadZone = 0.2f;
  /// Trigger travel (0..1) below which a trigger reads zero.
  static constexpr float kTriggerDeadZone = 0.05f;

  /// Feeds `state`. Opens SDL's game controller subsystem (a warning, and no
  /// gamepads, when it cannot).
  explicit SdlInput(InputState& state);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Called with every polled event before it is translated; returning true
  /// consumes it (the window's own keys, such as F11).
  std::function<bool(const SDL_Event&)> onEvent;

  /// Window size in screen coordinates and the drawable's size in pixels.
  void SetWindowSize(glm::ivec2 window, glm::ivec2 pixels);

  /// Polls SDL's queue and translates every event (quit requests reach
  /// Application::Quit). Run at the start of each input phase.
  void Poll();

  /// Translates one event into the input state (no polling).
  void Handle(const SDL_Event& e);

  /// The touch id SDL's finger holds now, or -1.
  int FingerIdOf(std::int64_t touchId, std::int64_t fingerId) const;
  /// Number of game controllers open.
  int gamepadCount() const { return static_cast<int>(pads_.size()); }

 private:
  struct Finger {
    std::int64_t touch, finger;
    int id;
  };
  struct Pad {
    _SDL_GameController* controller;
    std::int32_t instance;
    float raw[6] = {};  // -1..1 sticks (SDL's sign), 0..1 triggers
  };

  void HandleMouse(const SDL_Event& e);
  void HandleTouch(const SDL_Event& e);
  void HandleKey(const SDL_Event& e);
  void HandlePadDevice(const SDL_Event& e);
  void HandlePadAxis(const SDL_Event& e);
  void HandlePadButton(const SDL_Event& e);
  void OpenPad(int deviceIndex);
  void ClosePad(std::int32_t instance);
  /// Sends the active pad's axes through the dead zones.
  void FeedStick(const Pad& pad, int xAxis, int yAxis);
  void FeedAll(const Pad& pad);
  /// Forgets every held finger and the mouse touch (focus lost).
  void DropFingers();
  glm::vec2 MousePoint(int x, int y) const;

  friend std::unique_ptr<SdlInput> InstallSdlInput(ui::UiSystem&);
  InputState& state_;
  ui::UiSystem* ui_ = nullptr;  // whose event pump this is, once installed
  bool padSubsystem_ = false;
  glm::vec2 mouseScale_{1.0f};
  glm::vec2 pixels_{1280.0f, 720.0f};
  bool mouseTouchDown_ = false;
  std::vector<Finger> fingers_;
  std::vector<Pad> pads_;  // pads_.front() drives the state
};

/// Makes SDL input the interface's event pump: every input phase polls SDL
/// first, then the interface applies the input and routes the pointers. It
/// stops pumping when destroyed, so destroy it before the interface.
std::unique_ptr<SdlInput> InstallSdlInput(ui::UiSystem& ui);

}  // namespace rl
