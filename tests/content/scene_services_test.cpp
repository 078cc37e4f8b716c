// What every scene offers besides its own screens: the menus' banner (never shown in a level),
// the privacy button that reopens the consent dialog, and the level's way home through a
// loading screen, played through the scenes' own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "flow/ads_facade.h"
#include "kit/ads/ads_plugin.h"
#include "kit/ads/mediation_settings.h"
#include "kit/fps/fps_player.h"
#include "kit/kit_hooks.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/content/scene_fixture.h"

namespace rl {
namespace {

using S = MediationSettings;

class SceneServicesTest : public test::GameSceneTest {
 protected:
  SceneServicesTest() : GameSceneTest(5) { RecordAudio(); }

  /// The ad layer as the first scene leaves it: made, wired and started with consent.
  AdsPlugin* StartAds() {
    GameObject::Create("AdsPlugin")->AddComponent<AdsPlugin>();
    MarlinAdsHelperClass::ConnectWrapper();
    AdsPlugin* ads = AdsPlugin::Instance();
    ads->initiliazePlugin(true);
    return ads;
  }
  void Load(const std::string& scene) {
    world.LoadSceneNow(world.SceneIndex(scene));
    Frames(2);
  }
  void Play(int mission, int level) {
    Game_Controller::Instance()->selected_Mission = mission;
    Game_Controller::Instance()->selected_Level = level;
    Load("GameePlay");
  }
  /// Presses the shown button at `path` and lets its routine run.
  bool Tap(const std::string& path) {
    GameObject* go = Find(path);
    auto* button = go ? go->GetComponent<ui::Button>() : nullptr;
    if (!button || !go->shownInScene() || !button->IsInteractable()) return false;
    button->Click();
    Frames(1);
    return true;
  }
};

TEST_F(SceneServicesTest, BothMenusShowTheBannerAndALevelNeverDoes) {
  AdsPlugin* ads = StartAds();
  Seconds(ads->loadSeconds + 0.5);  // every ad loaded
  EXPECT_FALSE(ads->BannerShown(S::smartBannerAdUnitId)) << "loaded, nobody asked for it yet";
  for (const char* menu : {"Main_MenuS", "Main_MenuS2"}) {
    SCOPED_TRACE(menu);
    Load(menu);
    EXPECT_TRUE(ads->BannerShown(S::smartBannerAdUnitId)) << "the menu's manager puts it up";
    Play(1, 1);
    EXPECT_FALSE(ads->BannerShown(S::smartBannerAdUnitId)) << "play is never covered";
    Seconds(3.0);
    EXPECT_FALSE(ads->BannerShown(S::smartBannerAdUnitId));
  }
}

TEST_F(SceneServicesTest, PrivacyButtonReopensTheConsentDialogAndTheNewAnswerIsStored) {
  Prefs::SetInt(pref_keys::kTermsShown, 1);
  Prefs::SetInt(pref_keys::kUserConsent, 1);
  StartAds();
  Load("Main_MenuS2");
  EXPECT_FALSE(Shown("Consent/TermsPanel"));
  EXPECT_FALSE(Shown("Consent/Background")) << "the first scene's backdrop stays there";
  ASSERT_TRUE(Shown("Menu/Screens/MainMenu/PrivacyButton"));
  ASSERT_TRUE(Tap("Menu/Screens/MainMenu/PrivacyButton"));
  ASSERT_TRUE(Shown("Consent/TermsPanel"));
  ASSERT_TRUE(Tap("Consent/TermsPanel/No"));
  EXPECT_EQ(Prefs::GetInt(pref_keys::kUserConsent, -1), 0);
  EXPECT_FALSE(MediationSettings::userConsent) << "later ad requests use the new answer";
  EXPECT_FALSE(Shown("Consent/TermsPanel"));
  Seconds(8.0);
  EXPECT_EQ(world.activeScene().name, "Main_MenuS2") << "the menu does not move on";
  // And back again.
  ASSERT_TRUE(Tap("Menu/Screens/MainMenu/PrivacyButton"));
  ASSERT_TRUE(Tap("Consent/TermsPanel/Yes"));
  EXPECT_EQ(Prefs::GetInt(pref_keys::kUserConsent, -1), 1);
  EXPECT_TRUE(MediationSettings::userConsent);
  // The privacy button lives on the main screen only.
  ASSERT_TRUE(Tap("Menu/Screens/MainMenu/Play"));
  Seconds(0.3);
  EXPECT_FALSE(Shown("Menu/Screens/MainMenu/PrivacyButton"));
}

TEST_F(SceneServicesTest, MenuButtonsOpenTheGameListAndTheWeaponList) {
  Load("Main_MenuS2");
  ASSERT_TRUE(Tap("Menu/Screens/MainMenu/HotGames"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("Menu/Screens/MoreGamesScreen/HotGames"));
  EXPECT_FALSE(Shown("Menu/Screens/MainMenu"));
  ASSERT_TRUE(Tap("Menu/TopBar/Back"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("Menu/Screens/MainMenu"));
  ASSERT_TRUE(Tap("Menu/Screens/MainMenu/Weapons"));
  Seconds(0.3);
  EXPECT_TRUE(Shown("Menu/Screens/WeaponsScreen"));
}

// Home from the pause panel (time stopped) and from the failed panel (time stopped by the
// panel): the loading screen shows, puts time back, the level below it stops, and the menu
// follows.
TEST_F(SceneServicesTest, LevelHomeGoesThroughTheLoadingScreenEvenFromAPause) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "failed panel" : "pause panel");
    Play(1, 1);
    ASSERT_TRUE(Tap("HUD/Skip"));
    Seconds(1.5);
    Scene_Controller* sc = Game_Controller::Instance()->ref_Scene_Controller.get();
    ASSERT_NE(sc, nullptr);
    std::string panel = "Panels/PausePanel/Box";
    if (failed) {
      Game_Controller::Instance()->ref_UIController->CallOperation("GameFailed");
      Seconds(0.5);
      panel = "Panels/LevelFailedPanel/Box";
    } else {
      ASSERT_TRUE(Tap("HUD/Pause"));
      Seconds(0.3);
    }
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Tap(panel + "/Home"));
    Seconds(0.3);
    EXPECT_TRUE(Shown("Panels/LoadingScreen"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("GameManager")) << "the level stops under the loading screen";
    EXPECT_EQ(world.activeScene().name, "GameePlay");
    // A soldier's last shot landing now neither fails the level nor pauses the way home.
    if (FPSPlayer* player = sc->ref_FPSPlayer.get()) player->ApplyDamage(1000.0f, nullptr, false);
    Seconds(0.5);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(4.0);
    EXPECT_EQ(world.activeScene().name, "Main_MenuS2");
  }
}

/// Every object of the active scene: its path, whether it is shown, and its components.
std::vector<std::string> SceneContents(World& world) {
  std::vector<std::string> out;
  for (GameObject* go : world.LiveObjects()) {
    if (go->sceneHandle() != world.activeScene().handle) continue;
    std::string line = go->path() + (go->activeSelf() ? " on:" : " off:");
    for (const auto& c : go->components()) line += " " + std::string(c->type().name);
    out.push_back(std::move(line));
  }
  return out;
}

// The level loaded behind the loading screen is built a stage a frame (its world, soldiers,
// player, interface) while the menu goes on and nothing of it shows, and it ends up the same
// level, object for object, as one loaded at once.
TEST_F(SceneServicesTest, ALevelLoadedInTheBackgroundIsBuiltInStagesIntoTheSameLevel) {
  world.Seed(9);
  Game_Controller::Instance()->selected_Mission = 2;
  Game_Controller::Instance()->selected_Level = 1;
  world.LoadSceneNow(world.SceneIndex("GameePlay"));
  const std::vector<std::string> atOnce = SceneContents(world);  // woken, not yet started
  ASSERT_GT(atOnce.size(), 100u);
  Frames(2);

  Load("Main_MenuS2");
  world.Seed(9);
  auto op = Scenes::LoadSceneInBackground("GameePlay");
  ASSERT_TRUE(op);
  std::vector<std::string> stages;
  std::vector<float> progress;
  for (int frame = 0; frame < 20 && !op->isDone(); ++frame) {
    Frames(1);
    if (op->isDone()) break;
    stages.push_back(op->stage());
    progress.push_back(op->progress());
    EXPECT_EQ(world.activeScene().name, "Main_MenuS2");
    EXPECT_EQ(GameObject::Find("GameManager"), nullptr) << "the level is out of sight";
    EXPECT_NE(GameObject::Find("Menu"), nullptr) << "the menu goes on";
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(stages, (std::vector<std::string>{"world", "soldiers", "player", "interface"}));
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_EQ(world.activeScene().name, "GameePlay");
  const std::vector<std::string> staged = SceneContents(world);
  EXPECT_EQ(staged, atOnce);
  for (std::size_t i = 0; i < std::min(staged.size(), atOnce.size()); ++i)
    if (staged[i] != atOnce[i]) {
      ADD_FAILURE() << "first difference at " << i << ": '" << staged[i] << "' against '"
                    << atOnce[i] << "'";
      break;
    }
  Frames(2);
  EXPECT_NE(Game_Controller::Instance()->ref_Scene_Controller.get(), nullptr);
  EXPECT_TRUE(Tap("HUD/Skip")) << "the level plays";
}

}  // namespace
}  // namespace rl
