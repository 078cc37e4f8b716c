#include "content/scenes.h"

#include "content/front_scenes.h"
#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/menu_scene.h"
#include "content/sound_rig.h"
#include "content/wallet.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/scene_names.h"
#include "menus/language_selection.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace rl {

namespace {

// The first scene of the build: the settings accessor and the ad layer, which then live for the
// whole run, the scene's sound controller with the menu music, and the consent dialog, which
// starts the ad layer and moves on to the splash.
void BuildStartup() {
  GameObject::Create("Constants")->AddComponent<Constants>();
  BuildAdLayer();
  BuildSoundController("music_menu");
  BuildWallet();
  BuildConsentDialog();
}

/// Every scene shows its texts in the stored language, whoever stored it and when.
template <void (*Build)()>
void InLanguage() {
  LanguageSelection::ApplyStoredLanguage();
  Build();
}

}  // namespace

void RegisterScenes(SceneRegistry& world) {
  world.RegisterScene("Startup", InLanguage<BuildStartup>);
  world.RegisterScene(scene_names::kSplash, InLanguage<BuildSplashScene>);
  // The splash opens "Main_MenuS"; the level's "Home" and "Next" open "Main_MenuS2". Both hold
  // the same menu.
  world.RegisterScene(scene_names::kMainMenuS, InLanguage<BuildMenuScene>);
  // The level is built one stage a frame while the loading screen shows.
  std::vector<SceneStage> gameplay = GameplaySceneStages();
  gameplay.front().build = [first = gameplay.front().build] {
    LanguageSelection::ApplyStoredLanguage();
    first();
  };
  world.RegisterScene(kGameplayScene, std::move(gameplay));
  world.RegisterScene(kMenuScene2, InLanguage<BuildMenuScene>);
}

bool PrepareLevelStart(const SceneRegistry& world, const StartSelection& selection, int& firstScene,
                       std::string& error) {
  std::string loadError;
  std::optional<LevelCatalogue> levels = LoadLevelCatalogue(loadError);
  if (!levels) {
    error = loadError;
    return false;
  }
  if (selection.mission < 1 || selection.mission > static_cast<int>(levels->missions.size())) {
    error = "there is no mission " + std::to_string(selection.mission) + " (missions are 1 to " +
            std::to_string(levels->missions.size()) + ")";
    return false;
  }
  const auto& mission = levels->missions[selection.mission - 1];
  if (selection.level < 1 || selection.level > static_cast<int>(mission.levels.size())) {
    error = "mission " + std::to_string(selection.mission) + " has no level " +
            std::to_string(selection.level) + " (levels are 1 to " +
            std::to_string(mission.levels.size()) + ")";
    return false;
  }
  Game_Controller* gc = Game_Controller::Instance();
  gc->selected_Mission = selection.mission;
  gc->selected_Level = selection.level;
  firstScene = world.SceneIndex(kGameplayScene);
  return true;
}

}  // namespace rl
