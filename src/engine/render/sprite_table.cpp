/*
 * Keeps a name-to-id map and a list of sizes in step, so a sprite registered again keeps its id,
 * and makes or checks RGBA8 pixel buffers.
 */
#include "engine/render/sprite_table.h"

#include <algorithm>

#include "platform/log.h"

namespace rl {

SpriteId SpriteTable::Assign(std::string_view name, glm::ivec2 size) {
  auto [it, added] = ids_.try_emplace(std::string(name), kNoSprite);
  if (added) {
    sizes_.push_back(size);
    // The count after the push is the id: the first name gets 1, its size at index 0.
    it->second = static_cast<SpriteId>(sizes_.size());
  } else {
    sizes_[it->second - 1] = size;
  }
  return it->second;
}

SpriteId SpriteTable::Find(std::string_view name) const {
  auto it = ids_.find(std::string(name));
  return it == ids_.end() ? kNoSprite : it->second;
}

glm::ivec2 SpriteTable::Size(SpriteId id) const {
  return Contains(id) ? sizes_[id - 1] : glm::ivec2(0);
}

Image PlaceholderPicture(glm::ivec2 size) {
  Image image;
  image.width = std::max(size.x, 0);
  image.height = std::max(size.y, 0);
  // Widened before multiplying, so the byte count is not computed in int; a side clamped to 0
  // leaves the buffer empty.
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 128;
    image.rgba[i + 3] = 96;
  }
  return image;
}

bool CheckSpriteImage(std::string_view name, const Image& image) {
  // The sign tests come first because the cast would turn a negative width huge; 2x3 needs exactly
  // 24 bytes.
  const bool ok = image.width > 0 && image.height > 0 &&
                  image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
  if (!ok)
    log::Warnf("sprite '", name, "': image ", image.width, "x", image.height, " with ",
               image.rgba.size(), " bytes is not RGBA8; not registered");
  return ok;
}

}  // namespace rl
