#pragma once
// Texture pages for the overlay: RGBA pages for sprites and one-channel pages for glyphs
// (a quarter of the memory; a swizzle makes them sample as white with the coverage as alpha,
// so the overlay shader draws both alike). A page starts small and doubles as it fills, up to
// kPageSize, so that a few sprites do not pay for a whole page.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_resources.h"
#include "engine/render/shelf_packer.h"

namespace rl {

/// What a page holds.
enum class AtlasKind { Rgba, Coverage };

/// Where an image sits in the atlas.
struct AtlasRegion {
  int page = 0;
  glm::ivec2 origin{0};  ///< top-left pixel of the image (inside its 1-pixel border)
  glm::ivec2 size{0};
};

class GlAtlas {
 public:
  static constexpr int kPageSize = 1024;
  /// The side of a new page (unless its first image needs more).
  static constexpr int kFirstPageSize = 256;

  /// Copies an RGBA image into an RGBA page, with a border of repeated edge pixels so that
  /// scaled sprites do not bleed their neighbours. Images over half a page's side get a page
  /// of their own, of their size.
  AtlasRegion Add(int width, int height, const std::uint8_t* rgba);
  /// Copies a coverage image (one byte a pixel) into a coverage page, bordered the same way.
  AtlasRegion AddCoverage(int width, int height, const std::uint8_t* coverage);
  /// Overwrites a region's pixels with an image of the same size and of its page's kind.
  void Replace(const AtlasRegion& region, const std::uint8_t* pixels);
  /// A page with a white block, made if there is none yet.
  int SharedPage();
  /// Where (in texels) a white texel lies on the page, if it has one (for solid quads). Texel
  /// positions, unlike normalised coordinates, stay right when the page grows.
  std::optional<glm::vec2> WhiteTexel(int page) const;
  GLuint texture(int page) const { return pages_[page].texture.id(); }
  int page_count() const { return static_cast<int>(pages_.size()); }
  AtlasKind kind(int page) const { return pages_[page].kind; }
  glm::ivec2 page_size(int page) const { return pages_[page].size; }
  /// Bytes the pages take in texture memory.
  std::size_t bytes() const;

 private:
  struct Page {
    GlTexture texture;
    AtlasKind kind = AtlasKind::Rgba;
    glm::ivec2 size{0};
    std::unique_ptr<ShelfPacker> packer;  // null for a page holding one oversized image
  };
  AtlasRegion Place(AtlasKind kind, int width, int height, const std::uint8_t* pixels);
  int NewPage(AtlasKind kind, glm::ivec2 size, bool shared);
  // Doubles the page's smaller side (its width when square), keeping its pixels.
  bool Grow(int page);
  void Upload(int page, glm::ivec2 origin, int width, int height, const std::uint8_t* pixels);
  std::vector<Page> pages_;
};

}  // namespace rl
