/*
 * Gathers one frame's input into plain fields that the player code reads. Refresh clears the look
 * and analog values, takes the touch drag from the game's hook, then lets each registered feeder
 * write on top. It may be called from several places, and the first call in a frame does the work.
 * MoveAxes turns the result into a direction.
 */
#include "kit/fps/input_control.h"

#include <algorithm>

#include "kit/fps/fps_player.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

// The left edge is the sum of four fractions, about 0.35 of the width: on a screen 1920 wide it
// lies near 671.
ScreenRect InputControl::LookArea(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  return ScreenRect{w * (1.0f / 25 + 1.0f / 15 + 1.0f / 7 + 1.0f / 10), 0.0f, w, h};
}

// Looks for the player among the parents first, then anywhere. The look area is worked out once,
// from the screen size at this moment.
void InputControl::Start() {
  if (!fpsPlayer) fpsPlayer = gameObject()->GetComponentInParent<FPSPlayer>();
  if (!fpsPlayer) fpsPlayer = FindFirst<FPSPlayer>();
  KitHooks& hooks = KitHooks::Get();
  const glm::ivec2 screen = Camera::screenSize();
  hooks.createLookArea(LookArea(screen.x, screen.y));
  hooks.inputStarted(*this);
}

void InputControl::Update() { Refresh(); }

void InputControl::Refresh() {
  const std::int64_t frame = Time::frameCount();
  // Without this guard a second call would clear the look values and run the feeders again in the
  // same frame.
  if (refreshedFrame_ == frame) return;
  refreshedFrame_ = frame;

  // The look step: the touch area's drag, its y turned upwards. No drag (the touch look is off
  // while another figure has the touch controls) leaves the view still.
  lookX = lookY = 0.0f;
  // Analog movement lasts one frame, so a feeder has to write it each time; the hold and press
  // flags are not cleared here and stay until something changes them.
  moveAnalog = {0.0f, 0.0f};
  if (auto drag = KitHooks::Get().lookDrag.CallOr(std::nullopt)) {
    lookX = drag->x;
    lookY = -drag->y;
  }

  // Feeders are raw pointers, so entries whose owner is gone must be dropped before any is called.
  // The owner is checked again in the loop, since one feeder may destroy the owner of a later one.
  std::erase_if(feeders_, [](const FeederEntry& e) { return !e.owner || !e.owner->target; });
  // A feeder may remove itself while fed: walk a copy.
  auto feeders = feeders_;
  for (const FeederEntry& e : feeders)
    if (e.owner->target) e.feeder->Feed(*this);
}

// Analog input replaces the keys rather than adding to them, and opposite keys cancel out. Two
// keys give a diagonal longer than 1, which the player's MoveStep caps.
glm::vec2 InputControl::MoveAxes() const {
  if (moveAnalog.x != 0.0f || moveAnalog.y != 0.0f) return glm::clamp(moveAnalog, -1.0f, 1.0f);
  glm::vec2 axes{0.0f};
  if (forwardHold) axes.y += 1.0f;
  if (backHold) axes.y -= 1.0f;
  if (rightHold) axes.x += 1.0f;
  if (leftHold) axes.x -= 1.0f;
  return axes;
}

// Removing first keeps one entry per feeder, so adding it again changes its owner and moves it to
// the end, where it writes last. With a null owner the call only removes.
void InputControl::AddFeeder(InputFeeder* feeder, const Object* owner) {
  RemoveFeeder(feeder);
  if (feeder && owner) feeders_.push_back({feeder, owner->lifeToken()});
}

void InputControl::RemoveFeeder(const InputFeeder* feeder) {
  std::erase_if(feeders_, [feeder](const FeederEntry& e) { return e.feeder == feeder; });
}

void InputControl::Describe(TypeBuilder<InputControl>& t) {
  t.Field("fireHold", &InputControl::fireHold)
      .Field("firePress", &InputControl::firePress)
      .Field("reloadPress", &InputControl::reloadPress)
      .Field("jumpHold", &InputControl::jumpHold)
      .Field("jumpPress", &InputControl::jumpPress)
      .Field("zoomHold", &InputControl::zoomHold)
      .Field("zoomPress", &InputControl::zoomPress)
      .Field("useHold", &InputControl::useHold)
      .Field("toggleCameraHold", &InputControl::toggleCameraHold)
      .Field("toggleCameraDown", &InputControl::toggleCameraDown)
      .Field("grenadeHold", &InputControl::grenadeHold)
      .Field("mouseWheel", &InputControl::mouseWheel)
      .Field("forwardHold", &InputControl::forwardHold)
      .Field("backHold", &InputControl::backHold)
      .Field("leftHold", &InputControl::leftHold)
      .Field("rightHold", &InputControl::rightHold)
      .Field("sprintHold", &InputControl::sprintHold)
      .Field("bulletTimePress", &InputControl::bulletTimePress)
      .Field("lookX", &InputControl::lookX)
      .Field("lookY", &InputControl::lookY);
}

RL_REGISTER(InputControl);

}  // namespace rl
