#pragma once
// Addresses and other values the game keeps as settings rather than in its code paths.
#include <string>

namespace rl {

/// The web page of the featured game opened from the level's "featured_game" button.
const std::string& FeaturedGameUrl();
void SetFeaturedGameUrl(std::string url);

/// The store page of the promoted game opened from the daily reward's "Santa" button.
const std::string& PromotedGameUrl();
void SetPromotedGameUrl(std::string url);
/// The game's own store page, opened by the main menu's "RateUs".
const std::string& RateUsUrl();
void SetRateUsUrl(std::string url);
/// The maker's catalogue page, opened by "MoreApps" on the main menu.
const std::string& MoreAppsUrl();
void SetMoreAppsUrl(std::string url);
/// The maker's catalogue page in English, opened by "Game_Featured" and the top bar's
/// "MoreApps".
const std::string& MoreAppsEnglishUrl();
void SetMoreAppsEnglishUrl(std::string url);

/// The store page of the promoted game opened from the loading screen.
const std::string& HotGameUrl();
void SetHotGameUrl(std::string url);

/// The cross-promotion server's base address (no trailing slash); the feed adds fixed paths.
const std::string& CrossPromotionServer();
void SetCrossPromotionServer(std::string base);

/// A well-known public address fetched only to learn whether the network is there.
const std::string& ConnectivityCheckUrl();
void SetConnectivityCheckUrl(std::string url);

}  // namespace rl
