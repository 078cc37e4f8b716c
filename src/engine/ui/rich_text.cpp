// A text with markup: style tags are dropped from what is shown, link spans
// are remembered so that a tap can name the link under it.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "engine/ui/layout.h"
#include "platform/ui.h"

namespace rl::ui {

// Turns marked-up text into plain text plus a list of link spans, and maps screen points to those
// spans. Parse works on demand and keeps its result, so the queries call it first. LinkAt and
// LinkPoint then lay the shown text out again through PlaceGlyphs, whose boxes carry byte offsets,
// and LinkOfByte matches these with the spans. Offsets in a link count bytes of the shown text,
// not of the markup. A click goes through LinkAt to onLinkClicked.
RL_REGISTER(RichText);

namespace {

// Tags the markup knows; anything else between angle brackets is shown as written.
constexpr std::array<std::string_view, 12> kTags = {
    "b", "i", "u", "s", "color", "size", "link", "font", "mark", "sup", "sub", "align"};

bool KnownTag(std::string_view name) {
  return std::find(kTags.begin(), kTags.end(), name) != kTags.end();
}

// Strips one pair of matching quotes; a lone quote or a mismatched pair stays as it is.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

/// Byte offset where each code point starts, decoded exactly as DecodeUtf8
/// does (one entry per code point it returns, malformed bytes included).
std::vector<size_t> CodePointStarts(std::string_view text) {
  std::vector<size_t> starts;
  size_t i = 0;
  while (i < text.size()) {
    starts.push_back(i);
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    if (lead < 0x80)
      extra = 0;
    else if ((lead & 0xE0) == 0xC0)
      extra = 1;
    else if ((lead & 0xF0) == 0xE0)
      extra = 2;
    else if ((lead & 0xF8) == 0xF0)
      extra = 3;
    else {
      // A stray continuation byte or an invalid lead byte counts as one code point of its own.
      ++i;
      continue;
    }
    size_t j = i + 1;
    // Stops at the first byte that does not continue the sequence, so that byte starts the next
    // code point: E2 82 41 gives the starts 0 and 2.
    for (; j <= i + extra; ++j)
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) break;
    i = j;
  }
  return starts;
}

bool IsBlank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == U'\r' || cp == U'\n'; }

/// One drawn glyph: where its bytes start in the shown text and its box on screen.
struct GlyphBox {
  size_t byte;
  int line;
  Rect box;
};

/// The glyphs as the renderer places them (same layout, same alignment).
std::vector<GlyphBox> PlaceGlyphs(const RichText& t, const std::string& shown) {
  std::vector<GlyphBox> out;
  float scale = 1.0f;
  const Rect rect = ComputeScreenRect(t.gameObject(), &scale);
  const float px = static_cast<float>(t.fontSize) * scale;
  const Font* font = DefaultFont();
  // Width 0 stands for no wrapping, so a wrapped text in a rectangle of no width asks for 1 pixel
  // instead.
  const TextLayout layout = LayoutText(font, shown, px, t.wrap ? std::max(rect.w, 1.0f) : 0.0f);

  // Visible glyphs of the layout are the non-blank code points, in order.
  const std::vector<size_t> starts = CodePointStarts(shown);
  const std::vector<char32_t> cps = DecodeUtf8(shown);
  std::vector<size_t> visible;
  for (size_t k = 0; k < cps.size() && k < starts.size(); ++k)
    if (!IsBlank(cps[k])) visible.push_back(starts[k]);
  // Glyphs and code points are paired by index alone. With differing counts the pairs would name
  // wrong bytes, so no boxes are returned and no link is hit.
  if (visible.size() != layout.glyphs.size()) return out;

  float top = rect.y;
  const TextAlignV v = AlignV(t.alignment);
  const TextAlignH h = AlignH(t.alignment);
  if (v == TextAlignV::Middle) top += (rect.h - layout.size.y) * 0.5f;
  if (v == TextAlignV::Bottom) top += rect.h - layout.size.y;
  for (size_t g = 0; g < layout.glyphs.size(); ++g) {
    const PlacedGlyph& placed = layout.glyphs[g];
    const float lineWidth = layout.lines[static_cast<size_t>(placed.line)].width;
    float left = rect.x;
    if (h == TextAlignH::Center) left += (rect.w - lineWidth) * 0.5f;
    if (h == TextAlignH::Right) left += rect.w - lineWidth;
    const float advance = font ? font->Advance(placed.codepoint, layout.pixel_size)
                               : 0.55f * static_cast<float>(layout.pixel_size);
    out.push_back({visible[g],
                   placed.line,
                   {left + placed.pen_x, top + layout.line_height * static_cast<float>(placed.line),
                    advance, layout.line_height}});
  }
  return out;
}

const RichText::Link* LinkOfByte(const std::vector<RichText::Link>& links, size_t byte) {
  // Spans are half open: the byte at end already belongs to what follows the link.
  for (const auto& l : links)
    if (byte >= l.begin && byte < l.end) return &l;
  return nullptr;
}

}  // namespace

void RichText::Parse() const {
  // parsed_ tells a text that was never parsed from an empty one that was. The whole text is
  // compared, so whoever assigns it need not announce the change.
  if (parsed_ && parsedFrom_ == text) return;
  parsed_ = true;
  parsedFrom_ = text;
  shown_.clear();
  links_.clear();
  bool inLink = false;
  const std::string_view src = text;
  size_t i = 0;
  while (i < src.size()) {
    if (src[i] == '<') {
      const size_t close = src.find('>', i + 1);
      const size_t reopen = src.find('<', i + 1);
      // Another '<' before the '>' means that this one opens no tag; it is shown as a character
      // and the scan goes on to the next.
      if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
        std::string_view body = src.substr(i + 1, close - i - 1);
        const bool closing = !body.empty() && body.front() == '/';
        if (closing) body.remove_prefix(1);
        const size_t eq = body.find('=');
        // The name ends at the first '=' or space. With neither, both searches give npos and the
        // whole body is the name.
        const std::string_view name = body.substr(0, std::min(eq, body.find(' ')));
        if (KnownTag(name)) {
          if (name == "link") {
            if (inLink) links_.back().end = shown_.size();  // an unclosed link ends at the next
            inLink = !closing;
            // Both offsets start at the current length of shown_; end is set when the link closes.
            // With "here" linked in "Go here." the span becomes 3 to 7.
            if (!closing)
              links_.push_back(
                  {std::string(Unquote(eq == std::string_view::npos ? std::string_view()
                                                                    : body.substr(eq + 1))),
                   shown_.size(), shown_.size()});
          }
          i = close + 1;
          continue;
        }
      }
    }
    shown_.push_back(src[i]);
    ++i;
  }
  if (inLink) links_.back().end = shown_.size();
  // A link around no text has no glyph to tap. This has to wait until the last open link has its
  // end, since begin equals end until then.
  std::erase_if(links_, [](const Link& l) { return l.begin == l.end; });
}

std::string RichText::displayedText() const {
  Parse();
  return shown_;
}

const std::vector<RichText::Link>& RichText::links() const {
  Parse();
  return links_;
}

std::optional<std::string> RichText::LinkAt(glm::vec2 p) const {
  Parse();
  if (links_.empty()) return std::nullopt;
  const std::vector<GlyphBox> boxes = PlaceGlyphs(*this, shown_);
  for (size_t g = 0; g < boxes.size(); ++g) {
    const Rect& b = boxes[g].box;
    if (p.y < b.y || p.y >= b.y + b.h) continue;
    if (RectContains(b, p)) {
      if (const Link* l = LinkOfByte(links_, boxes[g].byte)) return l->name;
      return std::nullopt;
    }
    // Between two glyphs of one line (a space, kerning): inside a link when both sides are.
    if (g + 1 < boxes.size() && boxes[g + 1].line == boxes[g].line && p.x >= b.x + b.w &&
        p.x < boxes[g + 1].box.x) {
      // Links are compared by address, not by name: the gap between two neighbouring links that
      // share a name belongs to neither.
      const Link* a = LinkOfByte(links_, boxes[g].byte);
      if (a && a == LinkOfByte(links_, boxes[g + 1].byte)) return a->name;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Gives the centre of the first visible glyph in a link of that name, or nullopt when no such
// glyph is placed.
std::optional<glm::vec2> RichText::LinkPoint(std::string_view linkName) const {
  Parse();
  const std::vector<GlyphBox> boxes = PlaceGlyphs(*this, shown_);
  for (const GlyphBox& g : boxes) {
    const Link* l = LinkOfByte(links_, g.byte);
    if (l && l->name == linkName) return RectCenter(g.box);
  }
  return std::nullopt;
}

void RichText::OnPointerClick(const PointerEvent& e) {
  // LinkAt returns its own copy of the name, so it outlives a handler that changes the text and
  // causes a new parse.
  if (auto name = LinkAt(e.position)) onLinkClicked.Invoke(*name);
}

void RichText::Describe(TypeBuilder<RichText>& t) {
  t.Property("links", [](const RichText& r) {
    std::vector<std::string> names;
    for (const auto& l : r.links()) names.push_back(l.name);
    return names;
  });
}

}  // namespace rl::ui
