#pragma once
// The one door from game code to ads: names the ad kinds and forwards to the ad-mediation
// wrapper. Class-wide, with no state of its own. Every banner load or show first hides every
// banner kind, so at most one banner is up at a time. Without a wrapper every call does nothing.
#include <functional>
#include <string>

#include "kit/ads/ads_plugin.h"
#include "kit/ads/mediation_settings.h"

namespace rl {

class MarlinAdsHelperClass {
 public:
  /// True when the ad-mediation wrapper exists.
  static bool WrapperExists() { return AdsPlugin::Instance() != nullptr; }
  /// Makes the wrapper run LoadAllAds right after it is initialised (content wires it once).
  static void ConnectWrapper();

  static void LoadAllAds();
  static void LoadSmartBanner();
  static void LoadSimpleBanner();
  static void LoadAdpativeBanner();
  static void LoadRectBanner();
  static void LoadBanner(const std::string& id, AdSize size, AdPosition position);
  static void LoadRewardedVideo();

  static void ShowSmartBanner();
  static void ShowSimpleBanner();
  static void ShowAdaptiveBanner();
  static void ShowBanner(const std::string& id);
  static void ShowRectBanner();

  static void HideBanner(const std::string& id);
  static void HideSmartBanner();
  static void HideSimpleBanner();
  static void HideAdaptiveBanner();
  static void HideRectangleAd();
  static void HideAllBannerAds();

  /// The video interstitial, if loaded (one still loading is not shown later).
  static void ShowVideoAd();
  /// The cross-promotion interstitial, the same way.
  static void ShowCpAd();

  static bool IsRewardedAvailable();
  /// Shows the rewarded video. A given action runs once, when that video (or the next one
  /// watched to its end) completes.
  static void ShowRewardedVideo(std::function<void()> action = {});
  /// Raised for each rewarded video watched to its end.
  static ui::Signal<>& onCompleteRewardedVideo() { return AdsPlugin::onCompleteRewardedVideo(); }
};

}  // namespace rl
