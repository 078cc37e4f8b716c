#pragma once
// How the level's on-screen controls look: one builder per control of the touch layout's table,
// shared by the level's HUD (which adds the button, toggle or stick behind each look) and the
// touch-layout editor (which shows the same pictures to be moved about).
#include "core/touch_layout.h"

namespace rl {

class GameObject;
namespace ui {
class Text;
}

/// The control's look, placed where the table authors it: a translucent disc with its caption
/// or picture and a light rim, the stick's rings and knob, the automatic-fire plate, the
/// medikit and pause pictures. Pictures and texts only; nothing in it takes the pointer but
/// its own background.
GameObject* TouchControlLook(GameObject* parent, const touch::Control& c);
/// The medikit count beside the medikit button (the medikit's follower).
ui::Text* MedikitCountLabel(GameObject* parent);

}  // namespace rl
