#pragma once
// UTF-8 decoding for text layout.
#include <string_view>
#include <vector>

namespace rl {

/// The code points of a UTF-8 string; each malformed sequence becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace rl
