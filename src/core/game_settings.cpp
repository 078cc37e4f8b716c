/*
 * Holds the game's web addresses as replaceable strings, each with a built-in default. Each
 * private function owns one static string and returns it by reference; the public getter exposes
 * it as const and the setter moves a new value into it. Nothing here is written to the preference
 * store, so a replacement lasts only as long as the process.
 */
#include "core/game_settings.h"

namespace rl {

namespace {
// The string is built on the first call, so code running during static initialisation in another
// source file can already read or replace it.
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
std::string& CrossServer() {
  // Kept exactly as given to the setter; a trailing slash is not removed.
  static std::string base = "https://promo.ridgeline-game.org";
  return base;
}
std::string& Connectivity() {
  static std::string url = "https://example.com/";
  return url;
}
std::string& RateUs() {
  static std::string url = "https://ridgeline-game.org/store/ridgeline";
  return url;
}
std::string& MoreApps() {
  static std::string url = "https://ridgeline-game.org/store/developer";
  return url;
}
std::string& MoreAppsEnglish() {
  // Separate from MoreApps, so replacing one address leaves the other unchanged.
  static std::string url = "https://ridgeline-game.org/store/developer?hl=en";
  return url;
}
}  // namespace

const std::string& FeaturedGameUrl() { return FeaturedUrl(); }
void SetFeaturedGameUrl(std::string url) { FeaturedUrl() = std::move(url); }
const std::string& HotGameUrl() { return HotUrl(); }
void SetHotGameUrl(std::string url) { HotUrl() = std::move(url); }
const std::string& CrossPromotionServer() { return CrossServer(); }
void SetCrossPromotionServer(std::string base) { CrossServer() = std::move(base); }
const std::string& ConnectivityCheckUrl() { return Connectivity(); }
void SetConnectivityCheckUrl(std::string url) { Connectivity() = std::move(url); }
const std::string& RateUsUrl() { return RateUs(); }
void SetRateUsUrl(std::string url) { RateUs() = std::move(url); }
const std::string& MoreAppsUrl() { return MoreApps(); }
void SetMoreAppsUrl(std::string url) { MoreApps() = std::move(url); }
const std::string& MoreAppsEnglishUrl() { return MoreAppsEnglish(); }
void SetMoreAppsEnglishUrl(std::string url) { MoreAppsEnglish() = std::move(url); }

const std::string& PromotedGameUrl() { return PromotedUrl(); }
void SetPromotedGameUrl(std::string url) { PromotedUrl() = std::move(url); }

}  // namespace rl
