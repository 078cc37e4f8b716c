/*
 * Collects a frame's overlay items into one vertex list and a list of batches, then draws the
 * batches in item order so that later items cover earlier ones. Draw empties both lists, AddQuad
 * and AddText choose a batch through UseBatch before they Push triangles into it, and a single
 * upload then serves the whole batch loop. Sprites, glyph bitmaps and text layouts outlive the
 * frame; sprites and glyphs share the atlas, whose page numbers decide where batches split. A
 * sprite has to be stored by SetSprite before a quad can show it.
 */
#include "engine/render/gl/overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/fill_geometry.h"
#include "engine/render/gl/shaders.h"
#include "platform/log.h"

namespace rl {
namespace {

// Serves as both the sweep interval and the age limit: a layout last used in frame 1 survives the
// sweep at 600 (age 599) and goes at 1200.
constexpr std::int64_t kLayoutLifetimeFrames = 600;

// A clip without area means "not clipped", not "hide everything"; Draw turns the scissor test off
// for it.
bool HasClip(const Rect& r) { return r.w > 0.0f && r.h > 0.0f; }

glm::u8vec4 ToBytes(const glm::vec4& c) {
  return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::unique_ptr<OverlayPass> OverlayPass::Create(std::string* error) {
  std::unique_ptr<OverlayPass> pass(new OverlayPass());
  pass->program_ =
      BuildProgram("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, error);
  if (!pass->program_) return nullptr;
  pass->u_screen_ = UniformLocation(pass->program_, "u_screen");
  pass->u_page_ = UniformLocation(pass->program_, "u_page");
  pass->vao_ = GlVertexArray::Create();
  pass->vbo_ = GlBuffer::Create();
  glBindVertexArray(pass->vao_.id());
  // The vertex array records the buffer bound at each glVertexAttribPointer call, so the buffer
  // must be bound before the attributes are described. Draw can later refill the same buffer
  // without describing them again.
  glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised, so the shader receives the colour bytes as 0..1 floats.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  pass->nearest_ = GlSampler::Create();
  pass->smooth_ = GlSampler::Create();
  for (const GlSampler* sampler : {&pass->nearest_, &pass->smooth_}) {
    const GLint filter = sampler == &pass->smooth_ ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(sampler->id(), GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler->id(), GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler->id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler->id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return pass;
}

// Ids count from 1, so id 0 must not be passed. Pixels of an unchanged size overwrite the region
// in place, which keeps its page and texel coordinates; another size gets a new region.
void OverlayPass::SetSprite(SpriteId id, const Image& image) {
  if (sprites_.size() < id) sprites_.resize(id);
  AtlasRegion& region = sprites_[id - 1];
  if (region.size == glm::ivec2(image.width, image.height))
    atlas_.Replace(region, image.rgba.data());
  else
    region = atlas_.Add(image.width, image.height, image.rgba.data());
}

void OverlayPass::UseBatch(int page, const Rect& clip, bool smooth) {
  const int first = static_cast<int>(vertices_.size());
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    if (last.page == page && last.clip == clip && last.smooth == smooth) return;
    // Still valid for the new settings without touching `first`: a batch with no vertices starts
    // exactly at the current end of the list.
    if (last.count == 0) {  // nothing drawn with it yet: just retarget it
      last.page = page;
      last.clip = clip;
      last.smooth = smooth;
      return;
    }
  }
  batches_.push_back({page, clip, smooth, first, 0});
}

// Counts the vertex in the last batch, so UseBatch must have run before. Callers push whole
// triangles, which Draw relies on when it divides the count by 3.
void OverlayPass::Push(glm::vec2 position, glm::vec2 uv, glm::u8vec4 color) {
  vertices_.push_back({position.x, position.y, uv.x, uv.y, color.r, color.g, color.b, color.a});
  ++batches_.back().count;
}

void OverlayPass::AddQuad(const OverlayQuad& quad) {
  if (quad.rect.w <= 0.0f || quad.rect.h <= 0.0f) return;
  const std::vector<glm::vec2> fan =
      FillFan(quad.fill, quad.fill_amount, quad.fill_origin, quad.clockwise);
  // Fewer than three points enclose no area, and stopping here also avoids opening a batch for
  // nothing.
  if (fan.size() < 3) return;

  int page;
  glm::vec2 uv0, uv1;
  bool smooth = false;
  const bool has_sprite = quad.sprite != kNoSprite && quad.sprite <= sprites_.size() &&
                          sprites_[quad.sprite - 1].size.x > 0;
  if (has_sprite) {
    const AtlasRegion& region = sprites_[quad.sprite - 1];
    page = region.page;
    uv0 = region.origin, uv1 = region.origin + region.size;
    // A sprite 32 texels wide drawn 32.005 wide still counts as its own size and stays on nearest
    // sampling; drawn 48 wide it is smoothed.
    smooth = std::abs(quad.rect.w - static_cast<float>(region.size.x)) > 0.01f ||
             std::abs(quad.rect.h - static_cast<float>(region.size.y)) > 0.01f;
  } else {
    // Each unknown id is remembered after its first warning, so a quad submitted every frame does
    // not flood the log.
    if (quad.sprite != kNoSprite && std::find(warned_sprites_.begin(), warned_sprites_.end(),
                                              quad.sprite) == warned_sprites_.end()) {
      log::Warnf("overlay quad uses sprite id ", quad.sprite,
                 " which was never registered; drawing it solid");
      warned_sprites_.push_back(quad.sprite);
    }
    // Any shared page has a white block, white under either sampling: stay in
    // the current batch if possible.
    const bool join = !batches_.empty() && atlas_.WhiteTexel(batches_.back().page);
    page = join ? batches_.back().page : atlas_.SharedPage();
    // Taking over the batch's sampling along with its page lets UseBatch extend that batch; a
    // different clip still starts a new one.
    smooth = join && batches_.back().smooth;
    uv0 = uv1 = *atlas_.WhiteTexel(page);
  }
  UseBatch(page, quad.clip, smooth);
  const glm::vec2 origin(quad.rect.x, quad.rect.y), size(quad.rect.w, quad.rect.h);
  const glm::u8vec4 color = ToBytes(quad.color);
  // Fan points are fractions of the rectangle, used for both position and texture, so a partly
  // filled sprite is cut off rather than squeezed. Four points give the triangles 0-1-2 and 0-2-3.
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    for (const glm::vec2& p : {fan[0], fan[i], fan[i + 1]})
      Push(origin + p * size, glm::mix(uv0, uv1, p), color);
  }
}

const OverlayPass::Glyph& OverlayPass::GlyphFor(char32_t cp, int pixel_size) {
  // Size in the upper 32 bits and code point in the lower, so one character at two sizes gets two
  // entries.
  const std::uint64_t key = (static_cast<std::uint64_t>(pixel_size) << 32) | cp;
  auto [it, added] = glyphs_.try_emplace(key);
  if (!added) return it->second;
  const GlyphBitmap bitmap = DefaultFont()->Rasterize(cp, pixel_size);
  // A glyph without pixels, such as a space, is cached as invisible too, so it is not rasterised
  // again on later uses.
  if (bitmap.width > 0) {
    it->second.visible = true;
    it->second.region = atlas_.AddCoverage(bitmap.width, bitmap.height, bitmap.coverage.data());
    it->second.offset = {bitmap.offset_x, bitmap.offset_y};
  }
  return it->second;
}

const TextLayout& OverlayPass::LayoutFor(const OverlayText& text, std::int64_t frame) {
  // Zero stands for "no wrapping"; the lower limit of 1 keeps a wrapped text in an empty rectangle
  // from being mistaken for an unwrapped one.
  const float wrap_width = text.wrap ? std::max(text.rect.w, 1.0f) : 0.0f;
  const int pixel_size = QuantizePixelSize(text.pixel_size);
  std::string key = text.text;
  key.push_back('\0');
  // The size and width go in as raw bytes of fixed length, so the end of the key always splits the
  // same way whatever the text contains.
  key.append(reinterpret_cast<const char*>(&pixel_size), sizeof pixel_size);
  key.append(reinterpret_cast<const char*>(&wrap_width), sizeof wrap_width);
  auto [it, added] = layouts_.try_emplace(std::move(key));
  if (added) it->second.layout = LayoutText(DefaultFont(), text.text, text.pixel_size, wrap_width);
  it->second.last_used = frame;
  return it->second.layout;
}

void OverlayPass::AddText(const OverlayText& text, std::int64_t frame) {
  if (text.text.empty() || !DefaultFont()) return;  // the missing font was warned about on load
  const TextLayout& layout = LayoutFor(text, frame);
  // Vertical alignment moves the block as a whole, while horizontal alignment below is worked out
  // per line from that line's own width.
  float top = text.rect.y;
  if (text.align_v == TextAlignV::Middle) top += (text.rect.h - layout.size.y) * 0.5f;
  if (text.align_v == TextAlignV::Bottom) top += text.rect.h - layout.size.y;
  const glm::u8vec4 color = ToBytes(text.color);
  for (const PlacedGlyph& placed : layout.glyphs) {
    const Glyph& glyph = GlyphFor(placed.codepoint, layout.pixel_size);
    if (!glyph.visible) continue;
    const float line_width = layout.lines[placed.line].width;
    float left = text.rect.x;
    if (text.align_h == TextAlignH::Center) left += (text.rect.w - line_width) * 0.5f;
    if (text.align_h == TextAlignH::Right) left += text.rect.w - line_width;
    // Whole pixels keep the 1:1 glyph bitmaps sharp.
    const float baseline = std::round(top + layout.ascent + layout.line_height * placed.line);
    const glm::vec2 p0(std::round(left + placed.pen_x) + glyph.offset.x, baseline + glyph.offset.y);
    const glm::vec2 p1 = p0 + glm::vec2(glyph.region.size);
    const glm::vec2 uv0 = glyph.region.origin, uv1 = glyph.region.origin + glyph.region.size;
    // Asked for each glyph because neighbouring glyphs may lie on different pages; when nothing
    // differs the call returns at once.
    UseBatch(glyph.region.page, text.clip, false);
    Push(p0, uv0, color);
    Push({p1.x, p0.y}, {uv1.x, uv0.y}, color);
    Push(p1, uv1, color);
    Push(p0, uv0, color);
    Push(p1, uv1, color);
    Push({p0.x, p1.y}, {uv0.x, uv1.y}, color);
  }
}

void OverlayPass::ForgetOldLayouts(std::int64_t frame) {
  if (frame % kLayoutLifetimeFrames != 0) return;
  std::erase_if(layouts_, [&](const auto& entry) {
    return frame - entry.second.last_used > kLayoutLifetimeFrames;
  });
}

void OverlayPass::Draw(const std::vector<OverlayItem>& items, glm::ivec2 screen, std::int64_t frame,
                       RenderStats& stats) {
  vertices_.clear();
  batches_.clear();
  for (const OverlayItem& item : items) {
    if (const auto* quad = std::get_if<OverlayQuad>(&item))
      AddQuad(*quad);
    else
      AddText(std::get<OverlayText>(item), frame);
  }
  // Runs once the items are done, as AddText holds a reference into the cache while it places
  // glyphs. It also comes before the early return, so frames without vertices still sweep.
  ForgetOldLayouts(frame);
  stats.overlay_items = static_cast<int>(items.size());
  if (vertices_.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(u_screen_, static_cast<float>(screen.x), static_cast<float>(screen.y));
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches_) {
    if (batch.count == 0) continue;
    if (HasClip(batch.clip)) {
      glEnable(GL_SCISSOR_TEST);
      // GL counts scissor rows from the bottom of the window.
      glScissor(static_cast<GLint>(std::floor(batch.clip.x)),
                static_cast<GLint>(std::floor(screen.y - batch.clip.y - batch.clip.h)),
                static_cast<GLsizei>(std::ceil(batch.clip.w)),
                static_cast<GLsizei>(std::ceil(batch.clip.h)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, atlas_.texture(batch.page));
    const glm::vec2 page_size(atlas_.page_size(batch.page));
    // Vertex coordinates are in texels, so the shader needs the size of the page just bound.
    glUniform2f(u_page_, page_size.x, page_size.y);
    glBindSampler(0, batch.smooth ? smooth_.id() : nearest_.id());
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats.draw_calls;
    stats.triangles += batch.count / 3;
    ++stats.overlay_batches;
  }
  glDisable(GL_SCISSOR_TEST);
  // A bound sampler overrides the texture's own filter and wrap settings, so leaving it on unit 0
  // would change how later passes read their textures there.
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

}  // namespace rl
