// Moving between scenes: the splash bar steps once per rendered frame and opens the menu; a
// loading screen resets the speed, plays its music, starts its load two seconds later and shows
// whole percentages until the new scene replaces it; the timed loader waits five seconds.
#include <algorithm>
#include <cmath>

#include "flow/loading_scene.h"
#include "flow/scene_managment.h"
#include "flow/splash_settings.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "sound_fixture.h"

namespace rl::test {
namespace {

// Drives scene changes frame by frame through small registered scenes and checks which scene is
// active, what its widgets show and what was heard. Registering only stores a builder; loading the
// scene runs it and points bar or loading at the new objects, so those pointers are good only
// while that scene is up. The order of registration gives the numbers passed to LoadSceneNow: 0 is
// Splash, 1 is Main_MenuS and 2 is Menu.
class SceneFlowTest : public SoundTest {
 protected:
  SceneFlowTest() {
    world.MakeCurrent();
    world.RegisterScene("Splash", [this] {
      GameObject* go = GameObject::Create("Splash");
      bar = go->AddComponent<ui::Image>();
      bar->set_fillAmount(0.0f);
      auto* splash = go->AddComponent<Splash_settings>();
      splash->ref_inmg = bar;
      splash->ref_source = go->AddComponent<AudioSource>();
      splash->ref_source->playOnAwake = false;
      splash->ref_audio = Clip("splash");
    });
    world.RegisterScene("Main_MenuS", [] {});
    world.RegisterScene("Menu", [this] {
      BuildScene();
      GameObject* screen = GameObject::Create("LoadingScreen");
      loading = screen->AddComponent<loadingScene>();
      loading->loadingSound = Clip("loading_music");
      loading->loadingSlider = GameObject::Create("Slider")->AddComponent<ui::Slider>();
      loading->ref_loadingBarText = GameObject::Create("Percent")->AddComponent<ui::Text>();
      loading->isGamePlay = true;
      loading->next_Scene = "GameePlay";
      // Built hidden, so that the two-second wait begins when Open shows the screen and not when
      // the scene loads.
      screen->SetActive(false);
    });
    world.RegisterScene("GameePlay", [] {});
  }

  std::string Scene() const { return world.activeScene().name; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }

  static constexpr double kFrame = 1.0 / 60.0;
  ui::Image* bar = nullptr;
  loadingScene* loading = nullptr;
};

TEST_F(SceneFlowTest, SplashOpensTheMenuOnThe168thFrameWhateverTheFrameRate) {
  // The same count at three rates proves the bar steps by frame and not by time: 168 frames last
  // 5.6 s at 30 a second but about 1.2 s at 144.
  for (double step : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
    world.LoadSceneNow(0);
    for (int frame = 1; frame <= 167; ++frame) world.Frame(step);
    // The bar is already full on frame 167, one frame before the menu opens. It has to be read
    // here, because the next frame replaces the scene that owns it.
    EXPECT_GE(bar->fillAmount(), 1.0f);
    EXPECT_EQ(Scene(), "Splash") << step;
    world.Frame(step);
    EXPECT_EQ(Scene(), "Main_MenuS") << step;
  }
  EXPECT_EQ(Heard("Splash"), (std::vector<std::string>{"splash", "splash", "splash"}));
}

TEST_F(SceneFlowTest, LoadingScreenFromAPausedLevelLoadsAfterTwoSecondsShowingWholePercents) {
  world.LoadSceneNow(2);
  Time::set_timeScale(0.0f);  // opened from a paused level
  EXPECT_TRUE(loadingScene::Open());
  Frames(1);
  // The paused level left the speed at 0, and the screen's first frame must already have put it
  // back to 1.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Heard("Sounds", AudioPlayKind::Play).back(), "loading_music");

  world.RunFor(1.9, kFrame);
  EXPECT_FALSE(loading->canLoad);
  // One frame and 1.9 s have passed, about 1.92 s. Twelve more frames reach about 2.12 s, which
  // allows for rounding around the two-second mark.
  for (int i = 0; i < 12 && !loading->canLoad; ++i) Frames(1);
  ASSERT_TRUE(loading->canLoad) << "2 seconds after the screen opened";
  ASSERT_TRUE(loading->ref_Loading_Sync);
  // Right after the load starts the label shows 0; then it follows the load every frame.
  std::vector<std::string> labels{loading->ref_loadingBarText->text};
  std::vector<float> bar{loading->loadingSlider->value()};
  while (Scene() == "Menu") {
    Frames(1);
    // The frame just run may have replaced the scene and destroyed the loading screen, so its
    // label and slider must not be read after that.
    if (Scene() != "Menu") break;
    labels.push_back(loading->ref_loadingBarText->text);
    bar.push_back(loading->loadingSlider->value());
    ASSERT_LT(labels.size(), 20u) << "the load never finished";
  }
  EXPECT_EQ(Scene(), "GameePlay");
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels.front(), "0 %");
  EXPECT_EQ(bar.front(), 0.0f);
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
  EXPECT_GT(bar.back(), 0.5f);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "45 %"), labels.end());
  for (const std::string& l : labels) EXPECT_EQ(l.find('.'), std::string::npos) << l;
}

TEST_F(SceneFlowTest, PercentRoundsToTheNearestWholeNumberHalvesToEven) {
  struct Case {
    float p;
    int shown;
  };
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to the even
  // neighbours 12 and 38. 0.999 already shows 100.
  for (Case c : {Case{0.0f, 0}, Case{0.45f, 45}, Case{0.125f, 12}, Case{0.375f, 38},
                 Case{0.999f, 100}, Case{1.0f, 100}})
    EXPECT_EQ(loadingScene::Percent(c.p), c.shown) << c.p;
}

TEST_F(SceneFlowTest, AScreenThatStartsNoLoadStaysAndShowsNothingNew) {
  world.LoadSceneNow(2);
  loading->isGamePlay = false;
  loadingScene::Open();
  world.RunFor(5.0, kFrame);
  // canLoad only says that the wait is over; with isGamePlay false no load follows and the label
  // stays empty.
  EXPECT_TRUE(loading->canLoad);
  EXPECT_FALSE(loading->ref_Loading_Sync);
  EXPECT_EQ(loading->ref_loadingBarText->text, "");
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(SceneFlowTest, TimedLoaderStartsTheGameplayLoadAfterFiveSeconds) {
  world.LoadSceneNow(1);
  GameObject::Create("Loader")->AddComponent<sceneManagment>();
  world.RunFor(4.9, kFrame);
  EXPECT_EQ(Scene(), "Main_MenuS");
  // The total of 5.2 s passes the five-second wait and leaves some frames for the load itself to
  // finish.
  world.RunFor(0.3, kFrame);
  EXPECT_EQ(Scene(), "GameePlay");
}

TEST_F(SceneFlowTest, FakeWorldSwitchShowsAndHidesItsWorld) {
  world.LoadSceneNow(1);
  auto* sw = GameObject::Create("Switch")->AddComponent<Handle_fakeWorld>();
  sw->ref_World = GameObject::Create("FakeWorld");
  sw->is_worldActive(false);
  EXPECT_FALSE(sw->ref_World->activeSelf());
  sw->is_worldActive(true);
  EXPECT_TRUE(sw->ref_World->activeSelf());
}

}  // namespace
}  // namespace rl::test
