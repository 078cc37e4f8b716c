#include "core/game_settings.h"

namespace rl {

namespace {
std::string& FeaturedUrl() {
  static std::string url = "https://ridgeline-game.org/featured";
  return url;
}
}  // namespace

const std::string& FeaturedGameUrl() { return FeaturedUrl(); }
void SetFeaturedGameUrl(std::string url) { FeaturedUrl() = std::move(url); }

}  // namespace rl
