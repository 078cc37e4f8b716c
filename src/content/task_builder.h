#pragma once
// The scripted extras of the played level: the task canvas (prompts, loaders, the bomb-planting
// panel) and the bomb-planting figure in every level; and, as the level's data asks, the
// hostage, the barred door with its bomb spot, the helicopter intro with its briefing, the
// level-start cover and the enemy corner that plays the failure cut-scene.
#include <vector>

#include <glm/vec2.hpp>

#include "content/hud_builder.h"
#include "kit/fps/player_rig.h"

namespace rl {

class GameObject;
class Scene_Controller;
class UIController;
struct LevelData;

struct TaskSceneParts {
  GameObject* game = nullptr;  ///< the level's manager object (scene and flow controllers)
  Scene_Controller* level = nullptr;
  UIController* flow = nullptr;
  const PlayerRig* rig = nullptr;
  HudParts hud;
  GameObject* world = nullptr;  ///< the played level's world root, shown when it starts
};

/// Ground points the level's extras stand on, kept free of world props.
std::vector<glm::vec2> TaskPlacements(const LevelData& level);

/// Builds the extras of `level` into the scene being built.
void BuildLevelTasks(const LevelData& level, const TaskSceneParts& parts);

}  // namespace rl
