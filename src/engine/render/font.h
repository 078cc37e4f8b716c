#pragma once
// A TrueType font read with stb_truetype: metrics and glyph bitmaps at a pixel
// size. Not thread-safe (it caches lookups); the game uses it from one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rl {

/// Where the game font lives (Debian's fonts-dejavu-core: Latin, Greek, Cyrillic, Arabic).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// The font that draws what the game font lacks, Chinese and Japanese above all (Debian's
/// fonts-wqy-microhei).
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// A glyph's coverage bitmap, placed relative to the pen on the baseline (Y down).
struct GlyphBitmap {
  int width = 0, height = 0;
  int offset_x = 0, offset_y = 0;
  std::vector<std::uint8_t> coverage;  ///< width * height bytes
};

class Font {
 public:
  /// Reads a font file (the first face of a collection); nullptr and a warning naming the
  /// file when it is unusable.
  static std::unique_ptr<Font> Load(const std::string& path);
  /// Glyphs this font lacks are measured and drawn from `fallback` when it has them.
  void SetFallback(std::unique_ptr<Font> fallback);
  /// Whether this font itself (not its fallback) has a glyph for the code point.
  bool HasGlyph(char32_t cp) const;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Distance from the baseline up to the top of the tallest glyphs, in pixels.
  float Ascent(int pixel_size) const;
  /// Baseline-to-baseline distance, in pixels.
  float LineHeight(int pixel_size) const;
  /// Horizontal pen advance of a code point, in pixels.
  float Advance(char32_t cp, int pixel_size) const;
  /// Pen adjustment between two consecutive code points, in pixels (none between glyphs of
  /// different fonts).
  float Kerning(char32_t left, char32_t right, int pixel_size) const;
  /// The glyph rendered at a pixel size (empty bitmap for spaces).
  GlyphBitmap Rasterize(char32_t cp, int pixel_size) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  int GlyphIndex(char32_t cp) const;
  /// The font that draws the code point: this one, or the fallback when only it has it.
  const Font& For(char32_t cp) const;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Font> fallback_;
};

/// The game font with its fallback, loaded on first use; nullptr (warned once) when the game
/// font is missing (a missing fallback is warned about, and its scripts are not drawn).
Font* DefaultFont();

}  // namespace rl
