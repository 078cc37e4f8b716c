#pragma once
// Draws the 2D overlay: quads (solid, sprite, partly filled) and text, batched
// by atlas page, clip rectangle and sampling, in the order given.
//
// Glyphs live on one-channel atlas pages, sprites on RGBA ones; solid quads join
// whichever page the batch before them uses, since every page has a white block.
//
// Only sprites drawn at another size than their own are sampled bilinearly.
// Glyphs sit on whole pixels at their own size and solid quads sample a white
// block, so nearest sampling gives the same pixels for them, and on a software
// rasteriser it costs far less per pixel.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_atlas.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/text_layout.h"
#include "platform/render.h"

namespace rl {

class OverlayPass {
 public:
  /// nullptr and a reason when the shaders do not build.
  static std::unique_ptr<OverlayPass> Create(std::string* error);

  /// Stores a sprite's pixels under its id (replacing them if it had some).
  void SetSprite(SpriteId id, const Image& image);
  /// Draws the items over whatever is in the framebuffer.
  void Draw(const std::vector<OverlayItem>& items, glm::ivec2 screen, std::int64_t frame,
            RenderStats& stats);

 private:
  struct Vertex {
    float x, y, u, v;  // u, v in texels of the batch's page
    std::uint8_t r, g, b, a;
  };
  struct Batch {
    int page;
    Rect clip;
    bool smooth;  // bilinear sampling; otherwise nearest
    int first, count;
  };
  struct Glyph {
    bool visible = false;
    AtlasRegion region;
    glm::ivec2 offset{0};
  };
  struct CachedLayout {
    TextLayout layout;
    std::int64_t last_used = 0;
  };

  OverlayPass() = default;
  void AddQuad(const OverlayQuad& quad);
  void AddText(const OverlayText& text, std::int64_t frame);
  // Starts a new batch unless the last one already uses this page, clip and sampling.
  void UseBatch(int page, const Rect& clip, bool smooth);
  void Push(glm::vec2 position, glm::vec2 uv, glm::u8vec4 color);
  const Glyph& GlyphFor(char32_t cp, int pixel_size);
  const TextLayout& LayoutFor(const OverlayText& text, std::int64_t frame);
  void ForgetOldLayouts(std::int64_t frame);

  GlProgram program_;
  GLint u_screen_ = -1;
  GLint u_page_ = -1;
  GlVertexArray vao_;
  GlBuffer vbo_;
  GlAtlas atlas_;
  GlSampler nearest_, smooth_;
  std::vector<AtlasRegion> sprites_;  // index id - 1; size 0 until set
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::string, CachedLayout> layouts_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<SpriteId> warned_sprites_;
};

}  // namespace rl
