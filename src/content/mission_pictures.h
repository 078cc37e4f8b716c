#pragma once
// Pictures of the missions' worlds for the mission cards: each mission's first level built
// from the same content code as the level itself (its environment and variation, terrain,
// cover and props), seen from above and behind the player's start towards the first wave, in
// the variation's light, sky and fog. Drawn offscreen once when the renderer starts.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render.h"

namespace rl {

struct LevelData;
struct LevelCatalogue;

/// The pictures' size in pixels (the card's picture strip).
inline constexpr glm::ivec2 kMissionPictureSize{488, 160};

/// The sprite name of mission `mission`'s picture ("mission_picture_1", ...).
std::string MissionPictureName(int mission);

/// The scene of a level's picture. Its world is built in a world of its own (made current
/// meanwhile, destroyed after), so the running game and the scene-wide look are untouched;
/// the frame keeps the world's meshes alive.
RenderFrame MissionPictureScene(const LevelData& level, glm::ivec2 size = kMissionPictureSize);

/// Draws and registers a picture for every mission of `levels` (from its first level);
/// returns how many registered. With `placeholders`, registers plain ones of the same names
/// and size without building any world (the headless game).
int RegisterMissionPictures(Renderer& renderer, const LevelCatalogue& levels,
                            bool placeholders = false);

}  // namespace rl
