// The overlay's texture pages on a real GL context (SDL's offscreen driver): glyphs on
// one-channel pages, sprites on RGBA ones, pages that grow without losing what they hold, and
// text that draws exactly as white texels with the coverage as alpha would.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/gl/gl_atlas.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/render/text_layout.h"
#include "platform/render.h"

namespace rl {
namespace {

constexpr int kWidth = 320, kHeight = 120;

class GlAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("RL_RENDER_TEST_DRIVER");
    setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, &error);
    if (window_) renderer_ = GlRenderer::Create(*window_, &error);
    if (renderer_) return;
    const char* require = std::getenv("RL_RENDER_TEST_REQUIRE");
    if (require && std::string(require) == "1") FAIL() << "no GL window: " << error;
    GTEST_SKIP() << "no GL window (" << error << ")";
  }
  void TearDown() override {
    renderer_.reset();  // GL objects go before their context
    window_.reset();
  }
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

GLint InternalFormat(GLuint texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  return format;
}

// A page's texels, `channels` bytes each, rows from the top.
std::vector<std::uint8_t> ReadPage(const GlAtlas& atlas, int page, int channels) {
  const glm::ivec2 size = atlas.page_size(page);
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(size.x) * size.y * channels);
  glBindTexture(GL_TEXTURE_2D, atlas.texture(page));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, channels == 4 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                texels.data());
  return texels;
}

// An image whose every byte depends on its number and position, so misplaced ones show.
std::vector<std::uint8_t> Pattern(int n, glm::ivec2 size, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * channels);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(n) * 31) % 251);
  return pixels;
}

TEST_F(GlAtlasTest, GlyphsGetOneChannelPagesAndGrowingPagesKeepEveryImage) {
  GlAtlas atlas;
  struct Placed {
    AtlasRegion region;
    std::vector<std::uint8_t> pixels;
    int channels;
  };
  std::vector<Placed> placed;
  // Enough of both kinds that the first pages of each double several times and the RGBA
  // kind fills a whole page and starts another.
  for (int n = 0; n < 90; ++n) {
    const bool glyph = n % 3 == 0;
    const glm::ivec2 size = glyph ? glm::ivec2(13 + n % 7, 21) : glm::ivec2(150, 100 + n % 5);
    const int channels = glyph ? 1 : 4;
    std::vector<std::uint8_t> pixels = Pattern(n, size, channels);
    const AtlasRegion region = glyph ? atlas.AddCoverage(size.x, size.y, pixels.data())
                                     : atlas.Add(size.x, size.y, pixels.data());
    EXPECT_EQ(atlas.kind(region.page), glyph ? AtlasKind::Coverage : AtlasKind::Rgba) << n;
    placed.push_back({region, std::move(pixels), channels});
  }
  // Over half a page's side: pages of their own, of their size with the border.
  for (const glm::ivec2 size : {glm::ivec2(600, 40), glm::ivec2(200, 520)}) {
    std::vector<std::uint8_t> pixels = Pattern(size.x, size, 4);
    const AtlasRegion region = atlas.Add(size.x, size.y, pixels.data());
    EXPECT_EQ(atlas.page_size(region.page), size + glm::ivec2(2));
    placed.push_back({region, std::move(pixels), 4});
  }
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  int rgba_pages = 0, coverage_pages = 0;
  for (int p = 0; p < atlas.page_count(); ++p) {
    const bool coverage = atlas.kind(p) == AtlasKind::Coverage;
    (coverage ? coverage_pages : rgba_pages) += 1;
    EXPECT_EQ(InternalFormat(atlas.texture(p)), coverage ? GL_R8 : GL_RGBA8) << p;
  }
  EXPECT_EQ(coverage_pages, 1) << "30 small glyphs fit one page";
  EXPECT_EQ(rgba_pages, 4) << "60 sprites of about 150 x 102 overflow one 1024 page; 2 large";
  // The glyph page grew only as far as it needed: far below a full page.
  for (int p = 0; p < atlas.page_count(); ++p) {
    if (atlas.kind(p) == AtlasKind::Coverage) {
      EXPECT_LT(atlas.page_size(p).x * atlas.page_size(p).y,
                GlAtlas::kPageSize * GlAtlas::kPageSize);
    }
  }

  // Every image reads back where its region says, with its 1-pixel border, after the growth.
  std::vector<std::vector<std::uint8_t>> pages;
  for (int p = 0; p < atlas.page_count(); ++p)
    pages.push_back(ReadPage(atlas, p, atlas.kind(p) == AtlasKind::Coverage ? 1 : 4));
  for (std::size_t n = 0; n < placed.size(); ++n) {
    const Placed& item = placed[n];
    const glm::ivec2 page_size = atlas.page_size(item.region.page);
    const std::vector<std::uint8_t>& texels = pages[item.region.page];
    int wrong = 0;
    for (int y = -1; y <= item.region.size.y; ++y) {
      for (int x = -1; x <= item.region.size.x; ++x) {
        const int sx = std::clamp(x, 0, item.region.size.x - 1);
        const int sy = std::clamp(y, 0, item.region.size.y - 1);
        const glm::ivec2 at = item.region.origin + glm::ivec2(x, y);
        for (int c = 0; c < item.channels; ++c) {
          const std::uint8_t want =
              item.pixels[(static_cast<std::size_t>(sy) * item.region.size.x + sx) * item.channels +
                          c];
          const std::uint8_t got =
              texels[(static_cast<std::size_t>(at.y) * page_size.x + at.x) * item.channels + c];
          wrong += want != got;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "image " << n;
  }
}

TEST_F(GlAtlasTest, TextBlendsItsCoverageOverTheBackgroundAsWhiteTexelsWould) {
  const Font* font = DefaultFont();
  if (!font) GTEST_SKIP() << "the game font is not installed";
  const glm::vec3 background(0.2f, 0.3f, 0.4f), ink(1.0f, 0.8f, 0.2f);
  RenderFrame frame;
  frame.sky.enabled = false;
  OverlayQuad quad;
  quad.rect = {0, 0, kWidth, kHeight};
  quad.color = glm::vec4(background, 1.0f);
  frame.overlay.push_back(quad);
  OverlayText text;
  text.text = "Ridgeline 3-9 ÅgØ";
  text.pixel_size = 27;
  text.rect = {11, 17, 300, 60};
  text.color = glm::vec4(ink, 1.0f);
  frame.overlay.push_back(text);
  renderer_->Render(frame);
  const Image shot = renderer_->CaptureFrame();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // The expected picture: each glyph's coverage blended in turn, as GL's
  // source-alpha blending does with a white texel whose alpha is the coverage.
  std::vector<glm::dvec3> want(static_cast<std::size_t>(kWidth) * kHeight,
                               glm::dvec3(glm::round(glm::dvec3(background) * 255.0)));
  const TextLayout layout = LayoutText(font, text.text, text.pixel_size, 0.0f);
  int covered = 0;
  for (const PlacedGlyph& glyph : layout.glyphs) {
    const GlyphBitmap bitmap = font->Rasterize(glyph.codepoint, layout.pixel_size);
    const int baseline = static_cast<int>(std::round(text.rect.y + layout.ascent));
    const int left = static_cast<int>(std::round(text.rect.x + glyph.pen_x)) + bitmap.offset_x;
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        const double a = bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x] / 255.0;
        const int px = left + x, py = baseline + bitmap.offset_y + y;
        ASSERT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight);
        glm::dvec3& p = want[static_cast<std::size_t>(py) * kWidth + px];
        p = glm::round(glm::dvec3(ink) * 255.0 * a + p * (1.0 - a));
        covered += a > 0.5;
      }
    }
  }
  ASSERT_GT(covered, 300) << "the text covers a good part of its box";
  int off = 0, worst = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* got = &shot.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      const glm::dvec3& w = want[static_cast<std::size_t>(y) * kWidth + x];
      for (int c = 0; c < 3; ++c) {
        const int d = static_cast<int>(std::abs(got[c] - w[c]));
        worst = std::max(worst, d);
        off += d > 1;
      }
    }
  }
  EXPECT_EQ(off, 0) << "channels more than 1/255 away; worst " << worst;
}

}  // namespace
}  // namespace rl
