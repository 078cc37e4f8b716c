#pragma once
// Addresses and other values the game keeps as settings rather than in its code paths.
#include <string>

namespace rl {

/// The web page of the featured game opened from the level's "featured_game" button.
const std::string& FeaturedGameUrl();
void SetFeaturedGameUrl(std::string url);

}  // namespace rl
