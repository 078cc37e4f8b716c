#include "engine/render/gl/gl_atlas.h"

#include <algorithm>
#include <cassert>

namespace rl {
namespace {

constexpr int kWhiteBlock = 4;  // the top-left corner of every shared page

int Channels(AtlasKind kind) { return kind == AtlasKind::Rgba ? 4 : 1; }

// The image with each edge pixel repeated once outwards.
std::vector<std::uint8_t> WithBorder(int w, int h, int channels, const std::uint8_t* pixels) {
  const int bw = w + 2, bh = h + 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bw) * bh * channels);
  for (int y = 0; y < bh; ++y) {
    const int sy = std::clamp(y - 1, 0, h - 1);
    for (int x = 0; x < bw; ++x) {
      const int sx = std::clamp(x - 1, 0, w - 1);
      std::copy_n(pixels + (static_cast<std::size_t>(sy) * w + sx) * channels, channels,
                  out.data() + (static_cast<std::size_t>(y) * bw + x) * channels);
    }
  }
  return out;
}

// Storage for a page, its texels undefined: every image placed later carries its own border,
// so sampling never reaches a texel that was not written.
void Allocate(AtlasKind kind, glm::ivec2 size) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (kind == AtlasKind::Coverage) {
    // Sampled as white with the coverage as alpha, exactly as an RGBA glyph would be.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
}

int NextSize(int need) {
  int side = GlAtlas::kFirstPageSize;
  while (side < need) side *= 2;
  return side;
}

}  // namespace

int GlAtlas::NewPage(AtlasKind kind, glm::ivec2 size, bool shared) {
  Page page;
  page.texture = GlTexture::Create();
  page.kind = kind;
  page.size = size;
  glBindTexture(GL_TEXTURE_2D, page.texture.id());
  Allocate(kind, size);
  if (shared) {
    page.packer = std::make_unique<ShelfPacker>(size.x, size.y);
    page.packer->Insert(kWhiteBlock, kWhiteBlock);  // always the first shelf, at (0, 0)
  }
  pages_.push_back(std::move(page));
  const int index = static_cast<int>(pages_.size()) - 1;
  if (shared) {
    const std::vector<std::uint8_t> white(kWhiteBlock * kWhiteBlock * Channels(kind), 255);
    Upload(index, {0, 0}, kWhiteBlock, kWhiteBlock, white.data());
  }
  return index;
}

bool GlAtlas::Grow(int index) {
  Page& page = pages_[index];
  if (!page.packer || (page.size.x >= kPageSize && page.size.y >= kPageSize)) return false;
  glm::ivec2 size = page.size;
  if (size.x <= size.y && size.x < kPageSize)
    size.x *= 2;
  else
    size.y *= 2;
  GlTexture grown = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, grown.id());
  Allocate(page.kind, size);
  // The old pixels are copied on the GPU through a framebuffer that reads the old page.
  GLint read_before = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_before);
  GLuint reader = 0;
  glGenFramebuffers(1, &reader);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, reader);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         page.texture.id(), 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, page.size.x, page.size.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_before));
  glDeleteFramebuffers(1, &reader);
  page.texture = std::move(grown);
  page.size = size;
  page.packer->Grow(size.x, size.y);
  return true;
}

void GlAtlas::Upload(int page, glm::ivec2 origin, int width, int height,
                     const std::uint8_t* pixels) {
  const bool rgba = pages_[page].kind == AtlasKind::Rgba;
  glBindTexture(GL_TEXTURE_2D, pages_[page].texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, width, height, rgba ? GL_RGBA : GL_RED,
                  GL_UNSIGNED_BYTE, pixels);
}

AtlasRegion GlAtlas::Place(AtlasKind kind, int width, int height, const std::uint8_t* pixels) {
  assert(width > 0 && height > 0 && "atlas images must not be empty");
  const glm::ivec2 padded(width + 2, height + 2);
  int page = -1;
  glm::ivec2 at(0);
  // Images over half a page's side get a page of their own, exactly their size: shared, they
  // would double a page for a few hundred pixels of theirs.
  if (padded.x <= kPageSize / 2 && padded.y + kWhiteBlock <= kPageSize / 2) {
    auto fits = [&](int p) {
      if (pages_[p].kind != kind || !pages_[p].packer) return false;
      if (auto spot = pages_[p].packer->Insert(padded.x, padded.y)) page = p, at = *spot;
      return page >= 0;
    };
    for (int p = 0; p < page_count() && page < 0; ++p) fits(p);
    // Then a page of this kind that can still grow, doubling until the image fits.
    for (int p = 0; p < page_count() && page < 0; ++p) {
      if (pages_[p].kind != kind) continue;
      while (!fits(p) && Grow(p)) {
      }
    }
    if (page < 0) {
      // Tall enough for the image below the white block.
      const int side = NextSize(std::max(padded.x, padded.y + kWhiteBlock));
      page = NewPage(kind, {side, side}, true);
      at = *pages_[page].packer->Insert(padded.x, padded.y);
    }
  } else {
    page = NewPage(kind, padded, false);
  }
  const std::vector<std::uint8_t> bordered = WithBorder(width, height, Channels(kind), pixels);
  Upload(page, at, padded.x, padded.y, bordered.data());
  AtlasRegion region;
  region.page = page;
  region.origin = at + glm::ivec2(1);
  region.size = {width, height};
  return region;
}

AtlasRegion GlAtlas::Add(int width, int height, const std::uint8_t* rgba) {
  return Place(AtlasKind::Rgba, width, height, rgba);
}

AtlasRegion GlAtlas::AddCoverage(int width, int height, const std::uint8_t* coverage) {
  return Place(AtlasKind::Coverage, width, height, coverage);
}

void GlAtlas::Replace(const AtlasRegion& region, const std::uint8_t* pixels) {
  const int channels = Channels(pages_[region.page].kind);
  const std::vector<std::uint8_t> bordered =
      WithBorder(region.size.x, region.size.y, channels, pixels);
  Upload(region.page, region.origin - glm::ivec2(1), region.size.x + 2, region.size.y + 2,
         bordered.data());
}

int GlAtlas::SharedPage() {
  for (int p = 0; p < page_count(); ++p)
    if (pages_[p].packer) return p;
  return NewPage(AtlasKind::Rgba, {kFirstPageSize, kFirstPageSize}, true);
}

std::optional<glm::vec2> GlAtlas::WhiteTexel(int page) const {
  if (page < 0 || page >= page_count() || !pages_[page].packer) return std::nullopt;
  return glm::vec2(kWhiteBlock * 0.5f);
}

std::size_t GlAtlas::bytes() const {
  std::size_t total = 0;
  for (const Page& page : pages_)
    total += static_cast<std::size_t>(page.size.x) * page.size.y * Channels(page.kind);
  return total;
}

}  // namespace rl
