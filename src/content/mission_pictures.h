#pragma once
// Pictures of the missions' worlds for the mission cards: each mission's first level built
// from the same content code as the level itself (its environment and variation, terrain,
// cover and props), seen from above and behind the player's start towards the first wave, in
// the variation's light, sky and fog; the first mission's, wider, is the title's and the
// menus' backdrop. Drawn offscreen once when the renderer starts.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render.h"

namespace rl {

struct LevelData;
struct LevelCatalogue;

/// The pictures' size in pixels (the card's picture strip).
inline constexpr glm::ivec2 kMissionPictureSize{488, 160};

/// The picture behind the title and the menus: the first mission's world, wide.
inline constexpr const char* kBackdropPictureName = "backdrop_world";
inline constexpr glm::ivec2 kBackdropPictureSize{640, 360};

/// The sprite name of mission `mission`'s picture ("mission_picture_1", ...).
std::string MissionPictureName(int mission);

/// The scene of a level's picture. Its world is built hidden in the current world and
/// destroyed at once (nothing of it wakes: no collider, no navigation bake); the frame keeps
/// its meshes, and the scene-wide look is put back as it was. Call it in a world made for the
/// pictures, so that the game's objects and its random numbers are not touched.
RenderFrame MissionPictureScene(const LevelData& level, glm::ivec2 size = kMissionPictureSize);

/// Draws and registers a picture for every mission of `levels` (from its first level), and
/// the backdrop from the first mission's; returns how many registered. With `placeholders`, registers plain ones of the same names
/// and size without building any world (the headless game).
int RegisterMissionPictures(Renderer& renderer, const LevelCatalogue& levels,
                            bool placeholders = false);

}  // namespace rl
