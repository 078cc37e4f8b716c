/*
 * Switches full-screen panels by number, turning one object off and another on. Requests arrive
 * through the handler registered while enabled, and setScreen records the screen being left in a
 * history that BackPressed pops. Going back adds nothing to that history, so there is no way
 * forward again.
 */
#include "menus/ui_screens.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/late_fields.h"
#include "flow/action_handler.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace rl {

GameObject* UIScreens::Screen(int index) const {
  if (index < 0 || index >= static_cast<int>(ref_screens.size()) || !ref_screens[index]) {
    log::Errorf("UIScreens on '", gameObject()->path(), "': there is no screen ", index, " (",
                ref_screens.size(), " screens)");
    return nullptr;
  }
  return ref_screens[index].get();
}

void UIScreens::OnEnable() {
  // The handler captures a raw this, so OnDisable must remove it under the same key.
  ActionHandler::ref_UIScreens.Add(this, [this](int n) { setScreen(n); });
}

void UIScreens::OnDisable() { ActionHandler::ref_UIScreens.Remove(this); }

void UIScreens::Start() {
  // Cleared before the request below, which may add an entry of its own.
  screenList.clear();
  Game_Controller* gc = Game_Controller::Instance();
  gc->ref_UIScreens = this;
  if (gc->showLevelScreen) {
    ActionHandler::setUIScreen(2);
    gc->showLevelScreen = false;
  }
}

void UIScreens::setScreen(int screenIndex) {
  // A number with no screen behind it is refused whole, so the showing screen stays up.
  if (!Screen(screenIndex)) return;
  prev_Screen = current_Screen;
  current_Screen = screenIndex;
  // Hiding comes first: when both numbers are equal, the reverse order would leave the screen
  // hidden.
  if (GameObject* left = Screen(prev_Screen)) left->SetActive(false);
  Screen(current_Screen)->SetActive(true);
  // Going 0, 2, 0 leaves the history as 0, 2, so two back presses show 2 and then 0.
  if (screenIndex != prev_Screen &&
      std::find(screenList.begin(), screenList.end(), prev_Screen) == screenList.end())
    screenList.push_back(prev_Screen);
}

void UIScreens::BackPressed() {
  if (screenList.empty()) return;
  prev_Screen = current_Screen;
  if (GameObject* left = Screen(current_Screen)) left->SetActive(false);
  current_Screen = screenList.back();
  if (GameObject* back = Screen(current_Screen)) back->SetActive(true);
  ActionHandler::showBtn = false;
  // The history holds each number once, so removing it removes exactly the last entry.
  std::erase(screenList, current_Screen);
}

void UIScreens::Describe(TypeBuilder<UIScreens>& t) {
  t.Field("ref_cams", &UIScreens::ref_cams)
      .Field("ref_anim", &UIScreens::ref_anim)
      .Field("ref_screens", &UIScreens::ref_screens)
      .Field("prev_Screen", &UIScreens::prev_Screen)
      .Field("current_Screen", &UIScreens::current_Screen)
      .Field("screenList", &UIScreens::screenList)
      .Op("setScreen", &UIScreens::setScreen)
      .Op("BackPressed", &UIScreens::BackPressed);
}

RL_REGISTER(UIScreens);
// The constant exists so that the call runs during static initialisation.
static const bool kScreensFieldDescribed =
    DescribeLateField("ref_UIScreens", &Game_Controller::ref_UIScreens);

}  // namespace rl
