/*
 * Forwards ad requests to the mediation wrapper, adding the ad unit ids and the banner placement.
 * Once ConnectWrapper has hooked it up, LoadAllAds runs after the wrapper's initialisation and
 * requests both interstitials, the smart banner and the rewarded video. Show calls then refer to
 * the same ids that the load calls used.
 */
#include "flow/ads_facade.h"

#include <memory>

namespace rl {

namespace {
using S = MediationSettings;
// Looked up on every call and never kept, so callers must test for null each time.
AdsPlugin* Wrapper() { return AdsPlugin::Instance(); }
}  // namespace

void MarlinAdsHelperClass::ConnectWrapper() { AdsPlugin::SetAfterInitialise(&LoadAllAds); }

void MarlinAdsHelperClass::LoadAllAds() {
  AdsPlugin* ads = Wrapper();
  if (!ads) return;
  ads->LoadInterstitialAd(S::cpInterstial);
  ads->LoadInterstitialAd(S::videoInterstial);
  LoadSmartBanner();
  LoadRewardedVideo();
}

void MarlinAdsHelperClass::LoadSmartBanner() {
  HideAllBannerAds();
  LoadBanner(S::smartBannerAdUnitId, AdSize::SmartBanner, AdPosition::Top);
}

void MarlinAdsHelperClass::LoadSimpleBanner() {
  HideAllBannerAds();
  LoadBanner(S::simpleBannerAdUnitId, AdSize::Banner, AdPosition::Top);
}

void MarlinAdsHelperClass::LoadAdpativeBanner() {
  HideAllBannerAds();
  if (AdsPlugin* ads = Wrapper())
    ads->LoadAdaptiveBanner(S::adaptiveBannerAdUnit, S::adaptiveBannerAdPosition);
}

// Hides nothing first, unlike the other banner loads, so the rectangle can stand at the bottom
// right beside a banner at the top. The next load or show of another kind hides it.
void MarlinAdsHelperClass::LoadRectBanner() {
  if (AdsPlugin* ads = Wrapper())
    ads->requestRectangleAd(S::rectangleAdUnitId, AdPosition::BottomRight);
}

void MarlinAdsHelperClass::LoadBanner(const std::string& id, AdSize size, AdPosition position) {
  HideAllBannerAds();
  if (AdsPlugin* ads = Wrapper()) ads->loadBannerAd(id, size, position);
}

void MarlinAdsHelperClass::LoadRewardedVideo() {
  if (AdsPlugin* ads = Wrapper()) ads->LoadRewardedAd(S::rewardedAdUnitId);
}

void MarlinAdsHelperClass::ShowSmartBanner() {
  HideAllBannerAds();
  ShowBanner(S::smartBannerAdUnitId);
}

void MarlinAdsHelperClass::ShowSimpleBanner() {
  HideAllBannerAds();
  ShowBanner(S::simpleBannerAdUnitId);
}

void MarlinAdsHelperClass::ShowAdaptiveBanner() {
  HideAllBannerAds();
  ShowBanner(S::adaptiveBannerAdUnit);
}

void MarlinAdsHelperClass::ShowBanner(const std::string& id) {
  HideAllBannerAds();
  if (AdsPlugin* ads = Wrapper()) ads->ShowBanner(id);
}

void MarlinAdsHelperClass::ShowRectBanner() {
  if (AdsPlugin* ads = Wrapper()) ads->showRectangleAd();
}

void MarlinAdsHelperClass::HideBanner(const std::string& id) {
  if (AdsPlugin* ads = Wrapper()) ads->HideBanner(id);
}

void MarlinAdsHelperClass::HideSmartBanner() { HideBanner(S::smartBannerAdUnitId); }
void MarlinAdsHelperClass::HideSimpleBanner() { HideBanner(S::simpleBannerAdUnitId); }
void MarlinAdsHelperClass::HideAdaptiveBanner() { HideBanner(S::adaptiveBannerAdUnit); }

void MarlinAdsHelperClass::HideRectangleAd() {
  if (AdsPlugin* ads = Wrapper()) ads->hideRectangleAd();
}

// Covers the rectangle and the three ids from the settings. A banner loaded through LoadBanner
// under some other id is not reached and needs HideBanner. One request may run this twice:
// ShowSmartBanner calls it, and so does the ShowBanner inside.
void MarlinAdsHelperClass::HideAllBannerAds() {
  HideRectangleAd();
  HideAdaptiveBanner();
  HideSimpleBanner();
  HideSmartBanner();
}

void MarlinAdsHelperClass::ShowVideoAd() {
  if (AdsPlugin* ads = Wrapper()) ads->showInterstitialAd(S::videoInterstial, false);
}

void MarlinAdsHelperClass::ShowCpAd() {
  if (AdsPlugin* ads = Wrapper()) ads->showInterstitialAd(S::cpInterstial, false);
}

bool MarlinAdsHelperClass::IsRewardedAvailable() {
  AdsPlugin* ads = Wrapper();
  return ads && ads->IsRewardedAdAvailable(S::rewardedAdUnitId);
}

void MarlinAdsHelperClass::ShowRewardedVideo(std::function<void()> action) {
  AdsPlugin* ads = Wrapper();
  // Without a wrapper the action is dropped, neither run nor kept for later.
  if (!ads) return;
  if (action) {
    // A one-off action: it leaves the event after it ran, so a later video cannot pay it again.
    auto id = std::make_shared<int>(0);
    *id = onCompleteRewardedVideo().Add([id, action = std::move(action)] {
      onCompleteRewardedVideo().RemoveId(*id);
      action();
    });
  }
  // Comes after the subscription, so a completion raised during this very call still finds the
  // action.
  ads->ShowRewardedVideo(S::rewardedAdUnitId);
}

}  // namespace rl
