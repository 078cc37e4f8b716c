#pragma once
// The level's interface: the control panel, the movement stick, the crosshairs and the pause,
// level-complete and level-failed panels, bound to the level's components.
#include "kit/fps/player_rig.h"

namespace rl {

class GameObject;
class Scene_Controller;
class Subtitles;
class UIController;

struct HudParts {
  GameObject* hud = nullptr;
  GameObject* joystick = nullptr;
  Subtitles* subtitles = nullptr;  ///< the subtitle line, last on the HUD
};

/// Builds both canvases and wires them to the level controller, the flow controller (on
/// `game`) and the player.
HudParts BuildLevelHud(GameObject* game, Scene_Controller* level, UIController* flow,
                       const PlayerRig& rig);

}  // namespace rl
