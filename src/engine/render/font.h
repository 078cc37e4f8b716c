#pragma once
// A TrueType font read with stb_truetype: metrics and glyph bitmaps at a pixel
// size. Not thread-safe (it caches lookups); the game uses it from one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rl {

/// Where the game font lives (Debian's fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A glyph's coverage bitmap, placed relative to the pen on the baseline (Y down).
struct GlyphBitmap {
  int width = 0, height = 0;
  int offset_x = 0, offset_y = 0;
  std::vector<std::uint8_t> coverage;  ///< width * height bytes
};

class Font {
 public:
  /// Reads a font file; nullptr and a warning naming the file when it is unusable.
  static std::unique_ptr<Font> Load(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Distance from the baseline up to the top of the tallest glyphs, in pixels.
  float Ascent(int pixel_size) const;
  /// Baseline-to-baseline distance, in pixels.
  float LineHeight(int pixel_size) const;
  /// Horizontal pen advance of a code point, in pixels.
  float Advance(char32_t cp, int pixel_size) const;
  /// Pen adjustment between two consecutive code points, in pixels.
  float Kerning(char32_t left, char32_t right, int pixel_size) const;
  /// The glyph rendered at a pixel size (empty bitmap for spaces).
  GlyphBitmap Rasterize(char32_t cp, int pixel_size) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  int GlyphIndex(char32_t cp) const;
  std::unique_ptr<Impl> impl_;
};

/// The game font, loaded on first use; nullptr (warned once) when it is missing.
Font* DefaultFont();

}  // namespace rl
