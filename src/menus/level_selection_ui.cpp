#include "menus/level_selection_ui.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/gold.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "flow/action_handler.h"
#include "flow/ads_facade.h"
#include "flow/button_routine.h"
#include "menus/current_top_bar.h"
#include "menus/top_bar_ui.h"
#include "platform/application.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace rl {

namespace keys = pref_keys;

void Levels_Meta::Describe(TypeBuilder<Levels_Meta>& t) {
  t.Field("ref_level", &Levels_Meta::ref_level)
      .Field("ref_lockImg", &Levels_Meta::ref_lockImg)
      .Field("ref_SelectedImg", &Levels_Meta::ref_SelectedImg)
      .Field("ref_doneImg", &Levels_Meta::ref_doneImg);
}

void Level_Reward_Texts::Describe(TypeBuilder<Level_Reward_Texts>& t) {
  t.Field("Name", &Level_Reward_Texts::Name)
      .Field("L_Gold_Reward", &Level_Reward_Texts::L_Gold_Reward)
      .Field("L_Cash_Reward", &Level_Reward_Texts::L_Cash_Reward)
      .Field("L_Reward_Description", &Level_Reward_Texts::L_Reward_Description);
}

void Level_SelectionUI::Awake() {
  Game_Controller* gc = Game_Controller::Instance();
  // The highest open level is preselected, not the one played last.
  // Read with 0 for "absent", which preselects level 1; a negative count reads as 0 too.
  int open = stored_counts::ReadAtLeast(keys::MissionLevelsKey(gc->selected_Mission), 0, 0);
  // Videos may open up to 20 levels whatever the mission's size; a level past the last entry
  // does not exist, so the preselection stops at the last one.
  if (open != 0 && !ref_total_levels.empty())
    open = std::clamp(open, 1, static_cast<int>(ref_total_levels.size()));
  if (open != 0) {
    pre_level_Cliked = current_level_Cliked = open;
    gc->selected_Level = open;
  } else {
    current_level_Cliked = 1;
    gc->selected_Level = 1;
  }
  gc->ref_Level_SelectionUI = this;
  gc->totalLevels = static_cast<int>(ref_total_levels.size());
}

void Level_SelectionUI::Start() {
  if (GameObject* loading = LoadingScreen.get()) loading->SetActive(false);
  changeSprite(current_level_Cliked);
}

void Level_SelectionUI::OnEnable() {
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Add(this, [this] { GetReward(); });
  Game_Controller* gc = Game_Controller::Instance();
  selectedMission = gc->selected_Mission;
  availableLevels = getAvailableLevels(selectedMission);
  unlockedLevels();
  // The preselection is made once, for the mission shown first; another mission with fewer
  // open levels must not keep a level of it that is locked there.
  if (!ref_total_levels.empty()) {
    const int highest = std::clamp(availableLevels, 1, static_cast<int>(ref_total_levels.size()));
    if (gc->selected_Level > highest) {
      gc->selected_Level = highest;
      changeSprite(highest);
    }
  }
}

void Level_SelectionUI::OnDisable() {
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Remove(this);
}

// Level 1 is always open: a stored count below 1 reads as 1.
int Level_SelectionUI::getAvailableLevels(int mission) {
  return stored_counts::ReadAtLeast(keys::MissionLevelsKey(mission), 1, 1);
}

void Level_SelectionUI::unlockedLevels() {
  for (size_t i = 0; i < ref_total_levels.size(); ++i) {
    const bool open = static_cast<int>(i) < availableLevels;
    Levels_Meta& level = ref_total_levels[i];
    if (GameObject* button = level.ref_level.get())
      if (auto* b = button->GetComponent<ui::Button>()) b->interactable = open;
    if (GameObject* lock = level.ref_lockImg.get()) lock->SetActive(!open);
    // Completing a level opens the next: every open level but the highest has been played.
    if (GameObject* done = level.ref_doneImg.get())
      done->SetActive(static_cast<int>(i) + 1 < availableLevels);
  }
}

Levels_Meta* Level_SelectionUI::Entry(int levelno) {
  if (ref_total_levels.empty()) return nullptr;
  const int index = std::clamp(levelno, 1, static_cast<int>(ref_total_levels.size())) - 1;
  return &ref_total_levels[index];
}

void Level_SelectionUI::changeSprite(int levelno) {
  pre_level_Cliked = current_level_Cliked;
  if (Levels_Meta* old = Entry(current_level_Cliked))
    if (GameObject* marker = old->ref_SelectedImg.get()) marker->SetActive(false);
  current_level_Cliked = levelno;
  if (Levels_Meta* now = Entry(levelno))
    if (GameObject* marker = now->ref_SelectedImg.get()) {
      marker->SetActive(true);
      if (auto* image = marker->GetComponent<ui::Image>()) image->sprite = ClickedSprite;
    }
}

void Level_SelectionUI::ButtonClicked(int levelNO) { StartRoutine(LevelButtonClicked(levelNO)); }

Routine Level_SelectionUI::LevelButtonClicked(int levelNO) {
  return ButtonRoutine(std::to_string(levelNO), [this, levelNO](const std::string&) {
    changeSprite(levelNO);
    LevelClicked = levelNO;
    Game_Controller::Instance()->selected_Level = levelNO;
    Prefs::SetInt(keys::kLevelSelected, levelNO);
  });
}

void Level_SelectionUI::BasicButtonClick(std::string name) {
  StartRoutine(BasicButtonClicked(std::move(name)));
}

Routine Level_SelectionUI::BasicButtonClicked(std::string name) {
  return ButtonRoutine(std::move(name), [](const std::string& n) {
    if (n != "Next") return;
    // Pre-play mode: the store shows its continue button, which starts the level.
    ActionHandler::showBtn = true;
    ActionHandler::setUIScreen(3);
  });
}

void Level_SelectionUI::EarnCoins() {
  // Without an ad layer the video pays at once, as inside the authoring environment.
  if (MarlinAdsHelperClass::WrapperExists() && !Application::devMode())
    MarlinAdsHelperClass::ShowRewardedVideo();
  else
    GetReward();
}

void Level_SelectionUI::GetReward() {
  gold::Add(500);
  if (TopBarUI* bar = CurrentTopBar()) bar->UpdateTopbar();
}

void Level_SelectionUI::Describe(TypeBuilder<Level_SelectionUI>& t) {
  using L = Level_SelectionUI;
  t.Field("ClickedSprite", &L::ClickedSprite)
      .Field("LoadingScreen", &L::LoadingScreen)
      .Field("ref_total_levels", &L::ref_total_levels)
      .Field("Rewarded_Texts", &L::Rewarded_Texts)
      .Field("availableLevels", &L::availableLevels)
      .Field("selectedMission", &L::selectedMission)
      .Field("LevelClicked", &L::LevelClicked)
      .Field("pre_level_Cliked", &L::pre_level_Cliked)
      .Field("current_level_Cliked", &L::current_level_Cliked)
      .Field("Level_Gold_Reward", &L::Level_Gold_Reward)
      .Field("Level_Cash_Reward", &L::Level_Cash_Reward)
      .Field("Level_Reward_Description", &L::Level_Reward_Description)
      .Field("ref_unlock_levelBtn", &L::ref_unlock_levelBtn)
      .Op("ButtonClicked", &L::ButtonClicked)
      .Op("BasicButtonClick", &L::BasicButtonClick)
      .Op("changeSprite", &L::changeSprite)
      .Op("getAvailableLevels", &L::getAvailableLevels)
      .Op("EarnCoins", &L::EarnCoins)
      .Op("GetReward", &L::GetReward);
}

RL_REGISTER(Level_SelectionUI);
static const bool kLevelScreenFieldDescribed =
    DescribeLateField("ref_Level_SelectionUI", &Game_Controller::ref_Level_SelectionUI);

}  // namespace rl
