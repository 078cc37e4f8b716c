/*
 * Passes a tester's banner requests on to the ad facade and writes the current state to a label,
 * starting from "No Banner". The operations are registered by name so that they can be called from
 * bound buttons.
 */
#include "ads/demo_ads_caller.h"

#include "flow/ads_facade.h"

namespace rl {

void DemoAdsCaller::Awake() { SetStatus("No Banner"); }

// Hides whatever is up before loading, so the adaptive banner does not join an earlier one.
void DemoAdsCaller::ShowAdaptiveBanner() {
  MarlinAdsHelperClass::HideAllBannerAds();
  MarlinAdsHelperClass::LoadAdpativeBanner();
  MarlinAdsHelperClass::ShowAdaptiveBanner();
  SetStatus("Showing Adaptive Banner");
}

void DemoAdsCaller::HideAllBanners() {
  MarlinAdsHelperClass::HideSimpleBanner();
  MarlinAdsHelperClass::HideSmartBanner();
  MarlinAdsHelperClass::HideRectangleAd();
  MarlinAdsHelperClass::HideAdaptiveBanner();
}

// Without a label the text is dropped.
void DemoAdsCaller::SetStatus(std::string text) {
  if (ui::Text* label = status.get()) label->text = std::move(text);
}

void DemoAdsCaller::Describe(TypeBuilder<DemoAdsCaller>& t) {
  t.Field("status", &DemoAdsCaller::status)
      .Op("ShowAdaptiveBanner", &DemoAdsCaller::ShowAdaptiveBanner)
      .Op("HideAllBanners", &DemoAdsCaller::HideAllBanners)
      .Op("SetStatus", &DemoAdsCaller::SetStatus);
}

RL_REGISTER(DemoAdsCaller);
RL_REGISTER(AdvertisementTest);

}  // namespace rl
