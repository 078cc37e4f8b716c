#pragma once
// The one door from game code to ads.
#include "kit/ads/ads_plugin.h"

namespace rl {

class MarlinAdsHelperClass {
 public:
  /// True when the ad-mediation wrapper is running.
  static bool WrapperExists() { return AdsPlugin::Instance() != nullptr; }
  /// Asks the wrapper for a rewarded video; nothing without one.
  static void ShowRewardedVideo() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->ShowRewardedVideo();
  }
  /// Raised for each rewarded video watched to its end.
  static ui::Signal<>& onCompleteRewardedVideo() { return AdsPlugin::onCompleteRewardedVideo(); }
};

}  // namespace rl
