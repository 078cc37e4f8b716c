#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fribidi.h>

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

/// Marks with no look of their own (joiners, direction marks, the shaper's filler).
bool IsInvisible(char32_t cp) {
  return cp == 0xFEFF || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x2069);
}

/// Scripts written without spaces between words: a line may break between any two characters.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

/// Punctuation that never starts a line, and brackets that never end one.
bool NoLineStart(char32_t cp) {
  static constexpr std::u32string_view kSet =
      U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF09\u300D\u300F\u3011\u3009\u300B"
      U"\u30FC\u30FB\u2026\uFF5E\u3005\u309D\u309E,.;:!?)]}%";
  return kSet.find(cp) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t cp) {
  static constexpr std::u32string_view kSet = U"\uFF08\u300C\u300E\u3010\u3008\u300A([{";
  return kSet.find(cp) != std::u32string_view::npos;
}

/// A line may break just before cps[j] (with nothing between) in text without spaces.
bool BreakBefore(const std::vector<char32_t>& cps, std::size_t j) {
  const char32_t before = cps[j - 1], here = cps[j];
  if (IsSpace(before) || IsSpace(here)) return false;
  return (IsCjk(before) || IsCjk(here)) && !NoLineStart(here) && !NoLineEnd(before);
}

/// One paragraph (text between newlines), shaped, in logical order, with what reordering its
/// lines needs when it holds right-to-left text.
struct Paragraph {
  std::vector<char32_t> cps;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  bool bidi = false;
};

Paragraph Shape(std::vector<char32_t> cps) {
  Paragraph p;
  const auto n = static_cast<FriBidiStrIndex>(cps.size());
  std::vector<FriBidiChar> str(cps.begin(), cps.end());
  p.types.resize(cps.size());
  fribidi_get_bidi_types(str.data(), n, p.types.data());
  p.bidi = std::any_of(p.types.begin(), p.types.end(),
                       [](FriBidiCharType t) { return FRIBIDI_IS_RTL(t); });
  if (p.bidi) {
    // Directions per the Unicode bidirectional algorithm, then Arabic joined into its
    // contextual forms (and ligatures), still in logical order so that lines break as read.
    std::vector<FriBidiBracketType> brackets(cps.size());
    fribidi_get_bracket_types(str.data(), n, p.types.data(), brackets.data());
    p.levels.resize(cps.size());
    p.direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), n, &p.direction,
                                            p.levels.data()) == 0) {
      p.bidi = false;  // out of memory inside the library: shown unshaped, left to right
    } else {
      std::vector<FriBidiArabicProp> joining(cps.size());
      fribidi_get_joining_types(str.data(), n, joining.data());
      fribidi_join_arabic(p.types.data(), n, p.levels.data(), joining.data());
      fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, p.levels.data(), n,
                    joining.data(), str.data());
    }
  }
  // Drop what has no look (a ligature leaves a filler behind), keeping the arrays in step.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < str.size(); ++i) {
    if (IsInvisible(str[i])) continue;
    p.cps.push_back(static_cast<char32_t>(str[i]));
    p.types[kept] = p.types[i];
    if (p.bidi) p.levels[kept] = p.levels[i];
    ++kept;
  }
  p.types.resize(kept);
  if (p.bidi) p.levels.resize(kept);
  return p;
}

/// Where each line of a paragraph starts and stops: [begin, end), greedy.
struct LineSpan {
  std::size_t begin, end;
};

std::vector<LineSpan> BreakLines(const std::vector<char32_t>& cps, const Metrics& m,
                                 float wrap_width) {
  std::vector<LineSpan> spans;
  const std::size_t n = cps.size();
  std::size_t i = 0;
  while (true) {
    const std::size_t start = i;
    std::size_t end = n, next = n;
    std::size_t break_end = n, break_next = n;  // the last place this line may stop
    float pen = 0.0f;
    char32_t previous = 0;
    for (std::size_t j = start; j < n; ++j) {
      const char32_t cp = cps[j];
      if (j > start && BreakBefore(cps, j)) break_end = j, break_next = j;
      const float kern = m.Kerning(previous, cp);
      if (wrap_width > 0.0f && !IsSpace(cp) && j > start &&
          pen + kern + m.Advance(cp) > wrap_width) {
        if (break_end != n) {
          end = break_end, next = break_next;
        } else {
          end = j, next = j;  // a word longer than the width breaks inside it
        }
        while (next < n && IsSpace(cps[next])) ++next;
        break;
      }
      if (IsSpace(cp)) break_end = j, break_next = j + 1;
      pen += kern + m.Advance(cp);
      previous = cp;
    }
    // Trailing spaces are not part of the line's ink.
    while (end > start && IsSpace(cps[end - 1])) --end;
    spans.push_back({start, end});
    if (next >= n) break;
    i = next;
  }
  return spans;
}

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
  const std::vector<char32_t> all = DecodeUtf8(utf8);

  bool first = true;
  for (std::size_t from = 0; from <= all.size();) {
    std::size_t to = from;
    while (to < all.size() && all[to] != U'\n') ++to;
    Paragraph p = Shape(std::vector<char32_t>(all.begin() + from, all.begin() + to));
    if (first) layout.right_to_left = p.bidi && FRIBIDI_IS_RTL(p.direction);
    first = false;
    // Each line is put into the order it is seen in once it is known where it stops.
    std::vector<FriBidiChar> visual(p.cps.begin(), p.cps.end());
    for (const LineSpan& span : BreakLines(p.cps, m, wrap_width)) {
      // A line that cannot be reordered (no memory: 0 comes back) keeps its logical order.
      if (p.bidi && span.end > span.begin) {
        const FriBidiLevel reordered =
            fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, p.types.data(),
                                 static_cast<FriBidiStrIndex>(span.end - span.begin),
                                 static_cast<FriBidiStrIndex>(span.begin), p.direction,
                                 p.levels.data(), visual.data(), nullptr);
        static_cast<void>(reordered);
      }
      TextLine line;
      const int line_index = static_cast<int>(layout.lines.size());
      float pen = 0.0f;
      char32_t previous = 0;
      for (std::size_t j = span.begin; j < span.end; ++j) {
        const auto cp = static_cast<char32_t>(visual[j]);
        pen += m.Kerning(previous, cp);
        if (!IsSpace(cp)) layout.glyphs.push_back({cp, pen, line_index});
        pen += m.Advance(cp);
        if (!IsSpace(cp)) line.width = pen;
        previous = cp;
      }
      layout.lines.push_back(line);
      layout.size.x = std::max(layout.size.x, line.width);
    }
    from = to + 1;
  }
  layout.size.y = layout.line_height * static_cast<float>(layout.lines.size());
  return layout;
}

glm::vec2 MeasureText(std::string_view utf8, float pixel_size, float wrap_width) {
  return LayoutText(DefaultFont(), utf8, pixel_size, wrap_width).size;
}

}  // namespace rl
