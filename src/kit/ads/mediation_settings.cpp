/*
 * Holds the starting values of the shared ad settings and can restore them while the program runs.
 * Each default is a constant used twice, once where the setting is defined and once in the reset,
 * so the two cannot drift apart in value.
 */
#include "kit/ads/mediation_settings.h"

namespace rl {

namespace {
// The compiled-in defaults, in one place. The simple banner uses the ad layer's published test
// unit, which always fills.
constexpr const char* kApplicationId = "ridgeline-app~0001";
constexpr const char* kSmartBanner = "ridgeline/banner/smart";
constexpr const char* kSimpleBannerTestUnit = "test/banner";
constexpr const char* kAdaptiveBanner = "ridgeline/banner/adaptive";
constexpr const char* kRectangle = "ridgeline/banner/rectangle";
constexpr const char* kRewarded = "ridgeline/rewarded";
constexpr const char* kVideoInterstitial = "ridgeline/interstitial/video";
constexpr const char* kCpInterstitial = "ridgeline/interstitial/cross-promotion";
}  // namespace

std::string MediationSettings::applicationId = kApplicationId;
std::string MediationSettings::smartBannerAdUnitId = kSmartBanner;
std::string MediationSettings::simpleBannerAdUnitId = kSimpleBannerTestUnit;
std::string MediationSettings::adaptiveBannerAdUnit = kAdaptiveBanner;
std::string MediationSettings::rectangleAdUnitId = kRectangle;
std::string MediationSettings::rewardedAdUnitId = kRewarded;
// Starts empty, so ad requests carry only the simulator's test device until an id is set.
std::string MediationSettings::testDeviceIDForAdmob;
std::string MediationSettings::videoInterstial = kVideoInterstitial;
std::string MediationSettings::cpInterstial = kCpInterstitial;
AdPosition MediationSettings::adaptiveBannerAdPosition = AdPosition::Top;
AdPosition MediationSettings::bannerPosition = AdPosition::Top;
AdSize MediationSettings::bannerSize = AdSize::SmartBanner;
// Until the player agrees, requests are built with "npa" set to "1".
bool MediationSettings::userConsent = false;

// A newly added setting needs a line here too, or it keeps its changed value after a reset.
// Requests that were already built keep the consent they were made with.
void MediationSettings::ResetToDefaults() {
  applicationId = kApplicationId;
  smartBannerAdUnitId = kSmartBanner;
  simpleBannerAdUnitId = kSimpleBannerTestUnit;
  adaptiveBannerAdUnit = kAdaptiveBanner;
  rectangleAdUnitId = kRectangle;
  rewardedAdUnitId = kRewarded;
  testDeviceIDForAdmob.clear();
  videoInterstial = kVideoInterstitial;
  cpInterstial = kCpInterstitial;
  adaptiveBannerAdPosition = AdPosition::Top;
  bannerPosition = AdPosition::Top;
  bannerSize = AdSize::SmartBanner;
  userConsent = false;
}

}  // namespace rl
