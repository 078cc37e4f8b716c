// The first scene of the build: the consent dialog asked once, the settings accessor and the ad
// layer outliving scene loads, the splash, the menu and its loading screen into the level; the
// scene's sound controller registers itself and starts the menu music when music is on.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "flow/sound_controller.h"
#include "kit/ads/ads_plugin.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/core/core_fixture.h"

namespace rl {
namespace {

class StartupSceneTest : public test::CoreTest {
 protected:
  StartupSceneTest() {
    SetAudioBackend(&heard_);
    RegisterScenes(world);
  }
  ~StartupSceneTest() override { SetAudioBackend(nullptr); }

  int MusicPlays(const std::string& clip) const {
    int plays = 0;
    for (const AudioRecord& r : heard_.RecordsOf("Sound_Controller"))
      if (r.kind == AudioPlayKind::Play && r.clip == clip) ++plays;
    return plays;
  }

  RecordingAudioBackend heard_;
};

TEST_F(StartupSceneTest, FirstLaunchAsksForConsentThenSplashMenuLoadingAndTheLevel) {
  ASSERT_EQ(world.SceneIndex("Startup"), 0);
  world.LoadSceneNow(0);
  Constants* first = Constants::_instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Game_Controller::Instance()->ref_Constants.get(), first);
  world.Frame(1.0 / 60);
  EXPECT_EQ(MusicPlays("music_menu"), 1);

  // The dialog waits for its answer.
  world.RunFor(20.0);
  EXPECT_EQ(world.activeScene().name, "Startup");
  GameObject* no = GameObject::Find("Consent/TermsPanel/No");
  ASSERT_NE(no, nullptr);
  no->GetComponent<ui::Button>()->Click();
  EXPECT_EQ(Prefs::GetInt(pref_keys::kTermsShown, 0), 1);
  world.RunFor(6.1);
  EXPECT_EQ(world.activeScene().name, "Splash");
  ASSERT_NE(AdsPlugin::Instance(), nullptr);
  EXPECT_TRUE(AdsPlugin::Instance()->initialised());
  world.RunFor(3.0);
  EXPECT_EQ(world.activeScene().name, "Main_MenuS");
  // The accessor and the ad layer of the first scene still serve; later copies removed
  // themselves.
  EXPECT_EQ(Constants::_instance.get(), first);
  int accessors = 0;
  for (const auto& go : world.objects())
    if (go->GetComponent<Constants>()) ++accessors;
  EXPECT_EQ(accessors, 1);

  // The menu's level start: play, next, and the store's continue, through the loading screen.
  for (const char* path : {"Menu/Screens/MainMenu/Play", "Menu/Screens/LevelSelection/Next",
                           "Menu/Screens/StoreScreen/Store_ScreenUI/Showcase/Continue"}) {
    GameObject* button = GameObject::Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->GetComponent<ui::Button>()->Click();
    world.RunFor(0.2);
  }
  EXPECT_NE(GameObject::Find("Menu/LoadingScreen"), nullptr);
  world.RunFor(2.5);
  EXPECT_EQ(world.activeScene().name, "GameePlay");
  EXPECT_EQ(MusicPlays("music_level"), 1);
}

TEST_F(StartupSceneTest, LaterLaunchesGoStraightToTheSplash) {
  Prefs::SetInt(pref_keys::kTermsShown, 1);
  world.LoadSceneNow(0);
  world.RunFor(6.9);
  EXPECT_EQ(world.activeScene().name, "Startup");
  EXPECT_EQ(GameObject::Find("Consent/TermsPanel"), nullptr) << "not asked again";
  world.RunFor(0.2);
  EXPECT_EQ(world.activeScene().name, "Splash");
}

TEST_F(StartupSceneTest, StoredMusicSwitchOffKeepsTheMenuQuiet) {
  Prefs::SetInt(pref_keys::kMusicValue, 1);
  world.LoadSceneNow(0);
  world.Frame(1.0 / 60);
  EXPECT_EQ(MusicPlays("music_menu"), 0);
}

}  // namespace
}  // namespace rl
