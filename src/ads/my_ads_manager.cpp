/*
 * Passes a scene's ad requests straight to MarlinAdsHelperClass and keeps no ad state of its own.
 * Start puts up the smart banner unasked; the other operations run only when called.
 */
#include "ads/my_ads_manager.h"

#include "flow/ads_facade.h"
#include "platform/game_object.h"

namespace rl {

Ref<MyAdsManager> MyAdsManager::instance;

// With several managers, the one that woke last holds the reference.
void MyAdsManager::Awake() { instance = this; }
void MyAdsManager::Start() { showSmartBanner(); }
void MyAdsManager::showSmartBanner() { MarlinAdsHelperClass::ShowSmartBanner(); }
void MyAdsManager::hideSmartBanner() { MarlinAdsHelperClass::HideSmartBanner(); }
// Asks the helper for its video ad, whatever the name suggests.
void MyAdsManager::showInterstial() { MarlinAdsHelperClass::ShowVideoAd(); }
void MyAdsManager::showRectBAnner() { MarlinAdsHelperClass::ShowRectBanner(); }
void MyAdsManager::hideRectBAnner() { MarlinAdsHelperClass::HideRectangleAd(); }
void MyAdsManager::LoadRectBanner() { MarlinAdsHelperClass::LoadRectBanner(); }

void MyAdsManager::Describe(TypeBuilder<MyAdsManager>& t) {
  // Callers bind by these exact strings, odd spellings included.
  t.Static("instance", &MyAdsManager::instance)
      .Op("showSmartBanner", &MyAdsManager::showSmartBanner)
      .Op("hideSmartBanner", &MyAdsManager::hideSmartBanner)
      .Op("showInterstial", &MyAdsManager::showInterstial)
      .Op("showRectBAnner", &MyAdsManager::showRectBAnner)
      .Op("hideRectBAnner", &MyAdsManager::hideRectBAnner)
      .Op("LoadRectBanner", &MyAdsManager::LoadRectBanner);
}

RL_REGISTER(MyAdsManager);

}  // namespace rl
