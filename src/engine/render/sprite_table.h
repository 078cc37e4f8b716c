#pragma once
// Names and sizes of registered sprites, shared by the real and headless renderers.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render.h"

namespace rl {

class SpriteTable {
 public:
  /// The id for a name: the existing one (its size updated) or a new one.
  SpriteId Assign(std::string_view name, glm::ivec2 size);
  SpriteId Find(std::string_view name) const;
  /// (0, 0) for kNoSprite and unknown ids.
  glm::ivec2 Size(SpriteId id) const;
  bool Contains(SpriteId id) const { return id != kNoSprite && id <= sizes_.size(); }

 private:
  std::unordered_map<std::string, SpriteId> ids_;
  std::vector<glm::ivec2> sizes_;  // index id - 1
};

/// The plain picture a renderer that draws nothing registers for a picture of a model: a
/// flat translucent grey of that size.
Image PlaceholderPicture(glm::ivec2 size);

/// Checks an image handed in as a sprite; warns naming the sprite when unusable.
bool CheckSpriteImage(std::string_view name, const Image& image);

}  // namespace rl
