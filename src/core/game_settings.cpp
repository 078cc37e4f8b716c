#include "core/game_settings.h"

namespace rl {

namespace {
std::string& FeaturedUrl() {
  static std::string url = "https://ridgeline-game.org/featured";
  return url;
}
std::string& PromotedUrl() {
  static std::string url = "https://ridgeline-game.org/promoted";
  return url;
}
std::string& HotUrl() {
  static std::string url = "https://ridgeline-game.org/hot-game";
  return url;
}
}  // namespace

const std::string& FeaturedGameUrl() { return FeaturedUrl(); }
void SetFeaturedGameUrl(std::string url) { FeaturedUrl() = std::move(url); }
const std::string& HotGameUrl() { return HotUrl(); }
void SetHotGameUrl(std::string url) { HotUrl() = std::move(url); }

const std::string& PromotedGameUrl() { return PromotedUrl(); }
void SetPromotedGameUrl(std::string url) { PromotedUrl() = std::move(url); }

}  // namespace rl
