#pragma once
// Places rectangles in a fixed-size texture page, row ("shelf") by row.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace rl {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  /// Top-left corner of a free w x h area, or nullopt when the page is full.
  std::optional<glm::ivec2> Insert(int w, int h);

 private:
  struct Shelf {
    int y, height, used_width;
  };
  int width_, height_;
  int next_shelf_y_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace rl
