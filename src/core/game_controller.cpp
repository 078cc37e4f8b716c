#include "core/game_controller.h"

#include <algorithm>

#include "core/constants.h"
#include "core/hud_links.h"
#include "core/pref_keys.h"
#include "core/sound_controller_hooks.h"
#include "core/stored_counts.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace rl {

namespace keys = pref_keys;

void Game_Controller::Awake() {
  // A value below 1 is raised by one, so an absent key (0) selects level 1.
  int stored = Prefs::GetInt(keys::kLevelSelected, 0);
  selected_Level = stored < 1 ? stored + 1 : stored;
}

// Mission 1 and its level 1 are always open: a stored count below 1 reads as 1.
int Game_Controller::getAailableMissions() {
  return stored_counts::ReadAtLeast(keys::kUnlockedMissions, 1, 1);
}

int Game_Controller::getTotalMissions() { return totalMissions; }

int Game_Controller::getAvailableLevels() {
  return std::min(stored_counts::ReadAtLeast(keys::MissionLevelsKey(selected_Mission), 1, 1),
                  totalLevels);
}

int Game_Controller::getTotalLevels() { return totalLevels; }

int Game_Controller::missionCount() const {
  if (auto* screen = dynamic_cast<const Component*>(ref_Mission_SelectionUI.object())) {
    if (const FieldInfo* list = screen->type().FindField("ref_total_missions")) {
      Value missions = list->get(screen);
      if (missions.isArray()) return static_cast<int>(missions.asArray().size());
    }
    log::Warn("Game_Controller: the mission screen shows no mission list; using totalMissions");
  }
  // The mission screen lives in the menu scene, so during a level it is gone; the count it
  // left in totalMissions when it started is the same number.
  return totalMissions > 0 ? totalMissions : -1;
}

void Game_Controller::unlockNextMission() {
  int next = stored_counts::SaturatingAdd(getAailableMissions(), 1);
  int cap = missionCount();
  if (cap < 0) {
    log::Warnf("Game_Controller.unlockNextMission: no mission screen has run, so the number of ",
               "missions is unknown; \"", keys::kUnlockedMissions, "\" left at ", next - 1);
    return;
  }
  Prefs::SetInt(keys::kUnlockedMissions, std::min(next, cap));
}

void Game_Controller::unlockMissionNO(int missionNumber) {
  Prefs::SetInt(keys::kUnlockedMissions, missionNumber);
}

void Game_Controller::unlock_Level_Via_video() {
  // Capped at 20 on purpose, not at the mission's own level count: the level screen only
  // enables the buttons it has.
  constexpr int kVideoLevelCap = 20;
  const std::string key = keys::MissionLevelsKey(selected_Mission);
  Prefs::SetInt(key,
                std::min(stored_counts::SaturatingAdd(stored_counts::ReadAtLeast(key, 1, 1), 1),
                         kVideoLevelCap));
}

void Game_Controller::unlockNextLevel() {
  const int M = selected_Mission, L = selected_Level;
  const int TM = totalMissions, TL = totalLevels;

  // 1. Level 5 (the literal number, whatever the mission's size) of the newest open mission
  //    that is not the last opens the next mission instead of level 6.
  if (L == 5 && M == getAailableMissions() && M < TM) {
    unlockNextMission();
    return;
  }
  // 2. A replayed level that is not the newest open one changes nothing.
  if (L != getAvailableLevels()) return;
  // 3. The last level of the newest open mission that is not the last opens the next mission.
  if (L == TL && M == getAailableMissions() && M < TM) {
    unlockNextMission();
    return;
  }
  // 4. Otherwise the next level opens; past the end, the last level stays selected and open.
  const std::string key = keys::MissionLevelsKey(M);
  if (L < TL) {
    Prefs::SetInt(key, L + 1);
  } else {
    selected_Level = TL;
    Prefs::SetInt(key, TL);
  }
}

SoundControllerHooks* CurrentSoundHooks() {
  return dynamic_cast<SoundControllerHooks*>(
      Game_Controller::Instance()->ref_soundController.object());
}

LookStickView* CurrentLookStick() {
  return dynamic_cast<LookStickView*>(Game_Controller::Instance()->ref_RotatingExample.object());
}

const std::vector<std::string_view>& Game_Controller::FieldOrder() {
  static const std::vector<std::string_view> order = {"ref_weaponsHandler",
                                                      "ref_UIController",
                                                      "ref_RotatingExample",
                                                      "ref_gameFailedVideo",
                                                      "ref_Scene_Controller",
                                                      "ref_NPCRegistry",
                                                      "ref_soundController",
                                                      "ref_Constants",
                                                      "ref_UIScreens",
                                                      "ref_Mission_SelectionUI",
                                                      "ref_Camera_CrossAlerter",
                                                      "ref_Level_SelectionUI",
                                                      "ref_Store_Inventory",
                                                      "ref_Store_ScreenUI",
                                                      "ref_MainMenuUI",
                                                      "ref_TopBarUI",
                                                      "ref_UIHelpingHand",
                                                      "totalMissions",
                                                      "totalLevels",
                                                      "selected_Mission",
                                                      "selected_Level",
                                                      "ref_UI_Controller",
                                                      "total_Guns",
                                                      "default_gun",
                                                      "active_Car_no",
                                                      "active_weapon_no",
                                                      "showLevelScreen",
                                                      "ref_GamePlayCanvas"};
  return order;
}

void Game_Controller::Describe(TypeBuilder<Game_Controller>& t) {
  t.Field("ref_Constants", &Game_Controller::ref_Constants)
      .Field("totalMissions", &Game_Controller::totalMissions)
      .Field("totalLevels", &Game_Controller::totalLevels)
      .Field("selected_Mission", &Game_Controller::selected_Mission)
      .Field("selected_Level", &Game_Controller::selected_Level)
      .Field("total_Guns", &Game_Controller::total_Guns)
      .Field("default_gun", &Game_Controller::default_gun)
      .Field("active_Car_no", &Game_Controller::active_Car_no)
      .Field("active_weapon_no", &Game_Controller::active_weapon_no)
      .Field("showLevelScreen", &Game_Controller::showLevelScreen)
      .Op("getAailableMissions", &Game_Controller::getAailableMissions)
      .Op("getTotalMissions", &Game_Controller::getTotalMissions)
      .Op("getAvailableLevels", &Game_Controller::getAvailableLevels)
      .Op("getTotalLevels", &Game_Controller::getTotalLevels)
      .Op("unlockNextMission", &Game_Controller::unlockNextMission)
      .Op("unlockMissionNO", &Game_Controller::unlockMissionNO)
      .Op("unlock_Level_Via_video", &Game_Controller::unlock_Level_Via_video)
      .Op("unlockNextLevel", &Game_Controller::unlockNextLevel)
      .Static("_instance", &Game_Controller::_instance);
}

RL_REGISTER(Game_Controller);

}  // namespace rl
