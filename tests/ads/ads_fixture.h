#pragma once
// A headless world with the ad layer wired to the game's facade, and helpers to run frames of
// real time (the ad layer's clock).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "flow/ads_facade.h"
#include "kit/ads/ads_plugin.h"
#include "kit/ads/mediation_settings.h"
#include "platform/application.h"
#include "platform/prefs.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

class AdsTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  AdsTest() {
    MediationSettings::ResetToDefaults();
    AdsPlugin::onCompleteRewardedVideo().Clear();
    MarlinAdsHelperClass::ConnectWrapper();
  }
  ~AdsTest() override {
    AdsPlugin::onCompleteRewardedVideo().Clear();
    AdsPlugin::SetAfterInitialise({});
    MediationSettings::ResetToDefaults();
    Application::ResetForTests();
  }

  AdsPlugin* MakeWrapper() {
    ads = GameObject::Create("AdsPlugin")->AddComponent<AdsPlugin>();
    return ads;
  }
  void Seconds(double s) { world.RunFor(s, kFrame); }
  /// The wrapper started and every ad of LoadAllAds loaded.
  void StartAndLoad(bool consent) {
    ads->initiliazePlugin(consent);
    Seconds(ads->loadSeconds + 0.1);
  }
  void WatchToTheEnd() { Seconds(ads->rewardedVideoSeconds + 0.1); }

  AdsPlugin* ads = nullptr;
};

}  // namespace rl::test
