#include "engine/render/shelf_packer.h"

#include <algorithm>

namespace rl {

std::optional<glm::ivec2> ShelfPacker::Insert(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // Reuse a shelf that is tall enough but not much taller, so glyphs of one
  // size share rows instead of wasting tall ones.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height < h || s.used_width + w > width_) continue;
    if (s.height * 3 > h * 4 && h >= 4) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best) {
    if (next_shelf_y_ + h > height_) return std::nullopt;
    shelves_.push_back({next_shelf_y_, h, 0});
    next_shelf_y_ += h;
    best = &shelves_.back();
  }
  const glm::ivec2 at(best->used_width, best->y);
  best->used_width += w;
  return at;
}

void ShelfPacker::Grow(int width, int height) {
  width_ = std::max(width_, width);
  height_ = std::max(height_, height);
}

}  // namespace rl
