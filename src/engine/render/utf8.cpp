/*
 * Decodes in one pass: the lead byte sets the sequence length and the smallest value that length
 * may hold, and continuation bytes add six bits each.
 */
#include "engine/render/utf8.h"

namespace rl {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    for (; j <= i + extra; ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) break;
      // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (j != i + extra + 1) {  // truncated: resume at the byte that broke the sequence
      out.push_back(kReplacement);
      // j is at least i + 1 here, so the loop still advances.
      i = j;
      continue;
    }
    // C0 80 decodes to 0, below min 0x80, and gives one replacement for both bytes.
    const bool overlong = cp < min;
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    out.push_back(overlong || surrogate || cp > 0x10FFFF ? kReplacement : cp);
    i = j;
  }
  return out;
}

}  // namespace rl
