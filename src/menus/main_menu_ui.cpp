/*
 * Turns the menu's button names into screen changes, panels and web pages, and keeps the top bar
 * in step with whether the menu shows. A press goes from ButtonClicked through the shared button
 * routine to Act. OnDisable and OnEnable swap the bar's buttons in pairs, and `enable` remembers
 * between them that a swap has to be undone.
 */
#include "menus/main_menu_ui.h"

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "core/sound_controller_hooks.h"
#include "flow/action_handler.h"
#include "flow/button_routine.h"
#include "menus/current_top_bar.h"
#include "menus/top_bar_ui.h"
#include "platform/application.h"
#include "platform/prefs.h"

namespace rl {

namespace {

void Show(const Ref<GameObject>& panel, bool on) {
  if (GameObject* go = panel.get()) go->SetActive(on);
}

// The call names no wanted state, so calls have to stay paired: one on leaving the menu, one on
// coming back.
void SwapTopBarButtons() {
  if (TopBarUI* bar = CurrentTopBar()) bar->ChangeButton();
}

}  // namespace

void MainMenuUI::Awake() {
  Game_Controller::Instance()->ref_MainMenuUI = this;
  // A missing flag reads as 0 and counts as the first run; storing 1 at once keeps later menu
  // loads from opening the panel by themselves.
  if (Prefs::GetInt(pref_keys::kShowDailyReward, 0) <= 0) {
    Show(Daily_Panel, true);
    Prefs::SetInt(pref_keys::kShowDailyReward, 1);
  }
}

void MainMenuUI::Start() {
  Show(SettingDialouge, false);
  Show(ExitDialouge, false);
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->Play_backGroundMusic();
}

void MainMenuUI::OnEnable() {
  // The first showing at scene start leaves the bar as authored (exit showing).
  if (!enable) return;
  SwapTopBarButtons();
  enable = false;
}

void MainMenuUI::OnDisable() {
  SwapTopBarButtons();
  enable = true;
}

void MainMenuUI::ButtonClicked(std::string name) { StartRoutine(butttonClick(std::move(name))); }

Routine MainMenuUI::butttonClick(std::string name) {
  const bool click = name != "Exit";  // the exit button opens its dialog without a click
  return ButtonRoutine(
      std::move(name), [this](const std::string& n) { Act(n); }, 0.1, click);
}

// Names must match exactly, capitals included; a name outside this table does nothing.
void MainMenuUI::Act(const std::string& name) {
  if (name == "Play") {
    ActionHandler::setUIScreen(2);
  } else if (name == "Language") {
    ActionHandler::setUIScreen(6);
  } else if (name == "Setting") {
    Show(SettingDialouge, true);
  } else if (name == "Daily_Reward") {
    Show(Daily_Panel, true);
  } else if (name == "Exit") {
    Show(ExitDialouge, true);
  } else if (name == "RateUs") {
    Application::OpenURL(RateUsUrl());
  } else if (name == "MoreApps") {
    Application::OpenURL(MoreAppsUrl());
  } else if (name == "Game_Featured") {
    Application::OpenURL(MoreAppsEnglishUrl());
  }
}

void MainMenuUI::Describe(TypeBuilder<MainMenuUI>& t) {
  t.Field("SettingDialouge", &MainMenuUI::SettingDialouge)
      .Field("ExitDialouge", &MainMenuUI::ExitDialouge)
      .Field("Daily_Panel", &MainMenuUI::Daily_Panel)
      .Field("enable", &MainMenuUI::enable)
      .Op("ButtonClicked", &MainMenuUI::ButtonClicked);
}

RL_REGISTER(MainMenuUI);
static const bool kMainMenuFieldDescribed =
    DescribeLateField("ref_MainMenuUI", &Game_Controller::ref_MainMenuUI);

}  // namespace rl
