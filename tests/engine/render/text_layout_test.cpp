/*
 * Checks text measuring and line layout with the installed game font, then layout without a font,
 * pixel size rounding, UTF-8 decoding and the loading of font files. The layout cases measure
 * pieces of a string with Width and build wrap widths and expected line widths from them, so the
 * font's exact advances are not written down here. Glyph counts and indices refer to drawn glyphs
 * only, in which spaces have no entry. Cases that need the game font are skipped where it is not
 * installed.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/utf8.h"
#include "platform/log.h"
#include "platform/render.h"

namespace rl {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the bodies may use DefaultFont() without
  // testing it for null.
  void SetUp() override {
    if (!DefaultFont()) GTEST_SKIP() << "the game font " << kDefaultFontPath << " is not installed";
  }
  static float Width(const char* text, float size = 20.0f) { return MeasureText(text, size).x; }
  static float LineHeight(float size = 20.0f) {
    // The font is asked at the quantized size, a whole number of pixels, the same size that
    // LayoutText is expected to use for its line height.
    return DefaultFont()->LineHeight(QuantizePixelSize(size));
  }
};

TEST_F(TextLayoutTest, EmptyTextIsOneEmptyLine) {
  const glm::vec2 size = MeasureText("", 20.0f);
  EXPECT_EQ(size.x, 0.0f);
  EXPECT_FLOAT_EQ(size.y, LineHeight());
  EXPECT_GT(LineHeight(), 20.0f) << "DejaVu's line is taller than its em";
}

TEST_F(TextLayoutTest, WidthAddsUpAndScalesWithSize) {
  EXPECT_GT(Width("A"), 5.0f);
  EXPECT_NEAR(Width("HHHH"), 4.0f * Width("H"), 0.01f);
  // Doubling the size is held to half a pixel only, while repeating a letter at one size must add
  // up almost exactly.
  EXPECT_NEAR(Width("Hello", 40.0f), 2.0f * Width("Hello", 20.0f), 0.5f);
  EXPECT_EQ(Width("ab   "), Width("ab")) << "trailing spaces take no width";
  EXPECT_GT(Width("a b"), Width("ab"));
}

TEST_F(TextLayoutTest, KerningTightensPairs) { EXPECT_LT(Width("AV"), Width("A") + Width("V")); }

TEST_F(TextLayoutTest, NewlinesStartLines) {
  // The final newline opens a third, empty line, so the height is three lines; the width is that
  // of the widest line.
  const glm::vec2 size = MeasureText("wide line\nab\n", 20.0f);
  EXPECT_FLOAT_EQ(size.y, 3.0f * LineHeight());
  EXPECT_FLOAT_EQ(size.x, Width("wide line"));
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
  // The spare pixel keeps float rounding from pushing "beta" down, and is far too little for
  // another word.
  const float width = Width("alpha beta") + 1.0f;
  const TextLayout layout = LayoutText(DefaultFont(), "alpha beta gamma", 20.0f, width);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, Width("alpha beta"));
  EXPECT_FLOAT_EQ(layout.lines[1].width, Width("gamma"));
  EXPECT_EQ(layout.glyphs.size(), 14u) << "spaces are not drawn";
  EXPECT_EQ(layout.glyphs[9].codepoint, U'g');
  EXPECT_EQ(layout.glyphs[9].line, 1);
  EXPECT_EQ(layout.glyphs[9].pen_x, 0.0f) << "the space at the break is dropped";
  EXPECT_EQ(LayoutText(DefaultFont(), "alpha beta gamma", 20.0f, 0.0f).lines.size(), 1u)
      << "no wrap width, no wrapping";
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheWidth) {
  // Room for "abc" and half a pixel. The other letters have widths of their own, so the number of
  // lines is only bounded from below, while the glyph count shows that no letter is lost or
  // doubled at a break.
  const float width = Width("abc") + 0.5f;
  const TextLayout layout = LayoutText(DefaultFont(), "abcdefghij", 20.0f, width);
  EXPECT_GE(layout.lines.size(), 3u);
  EXPECT_EQ(layout.glyphs.size(), 10u);
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width);
}

TEST_F(TextLayoutTest, AVeryNarrowWidthStillPlacesEveryGlyph) {
  // One pixel is narrower than any of these letters, so each line has to accept one glyph that
  // does not fit, or the layout could never advance. Four letters give four lines; the space makes
  // neither a line nor a glyph.
  const TextLayout layout = LayoutText(DefaultFont(), "ab cd", 20.0f, 1.0f);
  EXPECT_EQ(layout.lines.size(), 4u);
  EXPECT_EQ(layout.glyphs.size(), 4u);
}

TEST_F(TextLayoutTest, ReadsUtf8) {
  const TextLayout layout = LayoutText(DefaultFont(), "Größe €", 20.0f, 0.0f);
  // Five letters and the euro sign, each one glyph whether it takes one, two or three bytes. The
  // space is not listed, which puts the euro sign at index 5.
  ASSERT_EQ(layout.glyphs.size(), 6u);
  EXPECT_EQ(layout.glyphs[2].codepoint, U'ö');
  EXPECT_EQ(layout.glyphs[5].codepoint, U'€');
}

// --- Scripts other than Latin

std::vector<char32_t> Shown(const TextLayout& layout, int line = 0) {
  // Keeps the order in which the layout lists its glyphs, from left to right on the line. For
  // right-to-left text the letter read last therefore comes first.
  std::vector<char32_t> out;
  for (const PlacedGlyph& g : layout.glyphs)
    if (g.line == line) out.push_back(g.codepoint);
  return out;
}

TEST_F(TextLayoutTest, ChineseAndJapaneseComeFromTheFallbackFont) {
  const Font* font = DefaultFont();
  // Without this the checks below would prove nothing about the fallback, since the glyphs could
  // come from the game font.
  ASSERT_FALSE(font->HasGlyph(U'\u4e2d')) << "the game font itself has no Chinese";
  for (char32_t cp : {U'\u4e2d', U'\u6587', U'\u3042', U'\u30b2'}) {  // 中 文 あ ゲ
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_GT(font->Advance(cp, 20), 15.0f) << "a full-width glyph, not a missing-glyph box";
    EXPECT_GT(font->Rasterize(cp, 20).width, 8);
  }
  EXPECT_NEAR(Width("\u4e2d\u6587"), 2.0f * Width("\u4e2d"), 0.01f);
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  // Full-width characters share one advance, so widths can be given in characters: 3.5 of them
  // hold three and leave the other two for the second line.
  const float one = Width("\u4e2d");
  // 中文中文。 in a box three characters wide: 中文中 / 文。 — never "。" alone on a line.
  const TextLayout layout =
      LayoutText(DefaultFont(), "\u4e2d\u6587\u4e2d\u6587\u3002", 20.0f, one * 3.5f);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(Shown(layout, 0).size(), 3u);
  EXPECT_EQ(Shown(layout, 1), (std::vector<char32_t>{U'\u6587', U'\u3002'}));
  // Latin words among them still break only at spaces.
  const TextLayout mixed =
      LayoutText(DefaultFont(), "Ridgeline \u4e2d\u6587", 20.0f, Width("Ridgeline") + one * 0.5f);
  ASSERT_EQ(mixed.lines.size(), 2u);
  EXPECT_EQ(Shown(mixed, 0).size(), 9u);
}

TEST_F(TextLayoutTest, ArabicIsJoinedAndReadRightToLeft) {
  // "العب" (play): alef-lam ligature, then ain and beh joined, drawn from the right.
  const TextLayout layout = LayoutText(DefaultFont(), "\u0627\u0644\u0639\u0628", 20.0f, 0.0f);
  EXPECT_TRUE(layout.right_to_left);
  const std::vector<char32_t> shown = Shown(layout);
  ASSERT_FALSE(shown.empty());
  // The source letters are U+06xx, and the Arabic presentation forms start at U+FB50, so one
  // letter left unshaped would fail here.
  for (char32_t cp : shown) EXPECT_GE(cp, 0xFB50u) << "every letter in its contextual form";
  // The word's last letter, beh, in its final form (U+FE90) is drawn first, on the left.
  EXPECT_EQ(shown.front(), U'\uFE90');
  for (size_t i = 1; i < layout.glyphs.size(); ++i)
    EXPECT_GT(layout.glyphs[i].pen_x, layout.glyphs[i - 1].pen_x) << "glyphs listed left to right";
  // A number inside Arabic keeps its digits in their own order.
  const TextLayout day = LayoutText(DefaultFont(), "\u0627\u0644\u064a\u0648\u0645 12", 20.0f, 0);
  // The number is read last, so it stands at the far left and takes the first two places.
  // Reversing the whole line character by character would give 2 before 1.
  const std::vector<char32_t> dayShown = Shown(day);
  ASSERT_GE(dayShown.size(), 2u);
  EXPECT_EQ(dayShown[0], U'1');
  EXPECT_EQ(dayShown[1], U'2');
  EXPECT_FALSE(LayoutText(DefaultFont(), "Play 12", 20.0f, 0).right_to_left);
}

TEST_F(TextLayoutTest, WrappedArabicLinesEachReadFromTheRight) {
  // Two words, one per line: the first word read (the right-hand one) is on line 0.
  const char* text = "\u0623\u0644\u0639\u0627\u0628 \u0623\u062e\u0631\u0649";  // ألعاب أخرى
  const float first = Width("\u0623\u0644\u0639\u0627\u0628");
  // Two pixels beyond the first word leave no room for the second.
  const TextLayout layout = LayoutText(DefaultFont(), text, 20.0f, first + 2.0f);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.lines[0].width, first, 0.01f);
  EXPECT_EQ(Shown(LayoutText(DefaultFont(), "\u0623\u0644\u0639\u0627\u0628", 20.0f, 0)),
            Shown(layout, 0));
}

// With no font the metrics are fixed fractions of the size: 0.55 for each character's advance and
// 1.2 for a line. Three characters at 20 pixels give 33 across, and two lines give 48 down.
TEST(TextLayoutWithoutFont, UsesStandInMetrics) {
  const TextLayout layout = LayoutText(nullptr, "abc\nd", 20.0f, 0.0f);
  EXPECT_FLOAT_EQ(layout.size.x, 3 * 0.55f * 20.0f);
  EXPECT_FLOAT_EQ(layout.size.y, 2 * 1.2f * 20.0f);
}

// Sizes go to the nearest whole pixel and stay within 1 to 512, so zero and negative sizes still
// give a usable one.
TEST(QuantizePixelSize, RoundsAndClamps) {
  EXPECT_EQ(QuantizePixelSize(15.6f), 16);
  EXPECT_EQ(QuantizePixelSize(0.2f), 1);
  EXPECT_EQ(QuantizePixelSize(-3.0f), 1);
  EXPECT_EQ(QuantizePixelSize(5000.0f), 512);
}

// A malformed sequence becomes one U+FFFD however many bytes it spans, and decoding goes on with
// the next character that can be read.
TEST(DecodeUtf8, DecodesAndReplacesMalformedSequences) {
  struct Case {
    const char* text;
    std::u32string expected;
  };
  // Two literals are split in the middle because a hex escape takes every hex digit after it: the
  // letter a or A would otherwise become part of the escape.
  const Case cases[] = {
      {"Az", U"Az"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xFF"
       "a",
       U"\uFFFDa"},
      {"\xE2\x82"
       "A",
       U"\uFFFDA"},                     // truncated, the next character survives
      {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
      {"\xE2", U"\uFFFD"},              // cut at the end
  };
  for (const Case& c : cases) {
    const std::vector<char32_t> got = DecodeUtf8(c.text);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.text;
  }
}

// A font file is mapped, not read: what is not a usable font (missing, a folder, empty, too short
// for its own header, not TrueType at all) is refused with a warning naming it, never read past
// its end.
TEST(FontLoad, UnusableFilesAreRefusedWithAWarning) {
  const std::string dir = ::testing::TempDir();
  const std::string empty = dir + "/rl_font_empty.ttf", tiny = dir + "/rl_font_tiny.ttf",
                    junk = dir + "/rl_font_junk.ttf";
  // Opening the stream creates the file; nothing is written to it.
  std::ofstream(empty, std::ios::binary).flush();
  std::ofstream(tiny, std::ios::binary) << "\x00\x01";
  // Long enough to hold a header, so only its contents can rule it out.
  std::ofstream(junk, std::ios::binary) << std::string(4096, 'x');
  for (const std::string& path : {dir + "/rl_no_such_font.ttf", dir, empty, tiny, junk}) {
    // A new capture for each path, so that the count of exactly one warning belongs to that path
    // alone.
    log::Capture capture;
    EXPECT_EQ(Font::Load(path), nullptr) << path;
    EXPECT_EQ(capture.Count(log::Level::Warning), 1) << path;
    EXPECT_TRUE(capture.Contains(path)) << path;
  }
  // Only the files written above are removed; the other two paths are a missing file and the
  // temporary folder itself.
  for (const std::string& path : {empty, tiny, junk}) std::remove(path.c_str());
}

TEST(FontLoad, AMappedFontMeasuresAndDraws) {
  std::unique_ptr<Font> font = Font::Load(kDefaultFontPath);
  if (!font) GTEST_SKIP() << "the game font " << kDefaultFontPath << " is not installed";
  EXPECT_TRUE(font->HasGlyph(U'A'));
  EXPECT_FALSE(font->HasGlyph(U'\U0010FFFD'));
  const GlyphBitmap a = font->Rasterize(U'A', 32);
  ASSERT_GT(a.width, 0);
  ASSERT_GT(a.height, 0);
  int inked = 0;
  // Only pixels more than about half covered count, so faint edge pixels do not pass for ink.
  for (std::uint8_t c : a.coverage) inked += c > 128;
  EXPECT_GT(inked, a.width);  // a real letter, not a blank box
  EXPECT_GT(font->Advance(U'W', 32), font->Advance(U'i', 32));
}

}  // namespace
}  // namespace rl
