#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/utf8.h"

namespace rl {
namespace {

// Metrics of the font, or stand-ins when there is none.
struct Metrics {
  const Font* font;
  int px;
  float Advance(char32_t cp) const {
    return font ? font->Advance(cp, px) : 0.55f * static_cast<float>(px);
  }
  float Kerning(char32_t a, char32_t b) const { return font && a ? font->Kerning(a, b, px) : 0.0f; }
};

bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == U'\r'; }

}  // namespace

int QuantizePixelSize(float pixel_size) {
  if (!(pixel_size >= 1.0f)) return 1;
  return static_cast<int>(std::lround(std::min(pixel_size, 512.0f)));
}

TextLayout LayoutText(const Font* font, std::string_view utf8, float pixel_size, float wrap_width) {
  TextLayout layout;
  layout.pixel_size = QuantizePixelSize(pixel_size);
  const Metrics m{font, layout.pixel_size};
  layout.ascent = font ? font->Ascent(m.px) : 0.9f * static_cast<float>(m.px);
  layout.line_height = font ? font->LineHeight(m.px) : 1.2f * static_cast<float>(m.px);
  const std::vector<char32_t> cps = DecodeUtf8(utf8);
  const std::size_t n = cps.size();
  const bool wrap = wrap_width > 0.0f;

  std::size_t i = 0;
  while (true) {
    // Greedy fill of one line starting at i; `end` is where its content stops
    // and `next` where the following line starts.
    const std::size_t start = i;
    std::size_t end = n, next = n + 1, last_space = n;
    float pen = 0.0f;
    char32_t previous = 0;
    for (std::size_t j = start; j <= n; ++j) {
      if (j == n || cps[j] == U'\n') {
        end = j, next = j + 1;
        break;
      }
      const char32_t cp = cps[j];
      const float kern = m.Kerning(previous, cp);
      if (wrap && !IsSpace(cp) && j > start && pen + kern + m.Advance(cp) > wrap_width) {
        if (last_space != n) {
          end = last_space, next = last_space + 1;
        } else {
          end = j, next = j;
        }
        while (next < n && IsSpace(cps[next])) ++next;
        break;
      }
      if (IsSpace(cp)) last_space = j;
      pen += kern + m.Advance(cp);
      previous = cp;
    }
    // Place the line's glyphs again up to `end`, now knowing where it stops.
    TextLine line;
    const int line_index = static_cast<int>(layout.lines.size());
    pen = 0.0f;
    previous = 0;
    for (std::size_t j = start; j < end; ++j) {
      const char32_t cp = cps[j];
      pen += m.Kerning(previous, cp);
      if (!IsSpace(cp)) layout.glyphs.push_back({cp, pen, line_index});
      pen += m.Advance(cp);
      if (!IsSpace(cp)) line.width = pen;
      previous = cp;
    }
    layout.lines.push_back(line);
    layout.size.x = std::max(layout.size.x, line.width);
    if (next > n) break;
    i = next;
  }
  layout.size.y = layout.line_height * static_cast<float>(layout.lines.size());
  return layout;
}

glm::vec2 MeasureText(std::string_view utf8, float pixel_size, float wrap_width) {
  return LayoutText(DefaultFont(), utf8, pixel_size, wrap_width).size;
}

}  // namespace rl
