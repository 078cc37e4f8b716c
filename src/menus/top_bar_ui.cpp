/*
 * Keeps the gold figure current and turns presses on the bar into screen changes. While enabled it
 * listens to the shared update event, and each event writes the held gold again. Clicks and the
 * back key take one path: a check for an open dialog, the shared button routine, then Act, which
 * hands the work to the current screens or main menu if there is one.
 */
#include "menus/top_bar_ui.h"

#include <string>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_settings.h"
#include "core/gold.h"
#include "core/late_fields.h"
#include "flow/action_handler.h"
#include "flow/button_routine.h"
#include "menus/current_main_menu.h"
#include "menus/current_screens.h"
#include "menus/main_menu_ui.h"
#include "menus/ui_screens.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace rl {

void TopBarUI::Awake() { Game_Controller::Instance()->ref_TopBarUI = this; }

// The subscription is filed under this object, the same key OnDisable uses to take it out.
void TopBarUI::OnEnable() {
  ActionHandler::ref_UpdateUI.Add(this, [this] { UpdateTopbar(); });
}

void TopBarUI::OnDisable() { ActionHandler::ref_UpdateUI.Remove(this); }

// Fills in the figure at once, without waiting for the first update event.
void TopBarUI::Start() { UpdateTopbar(); }

void TopBarUI::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetGamepadButtonDown(GamepadButton::Start))
    return;
  // With Exit showing and Back hidden, the key does nothing here. Going through ButtonClicked
  // keeps the key under the same dialog check as a click.
  GameObject* back = BackButton.get();
  if (back && back->shownInScene()) ButtonClicked("Back");
}

void TopBarUI::ButtonClicked(std::string name) {
  if (Constants::isDialougeScreen) return;
  StartRoutine(butttonClick(std::move(name)));
}

Routine TopBarUI::butttonClick(std::string name) {
  return ButtonRoutine(std::move(name), [this](const std::string& n) { Act(n); });
}

void TopBarUI::Act(const std::string& name) {
  if (name == "Store") {
    if (UIScreens* screens = CurrentScreens()) screens->setScreen(3);
  } else if (name == "Back") {
    if (UIScreens* screens = CurrentScreens()) screens->BackPressed();
  } else if (name == "Exit") {
    // The menu's own exit plays no click, so the press sounds once, from here.
    if (MainMenuUI* menu = CurrentMainMenu()) menu->ButtonClicked("Exit");
  } else if (name == "MoreApps") {
    Application::OpenURL(MoreAppsEnglishUrl());
  }
  // "LeaderBoard" and "Achivements" only click and wait: this build has no online boards.
}

void TopBarUI::UpdateTopbar() {
  if (ui::Text* text = Gold_text.get()) text->text = std::to_string(gold::Held());
}

void TopBarUI::ChangeButton() {
  GameObject* exit = ExitButton.get();
  GameObject* back = BackButton.get();
  // Read before either button changes, since both new states come from it. If Exit was showing, it
  // hides and Back appears; a missing Exit counts as not showing, so Back is hidden.
  const bool exitShowing = exit && exit->activeSelf();
  if (exit) exit->SetActive(!exitShowing);
  if (back) back->SetActive(exitShowing);
}

void TopBarUI::Describe(TypeBuilder<TopBarUI>& t) {
  t.Field("BackButton", &TopBarUI::BackButton)
      .Field("ExitButton", &TopBarUI::ExitButton)
      .Field("Gold_text", &TopBarUI::Gold_text)
      .Op("ButtonClicked", &TopBarUI::ButtonClicked)
      .Op("UpdateTopbar", &TopBarUI::UpdateTopbar)
      .Op("ChangeButton", &TopBarUI::ChangeButton);
}

RL_REGISTER(TopBarUI);
// The constant exists for the call that sets it, which describes the field during static
// initialisation.
static const bool kTopBarFieldDescribed =
    DescribeLateField("ref_TopBarUI", &Game_Controller::ref_TopBarUI);

}  // namespace rl
