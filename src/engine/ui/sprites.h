#pragma once
// Sprites as the interface names them: the renderer whose sprite table the
// names resolve against, the toolkit's own pictures drawn at start-up (icons,
// stick parts, weapon silhouettes) and folders of PNG files.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render.h"

namespace rl::ui {

/// The renderer that images look their sprites up in (null: every image is a
/// solid quad and has no native size).
void SetSpriteSource(Renderer* renderer);
Renderer* SpriteSource();
/// kNoSprite for an empty or unknown name or when there is no source. A
/// built-in picture not yet registered is drawn and registered on first use.
SpriteId FindSpriteId(std::string_view name);
/// (0, 0) when unknown.
glm::ivec2 SpriteSizeOf(std::string_view name);

/// Names of the pictures RegisterBuiltinSprites provides.
const std::vector<std::string>& BuiltinSpriteNames();
/// Draws one built-in picture (white, shaped by its alpha, so a tint colours
/// it); an empty image for an unknown name.
rl::Image DrawBuiltinSprite(std::string_view name);
/// Registers every built-in picture with the renderer under its name at once
/// (images find them on first use without it).
void RegisterBuiltinSprites(Renderer& renderer);
/// Loads every .png in the folder as a sprite named by its file name without
/// the extension; returns how many loaded (a missing folder loads none, quietly).
int LoadSpriteFolder(Renderer& renderer, const std::string& folder);

}  // namespace rl::ui
