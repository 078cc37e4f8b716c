/*
 * Maps a font file into memory and answers measuring and drawing requests through stb_truetype. A
 * Font exists only once Load has parsed its file, so the other methods need no check of their own.
 * Advance, Kerning and Rasterize first ask For which font draws a code point and forward to the
 * fallback if needed, while Ascent and LineHeight come from this font alone. Glyph indices and
 * kerning are cached without a pixel size, so one entry serves all sizes.
 */
#include "engine/render/font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

#include "platform/log.h"

namespace rl {

// Owns the mapping and what was parsed from it. info points into bytes, so the two must live and
// die together, and a copy would unmap the same memory twice.
struct Font::Impl {
  // The font file mapped read-only: only the pages of glyphs in use are ever read into memory,
  // and they stay the system's to drop (the fallback font is several megabytes).
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;  // font units
  // Mutable because const lookups fill it. A missing glyph is stored as index 0, so misses are not
  // searched again either.
  mutable std::unordered_map<char32_t, int> glyph_index;
  mutable std::unordered_map<std::uint64_t, int> kerning;  // by glyph pair, font units

  // Pixels per font unit: with 2048 units to the em and a pixel size of 32, an advance of 1024
  // units becomes 16 pixels.
  float Scale(int pixel_size) const {
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixel_size));
  }

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (bytes) munmap(const_cast<unsigned char*>(bytes), size);
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // Opening a directory read-only succeeds, so the file type is checked too.
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    log::Warnf("font '", path, "' cannot be opened; text will not be drawn");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // mmap refuses a length of zero; an empty file keeps bytes null and is turned away by the check
  // below.
  if (st.st_size > 0) {
    void* mapped =
        mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      impl->bytes = static_cast<const unsigned char*>(mapped);
      impl->size = static_cast<std::size_t>(st.st_size);
    }
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  // stb_truetype trusts the tables it reads; a file too short for its own header is refused here.
  const int offset = impl->size >= 12 ? stbtt_GetFontOffsetForIndex(impl->bytes, 0) : -1;
  if (!impl->bytes || offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes, offset)) {
    log::Warnf("font '", path, "' is not a TrueType font; text will not be drawn");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

void Font::SetFallback(std::unique_ptr<Font> fallback) { fallback_ = std::move(fallback); }

bool Font::HasGlyph(char32_t cp) const { return GlyphIndex(cp) != 0; }

const Font& Font::For(char32_t cp) const {
  // A fallback is returned only when it has the glyph, so its own For answers with itself and
  // forwarded calls end there. When neither font has the glyph, this one draws its glyph 0.
  if (fallback_ && !HasGlyph(cp) && fallback_->HasGlyph(cp)) return *fallback_;
  return *this;
}

int Font::GlyphIndex(char32_t cp) const {
  auto it = impl_->glyph_index.find(cp);
  if (it != impl_->glyph_index.end()) return it->second;
  const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  impl_->glyph_index.emplace(cp, index);
  return index;
}

float Font::Ascent(int pixel_size) const {
  return static_cast<float>(impl_->ascent) * impl_->Scale(pixel_size);
}

float Font::LineHeight(int pixel_size) const {
  // Descent is normally negative, so subtracting it adds height: 1900 - (-500) + 0 gives 2400
  // units.
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->line_gap) *
         impl_->Scale(pixel_size);
}

float Font::Advance(char32_t cp, int pixel_size) const {
  if (const Font& other = For(cp); &other != this) return other.Advance(cp, pixel_size);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, GlyphIndex(cp), &advance, &bearing);
  return static_cast<float>(advance) * impl_->Scale(pixel_size);
}

float Font::Kerning(char32_t left, char32_t right, int pixel_size) const {
  const Font& font = For(left);
  // Glyph indices mean something only within one font, so a pair split across two has no kerning
  // entry to look up.
  if (&font != &For(right)) return 0.0f;
  if (&font != this) return font.Kerning(left, right, pixel_size);
  const int a = GlyphIndex(left), b = GlyphIndex(right);
  // The left glyph takes the high 32 bits, which keeps the pairs (3, 7) and (7, 3) apart.
  const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
  auto it = impl_->kerning.find(key);
  if (it == impl_->kerning.end())
    it = impl_->kerning.emplace(key, stbtt_GetGlyphKernAdvance(&impl_->info, a, b)).first;
  return static_cast<float>(it->second) * impl_->Scale(pixel_size);
}

GlyphBitmap Font::Rasterize(char32_t cp, int pixel_size) const {
  if (const Font& other = For(cp); &other != this) return other.Rasterize(cp, pixel_size);
  GlyphBitmap glyph;
  const float scale = impl_->Scale(pixel_size);
  const int index = GlyphIndex(cp);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return glyph;
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  glyph.offset_x = x0;
  glyph.offset_y = y0;
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
  stbtt_MakeGlyphBitmap(&impl_->info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                        scale, scale, index);
  return glyph;
}

Font* DefaultFont() {
  // Runs once even if loading fails: the null result is kept and the file is not tried again.
  static const std::unique_ptr<Font> font = [] {
    std::unique_ptr<Font> game = Font::Load(kDefaultFontPath);
    if (game) game->SetFallback(Font::Load(kFallbackFontPath));
    return game;
  }();
  return font.get();
}

}  // namespace rl
