// The ad layer through the game's facade: loading, banners one at a time, interstitials that
// reload after closing, rewarded videos that notify their subscribers once per completion.
#include <string>

#include "ads/demo_ads_caller.h"
#include "ads/my_ads_manager.h"
#include "ads_fixture.h"
#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl::test {
namespace {

using S = MediationSettings;

// Follows one start-up from request to display: the ads are in the loading state right after the
// call, become available after loadSeconds, and a banner still waits for an explicit show.
TEST_F(AdsTest, InitialisingLoadsEveryAdAndHandsConsentToTheNetworks) {
  MakeWrapper();
  ads->initiliazePlugin(true);
  EXPECT_TRUE(S::userConsent);
  EXPECT_TRUE(ads->pausesAppWhileAdCovers());
  // A fatal check, because the lines below index entries 3 and 4 and would read past a shorter
  // list.
  ASSERT_EQ(ads->mediationConsent().size(), 5u);
  EXPECT_EQ(ads->mediationConsent()[3].setting, "GDPR required");
  EXPECT_EQ(ads->mediationConsent()[4].value, "1");
  for (const std::string& id :
       {S::cpInterstial, S::videoInterstial, S::smartBannerAdUnitId, S::rewardedAdUnitId})
    EXPECT_EQ(ads->StateOf(id), AdState::Loading) << id;
  EXPECT_FALSE(MarlinAdsHelperClass::IsRewardedAvailable());
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_TRUE(MarlinAdsHelperClass::IsRewardedAvailable());
  EXPECT_FALSE(ads->BannerShown(S::smartBannerAdUnitId)) << "loaded, not shown yet";
  MarlinAdsHelperClass::ShowSmartBanner();
  EXPECT_TRUE(ads->BannerShown(S::smartBannerAdUnitId));
}

// Runs the same request with both consent values: consent false must send npa "1", consent true
// "0".
TEST_F(AdsTest, RequestsCarryTestDevicesKeywordAndNonPersonalisedFlag) {
  struct Case {
    bool consent;
    const char* npa;
  };
  for (Case c : {Case{false, "1"}, Case{true, "0"}}) {
    MakeWrapper();
    // Set before initialising, since the requests inspected below are created by that call.
    S::testDeviceIDForAdmob = "my-phone";
    ads->initiliazePlugin(c.consent);
    const AdRequest* r = ads->RequestOf(S::rewardedAdUnitId);
    // Stops the test before r is dereferenced if no request was recorded.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Extra("npa"), c.npa);
    EXPECT_EQ(r->keywords, std::vector<std::string>{"game"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(r->testDevices,
              (std::vector<std::string>{AdsPlugin::kSimulatorTestDevice, "my-phone"}));
    // Destroyed at once because a second wrapper removes itself, so the next pass needs the first
    // one gone before it makes its own.
    GameObject::DestroyNow(ads->gameObject());
  }
}

// Each handler is tied to its own object, so the event must serve two owners without one replacing
// the other.
TEST_F(AdsTest, TwoSubscribersBothHearOneCompletedVideoOnce) {
  MakeWrapper();
  StartAndLoad(false);
  int first = 0, second = 0;
  GameObject* a = GameObject::Create("ScreenA");
  GameObject* b = GameObject::Create("ScreenB");
  MarlinAdsHelperClass::onCompleteRewardedVideo().Add(a, [&] { ++first; });
  MarlinAdsHelperClass::onCompleteRewardedVideo().Add(b, [&] { ++second; });

  MarlinAdsHelperClass::ShowRewardedVideo();
  EXPECT_EQ(ads->adOnScreen(), S::rewardedAdUnitId);
  WatchToTheEnd();
  EXPECT_TRUE(ads->rewardEarned());
  // Watching to the end earns the reward, but the handlers wait for the close; the sum is 0 only
  // if neither counter has moved.
  EXPECT_EQ(first + second, 0) << "nothing before the video closes";
  // Goes through the real button, so the path of names under the ad layer is checked as well.
  GameObject::Find("AdsPlugin/AdLayer/RewardedVideo/Close")->GetComponent<ui::Button>()->Click();
  Seconds(kFrame);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Closed, it loads again; a further frame or a further close pays nothing more.
  EXPECT_EQ(ads->StateOf(S::rewardedAdUnitId), AdState::Loading);
  // No ad is up any more, so this close must not pay again. The second that follows has to cover
  // loadSeconds, as the video is expected to be loaded after it.
  ads->CloseAd();
  Seconds(1.0);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(MarlinAdsHelperClass::IsRewardedAvailable());
}

// Stops half a second short of the full length. The unpaid close must still free the screen and
// start a new load, or the player could not try again.
TEST_F(AdsTest, ClosingBeforeTheEndPaysNothingAndReloads) {
  MakeWrapper();
  StartAndLoad(false);
  int paid = 0;
  MarlinAdsHelperClass::onCompleteRewardedVideo().Add([&] { ++paid; });
  MarlinAdsHelperClass::ShowRewardedVideo();
  Seconds(ads->rewardedVideoSeconds - 0.5);
  ads->CloseAd();
  Seconds(kFrame);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(ads->adOnScreen(), "");
  EXPECT_EQ(ads->StateOf(S::rewardedAdUnitId), AdState::Loading);
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_TRUE(MarlinAdsHelperClass::IsRewardedAvailable());
}

TEST_F(AdsTest, NoVideoLoadedShowsNothingHoweverOftenAsked) {
  MakeWrapper();
  ads->initiliazePlugin(false);  // still loading
  int paid = 0;
  MarlinAdsHelperClass::onCompleteRewardedVideo().Add([&] { ++paid; });
  MarlinAdsHelperClass::ShowRewardedVideo();
  MarlinAdsHelperClass::ShowRewardedVideo();
  EXPECT_EQ(ads->adOnScreen(), "");
  // Waits well beyond the load, so a request that had been queued while loading would show itself
  // or pay by now.
  Seconds(10.0);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(ads->adOnScreen(), "");
}

// With the time scale at 0 game time stands still, so the video can finish only if it counts real
// time, the clock that Seconds advances.
TEST_F(AdsTest, VideoPlaysInRealTimeWhileTheGameIsPaused) {
  MakeWrapper();
  StartAndLoad(false);
  int paid = 0;
  MarlinAdsHelperClass::onCompleteRewardedVideo().Add([&] { ++paid; });
  Time::set_timeScale(0.0f);
  MarlinAdsHelperClass::ShowRewardedVideo();
  WatchToTheEnd();
  ads->CloseAd();
  Seconds(kFrame);
  EXPECT_EQ(paid, 1);
}

// The action is passed to the first showing only. Both videos are watched to the end, so a stored
// action that was not dropped after the first would bring the count to 2.
TEST_F(AdsTest, AnActionGivenWithTheVideoRunsOnceOnly) {
  MakeWrapper();
  StartAndLoad(false);
  int action = 0;
  MarlinAdsHelperClass::ShowRewardedVideo([&] { ++action; });
  WatchToTheEnd();
  ads->CloseAd();
  // The second showing needs the video reloaded; without this wait it would show nothing and the
  // count of 1 would prove nothing.
  Seconds(ads->loadSeconds + 0.1);
  MarlinAdsHelperClass::ShowRewardedVideo();
  WatchToTheEnd();
  ads->CloseAd();
  Seconds(kFrame);
  EXPECT_EQ(action, 1);
}

// Covers both answers to a show during loading: ShowVideoAd drops the request, while
// showInterstitialAd with true keeps it until the load ends.
TEST_F(AdsTest, InterstitialShowsOnlyWhenLoadedAndReloadsAfterClosing) {
  MakeWrapper();
  ads->initiliazePlugin(false);
  MarlinAdsHelperClass::ShowVideoAd();  // still loading, and not to be shown later
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_EQ(ads->adOnScreen(), "");
  MarlinAdsHelperClass::ShowVideoAd();
  EXPECT_EQ(ads->adOnScreen(), S::videoInterstial);
  EXPECT_TRUE(GameObject::Find("AdsPlugin/AdLayer/Interstitial"));
  ads->CloseAd();
  Seconds(kFrame);
  // The view is looked up one frame after the close, and the ad has gone back to loading by then.
  EXPECT_EQ(GameObject::Find("AdsPlugin/AdLayer/Interstitial"), nullptr);
  EXPECT_EQ(ads->StateOf(S::videoInterstial), AdState::Loading);

  // Asked to show itself on load, a loading interstitial does.
  ads->LoadInterstitialAd("later");
  ads->showInterstitialAd("later", true);
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_EQ(ads->adOnScreen(), "later");
}

// A banner along the top edge pushes canvases that keep clear of banners down, so it never
// hides the menu's top bar; a canvas that does not (the ad layer's own) stays put, the medium
// rectangle reserves no edge, and hiding the banner gives the room back.
TEST_F(AdsTest, ATopBannerKeepsClearCanvasesBelowIt) {
  MakeWrapper();
  StartAndLoad(false);
  // Builds a canvas with a 200 by 60 bar at its top left corner; the two canvases differ only in
  // keepClearOfBanners, so a difference in position comes from that flag.
  auto topBar = [](const char* name, bool keepClear) {
    GameObject* canvas = GameObject::Create(name);
    auto* c = canvas->AddComponent<ui::Canvas>();
    c->expand = true;
    c->keepClearOfBanners = keepClear;
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetParent(canvas->transform(), false);
    auto* rt = bar->AddComponent<ui::RectTransform>();
    rt->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 60.0f});
    return rt;
  };
  ui::RectTransform* clear = topBar("Menu", true);
  ui::RectTransform* plain = topBar("Overlay", false);
  // The starting position, with no banner up; the last check of the test expects the same value
  // again.
  EXPECT_EQ(clear->screenRect().y, 0.0f);

  MarlinAdsHelperClass::ShowSmartBanner();
  Seconds(kFrame);
  // Ad ids hold slashes, so the banner's view is found among the layer's children.
  Rect banner;
  GameObject* layer = GameObject::Find("AdsPlugin/AdLayer");
  ASSERT_NE(layer, nullptr);
  for (Transform* child : layer->transform()->children())
    if (child->gameObject()->name() == "Banner_" + S::smartBannerAdUnitId)
      banner = child->gameObject()->GetComponent<ui::RectTransform>()->screenRect();
  // A positive height shows that the loop found the banner's view. A banner at y 0 with height 50,
  // for example, puts its lower edge at 50, and the menu bar may start no higher than that.
  ASSERT_GT(banner.h, 0.0f);
  EXPECT_FLOAT_EQ(Screen::bannerTop(), banner.y + banner.h);
  EXPECT_GE(clear->screenRect().y, banner.y + banner.h);
  EXPECT_EQ(plain->screenRect().y, 0.0f);

  MarlinAdsHelperClass::LoadRectBanner();
  MarlinAdsHelperClass::ShowRectBanner();
  // The rectangle was asked for before it loaded, so its effect on the edges can be judged only
  // after the wait.
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_EQ(Screen::bannerBottom(), 0.0f) << "the rectangle is no edge banner";

  MarlinAdsHelperClass::HideAllBannerAds();
  Seconds(kFrame);
  EXPECT_EQ(Screen::bannerTop(), 0.0f);
  EXPECT_EQ(clear->screenRect().y, 0.0f);
}

// Showing the smart banner replaces whatever is up, and loading an adaptive one already hides it.
// The adaptive banner and the rectangle may stand together: both are asked for while loading and
// both appear once loaded.
TEST_F(AdsTest, OneBannerAtATime) {
  MakeWrapper();
  StartAndLoad(false);
  MarlinAdsHelperClass::ShowSmartBanner();
  MarlinAdsHelperClass::LoadAdpativeBanner();
  EXPECT_FALSE(ads->BannerShown(S::smartBannerAdUnitId)) << "hidden by the adaptive load";
  MarlinAdsHelperClass::ShowAdaptiveBanner();  // shows itself once loaded
  MarlinAdsHelperClass::LoadRectBanner();
  MarlinAdsHelperClass::ShowRectBanner();
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_TRUE(ads->BannerShown(S::adaptiveBannerAdUnit));
  EXPECT_TRUE(ads->BannerShown(S::rectangleAdUnitId));

  MarlinAdsHelperClass::ShowSmartBanner();
  EXPECT_TRUE(ads->BannerShown(S::smartBannerAdUnitId));
  EXPECT_FALSE(ads->BannerShown(S::adaptiveBannerAdUnit));
  EXPECT_FALSE(ads->BannerShown(S::rectangleAdUnitId));

  MarlinAdsHelperClass::ShowRectBanner();
  EXPECT_TRUE(ads->BannerShown(S::rectangleAdUnitId));
  // One call has to clear every kind, whichever of them is up, so all three ids are checked.
  MarlinAdsHelperClass::HideAllBannerAds();
  for (const std::string& id :
       {S::smartBannerAdUnitId, S::adaptiveBannerAdUnit, S::rectangleAdUnitId})
    EXPECT_FALSE(ads->BannerShown(id)) << id;
  // Showing a banner that was never loaded does nothing.
  MarlinAdsHelperClass::ShowSimpleBanner();
  EXPECT_FALSE(ads->BannerShown(S::simpleBannerAdUnitId));
}

TEST_F(AdsTest, AFailedLoadIsLoggedAndTheNextRequestTriesAgain) {
  MakeWrapper();
  // Set before the start, so the first round of loads already fails.
  ads->noFill = true;
  StartAndLoad(false);
  EXPECT_EQ(ads->StateOf(S::rewardedAdUnitId), AdState::Failed);
  EXPECT_FALSE(MarlinAdsHelperClass::IsRewardedAvailable());
  ads->noFill = false;
  // Clearing noFill alone loads nothing here; the new request takes the ad from Failed to loaded.
  MarlinAdsHelperClass::LoadRewardedVideo();
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_TRUE(MarlinAdsHelperClass::IsRewardedAvailable());
}

TEST_F(AdsTest, ASecondWrapperRemovesItselfAndTheFirstSurvivesSceneLoads) {
  world.RegisterScene("One", [] {});
  world.RegisterScene("Two", [] {});
  // Scenes are loaded by index in order of registration, 0 for "One" and 1 for "Two". The wrapper
  // is created after the first load, so the second load would take it away if it did not persist.
  world.LoadSceneNow(0);
  AdsPlugin* first = MakeWrapper();
  GameObject::Create("Copy")->AddComponent<AdsPlugin>();
  // Gives the copy a frame to remove itself before it is looked up.
  Seconds(kFrame);
  EXPECT_EQ(GameObject::Find("Copy"), nullptr);
  world.LoadSceneNow(1);
  EXPECT_EQ(AdsPlugin::Instance(), first);
}

// The fixture connects the facade but creates no wrapper, so these calls must return without one
// to act on.
TEST_F(AdsTest, WithoutAWrapperTheFacadeDoesNothing) {
  EXPECT_FALSE(MarlinAdsHelperClass::WrapperExists());
  MarlinAdsHelperClass::LoadAllAds();
  MarlinAdsHelperClass::ShowRewardedVideo();
  MarlinAdsHelperClass::ShowSmartBanner();
  EXPECT_FALSE(MarlinAdsHelperClass::IsRewardedAvailable());
}

TEST_F(AdsTest, SceneManagerPutsUpTheSmartBannerWhenItsSceneStarts) {
  MakeWrapper();
  StartAndLoad(false);
  auto* manager = GameObject::Create("Ads")->AddComponent<MyAdsManager>();
  // The instance is set as soon as the component is added, before a frame has run; the banner
  // comes with the frame that follows.
  EXPECT_EQ(MyAdsManager::instance.get(), manager);
  Seconds(kFrame);
  EXPECT_TRUE(ads->BannerShown(S::smartBannerAdUnitId));
  manager->hideSmartBanner();
  EXPECT_FALSE(ads->BannerShown(S::smartBannerAdUnitId));
  manager->showInterstial();
  EXPECT_EQ(ads->adOnScreen(), S::videoInterstial);
}

TEST_F(AdsTest, DemoCallerReportsTheBannerItPutUp) {
  MakeWrapper();
  StartAndLoad(false);
  DemoAdsCaller* demo = nullptr;
  {
    // The label is assigned inside the batch, and when the scope closes the demo must already have
    // written its first status, with no frame run in between.
    World::Batch batch(world);
    demo = GameObject::Create("Demo")->AddComponent<DemoAdsCaller>();
    demo->status = GameObject::Create("Status")->AddComponent<ui::Text>();
  }
  EXPECT_EQ(demo->status->text, "No Banner");
  demo->ShowAdaptiveBanner();
  // The status changes at the request, while the banner itself appears only after the load.
  EXPECT_EQ(demo->status->text, "Showing Adaptive Banner");
  Seconds(ads->loadSeconds + 0.1);
  EXPECT_TRUE(ads->BannerShown(S::adaptiveBannerAdUnit));
  demo->HideAllBanners();
  EXPECT_FALSE(ads->BannerShown(S::adaptiveBannerAdUnit));
}

}  // namespace
}  // namespace rl::test
