#pragma once
// Line breaking and glyph placement, shared by MeasureText and the renderer so
// that what the UI measures is what gets drawn.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/font.h"

namespace rl {

/// Text is rasterised at whole pixel sizes; this is the size actually used.
int QuantizePixelSize(float pixel_size);

struct PlacedGlyph {
  char32_t codepoint;
  float pen_x;  ///< from the start of its line, kerning applied
  int line;
};

struct TextLine {
  float width = 0.0f;  ///< up to the end of its last non-space glyph's advance
};

/// Glyphs of a text block positioned line by line, unaligned.
struct TextLayout {
  int pixel_size = 0;
  float ascent = 0.0f;  ///< baseline of line 0 below the block's top
  float line_height = 0.0f;
  std::vector<PlacedGlyph> glyphs;  ///< visible glyphs only (no spaces or newlines)
  std::vector<TextLine> lines;      ///< at least one
  glm::vec2 size{0.0f};             ///< widest line, lines * line height
  /// The text reads from right to left (its first paragraph does): start-aligned text sits on
  /// the right.
  bool right_to_left = false;
};

/// Lays out UTF-8 text; breaks at '\n', and when wrap_width > 0 at spaces, between the
/// characters of Chinese and Japanese (keeping closing punctuation on its line), or, for a word
/// longer than the width, inside it. Arabic is joined into its contextual forms and every line
/// is put in the order it is read (right-to-left runs reversed, as the bidirectional algorithm
/// says); glyphs are listed left to right. A null font lays out with rough fixed metrics so
/// that sizes stay usable without the font file.
TextLayout LayoutText(const Font* font, std::string_view utf8, float pixel_size, float wrap_width);

}  // namespace rl
