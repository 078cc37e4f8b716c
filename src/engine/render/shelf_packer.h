#pragma once
// Places rectangles in a texture page that only grows, row ("shelf") by row.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace rl {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  /// Top-left corner of a free w x h area, or nullopt when the page is full.
  std::optional<glm::ivec2> Insert(int w, int h);
  /// The page became larger (never smaller): what is placed stays put, shelves may run
  /// wider and new ones start below them.
  void Grow(int width, int height);

 private:
  struct Shelf {
    int y, height, used_width;
  };
  int width_, height_;
  int next_shelf_y_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace rl
