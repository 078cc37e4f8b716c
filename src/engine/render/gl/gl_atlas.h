#pragma once
// RGBA texture pages that hold sprites and glyphs together, so that a whole
// overlay usually needs one texture and one draw call.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_resources.h"
#include "engine/render/shelf_packer.h"

namespace rl {

/// Where an image sits in the atlas.
struct AtlasRegion {
  int page = 0;
  glm::ivec2 origin{0};  ///< top-left pixel of the image (inside its 1-pixel border)
  glm::ivec2 size{0};
  glm::vec2 uv0{0.0f}, uv1{0.0f};  ///< texture coordinates of the top-left and bottom-right
};

class GlAtlas {
 public:
  static constexpr int kPageSize = 1024;

  /// Copies an RGBA image in, with a border of repeated edge pixels so that
  /// scaled sprites do not bleed their neighbours. Oversized images get a page of their own.
  AtlasRegion Add(int width, int height, const std::uint8_t* rgba);
  /// Overwrites a region's pixels with an image of the same size.
  void Replace(const AtlasRegion& region, const std::uint8_t* rgba);
  /// A page with a white block, made if there is none yet.
  int SharedPage();
  /// Texture coordinate of a white texel on the page, if it has one (for solid quads).
  std::optional<glm::vec2> WhiteUv(int page) const;
  GLuint texture(int page) const { return pages_[page].texture.id(); }
  int page_count() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    GlTexture texture;
    glm::ivec2 size;
    std::unique_ptr<ShelfPacker> packer;  // null for a page holding one oversized image
  };
  int NewPage(glm::ivec2 size, bool shared);
  void Upload(int page, glm::ivec2 origin, int width, int height, const std::uint8_t* rgba);
  std::vector<Page> pages_;
};

}  // namespace rl
