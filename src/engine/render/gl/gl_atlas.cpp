#include "engine/render/gl/gl_atlas.h"

#include <algorithm>
#include <cassert>

namespace rl {
namespace {

constexpr int kWhiteBlock = 4;  // the top-left corner of every shared page

// The image with each edge pixel repeated once outwards.
std::vector<std::uint8_t> WithBorder(int w, int h, const std::uint8_t* rgba) {
  const int bw = w + 2, bh = h + 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bw) * bh * 4);
  for (int y = 0; y < bh; ++y) {
    const int sy = std::clamp(y - 1, 0, h - 1);
    for (int x = 0; x < bw; ++x) {
      const int sx = std::clamp(x - 1, 0, w - 1);
      std::copy_n(rgba + (static_cast<std::size_t>(sy) * w + sx) * 4, 4,
                  out.data() + (static_cast<std::size_t>(y) * bw + x) * 4);
    }
  }
  return out;
}

}  // namespace

int GlAtlas::NewPage(glm::ivec2 size, bool shared) {
  Page page;
  page.texture = GlTexture::Create();
  page.size = size;
  glBindTexture(GL_TEXTURE_2D, page.texture.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size.x) * size.y * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               clear.data());
  if (shared) {
    page.packer = std::make_unique<ShelfPacker>(size.x, size.y);
    page.packer->Insert(kWhiteBlock, kWhiteBlock);  // always the first shelf, at (0, 0)
  }
  pages_.push_back(std::move(page));
  const int index = static_cast<int>(pages_.size()) - 1;
  if (shared) {
    const std::vector<std::uint8_t> white(kWhiteBlock * kWhiteBlock * 4, 255);
    Upload(index, {0, 0}, kWhiteBlock, kWhiteBlock, white.data());
  }
  return index;
}

void GlAtlas::Upload(int page, glm::ivec2 origin, int width, int height, const std::uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, pages_[page].texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                  rgba);
}

AtlasRegion GlAtlas::Add(int width, int height, const std::uint8_t* rgba) {
  assert(width > 0 && height > 0 && "atlas images must not be empty");
  const glm::ivec2 padded(width + 2, height + 2);
  int page = -1;
  glm::ivec2 at(0);
  if (padded.x <= kPageSize && padded.y <= kPageSize) {
    for (int p = 0; p < page_count() && page < 0; ++p) {
      if (!pages_[p].packer) continue;
      if (auto spot = pages_[p].packer->Insert(padded.x, padded.y)) page = p, at = *spot;
    }
    if (page < 0) {
      page = NewPage({kPageSize, kPageSize}, true);
      at = *pages_[page].packer->Insert(padded.x, padded.y);
    }
  } else {
    page = NewPage(padded, false);
  }
  const std::vector<std::uint8_t> bordered = WithBorder(width, height, rgba);
  Upload(page, at, padded.x, padded.y, bordered.data());
  AtlasRegion region;
  region.page = page;
  region.origin = at + glm::ivec2(1);
  region.size = {width, height};
  const glm::vec2 page_size(pages_[page].size);
  region.uv0 = glm::vec2(region.origin) / page_size;
  region.uv1 = glm::vec2(region.origin + region.size) / page_size;
  return region;
}

void GlAtlas::Replace(const AtlasRegion& region, const std::uint8_t* rgba) {
  const std::vector<std::uint8_t> bordered = WithBorder(region.size.x, region.size.y, rgba);
  Upload(region.page, region.origin - glm::ivec2(1), region.size.x + 2, region.size.y + 2,
         bordered.data());
}

int GlAtlas::SharedPage() {
  for (int p = 0; p < page_count(); ++p)
    if (pages_[p].packer) return p;
  return NewPage({kPageSize, kPageSize}, true);
}

std::optional<glm::vec2> GlAtlas::WhiteUv(int page) const {
  if (page < 0 || page >= page_count() || !pages_[page].packer) return std::nullopt;
  return glm::vec2(kWhiteBlock * 0.5f) / glm::vec2(pages_[page].size);
}

}  // namespace rl
