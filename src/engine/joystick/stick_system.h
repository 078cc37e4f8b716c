#pragma once
// The engine side of the virtual joystick package (rl::ui::VirtualStick): the
// per-frame step of every stick, run in the input phase once the pointer
// events of the frame have been delivered (EventSystem::onPointersRouted).

namespace rl::ui {

/// Sprite names a stick draws with when it brings its own pictures (both are
/// built-in interface sprites).
inline constexpr const char* kStickBaseSprite = "stick_base";
inline constexpr const char* kStickKnobSprite = "stick_knob";

/// Steps every stick that has awoken, in the order they awoke: move
/// notifications of the held ones, end notifications of the ones let go (also
/// of a stick destroyed while held). The first stick to awake subscribes it to
/// EventSystem::onPointersRouted; tests without a pointer router call it.
void StepVirtualSticks();

}  // namespace rl::ui
