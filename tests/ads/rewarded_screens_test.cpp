// A screen that offers a rewarded video (the level-failed panel): it hears the completion while
// it is shown, pays once per video watched to its end, nothing for a video closed early or
// without an ad layer, and at once inside the authoring environment.
#include "ads_fixture.h"
#include "core/pref_keys.h"
#include "level/flow_controller.h"
#include "platform/game_object.h"

namespace rl::test {
namespace {

class RewardedScreenTest : public AdsTest {
 protected:
  LevelFailedPanel* MakePanel() {
    panel = GameObject::Create("LevelFailedPanel")->AddComponent<LevelFailedPanel>();
    Seconds(kFrame);
    return panel;
  }
  int Gold() const { return Prefs::GetInt(pref_keys::kGold, 0); }

  LevelFailedPanel* panel = nullptr;
};

TEST_F(RewardedScreenTest, PaysOncePerVideoWatchedToItsEnd) {
  MakeWrapper();
  StartAndLoad(false);
  MakePanel();
  panel->EarnCoins();
  EXPECT_EQ(Gold(), 0) << "not before the video is watched";
  WatchToTheEnd();
  ads->CloseAd();
  Seconds(kFrame);
  EXPECT_EQ(Gold(), 500);

  // Closed early, the reloaded video pays nothing.
  Seconds(ads->loadSeconds + 0.1);
  panel->EarnCoins();
  Seconds(1.0);
  ads->CloseAd();
  Seconds(kFrame);
  EXPECT_EQ(Gold(), 500);
}

TEST_F(RewardedScreenTest, AHiddenScreenIsNotPaid) {
  MakeWrapper();
  StartAndLoad(false);
  MakePanel();
  panel->EarnCoins();
  panel->gameObject()->SetActive(false);  // unsubscribes
  WatchToTheEnd();
  ads->CloseAd();
  Seconds(kFrame);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(RewardedScreenTest, WithoutAnAdLayerTheButtonDoesNothing) {
  MakePanel();
  panel->EarnCoins();
  panel->EarnCoins();
  Seconds(10.0);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(RewardedScreenTest, InsideTheAuthoringEnvironmentItPaysAtOnce) {
  Application::set_devMode(true);
  MakeWrapper();
  StartAndLoad(false);
  MakePanel();
  panel->EarnCoins();
  EXPECT_EQ(Gold(), 500);
  EXPECT_EQ(ads->adOnScreen(), "") << "no video is shown";
}

}  // namespace
}  // namespace rl::test
