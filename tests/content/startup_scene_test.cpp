// The first scene of the build: the settings accessor outlives scene loads, and the scene's
// sound controller registers itself and starts the menu music when music is on.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "flow/sound_controller.h"
#include "platform/game_object.h"
#include "platform/prefs.h"

namespace rl {
namespace {

class StartupSceneTest : public ::testing::Test {
 protected:
  StartupSceneTest() {
    PlayerPrefs::SetStore(store_.get());
    SetAudioBackend(&heard_);
    world_.MakeCurrent();
    RegisterScenes(world_);
  }
  ~StartupSceneTest() override {
    SetAudioBackend(nullptr);
    PlayerPrefs::SetStore(nullptr);
  }

  int MusicPlays(const std::string& clip) const {
    int plays = 0;
    for (const AudioRecord& r : heard_.RecordsOf("Sound_Controller"))
      if (r.kind == AudioPlayKind::Play && r.clip == clip) ++plays;
    return plays;
  }

  std::unique_ptr<PrefStore> store_ = OpenMemoryPrefStore();
  RecordingAudioBackend heard_;
  World world_;
};

TEST_F(StartupSceneTest, FirstSceneMovesOnAndItsSettingsAccessorSurvives) {
  ASSERT_EQ(world_.SceneIndex("Startup"), 0);
  world_.LoadSceneNow(0);
  Constants* first = Constants::_instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Game_Controller::Instance()->ref_Constants.get(), first);

  // One frame in the first scene (its music starts), then the next scene of the build.
  world_.Frame(1.0 / 60);
  EXPECT_EQ(MusicPlays("music_menu"), 1);
  world_.Frame(1.0 / 60);
  EXPECT_EQ(world_.activeScene().name, "GameePlay");
  // The gameplay scene's own accessor removed itself; the first one still serves.
  EXPECT_EQ(Constants::_instance.get(), first);
  int accessors = 0;
  for (const auto& go : world_.objects())
    if (go->GetComponent<Constants>()) ++accessors;
  EXPECT_EQ(accessors, 1);
  Sound_Controller* sounds = Game_Controller::Instance()->ref_soundController.get();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(MusicPlays("music_level"), 1);
}

TEST_F(StartupSceneTest, StoredMusicSwitchOffKeepsTheMenuQuiet) {
  PlayerPrefs::SetInt(pref_keys::kMusicValue, 1);
  world_.LoadSceneNow(0);
  world_.Frame(1.0 / 60);
  EXPECT_EQ(MusicPlays("music_menu"), 0);
}

}  // namespace
}  // namespace rl
