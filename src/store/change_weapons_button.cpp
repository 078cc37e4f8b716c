#include "store/change_weapons_button.h"

#include "core/game_controller.h"
#include "core/sound_controller_hooks.h"

namespace rl {

namespace {
void Click() {
  if (SoundControllerHooks* sound = Game_Controller::Instance()->soundHooks()) sound->_BtnSound();
}
}  // namespace

void Change_Weapons_Button::Show(int i, bool on) {
  if (i < 0 || i >= static_cast<int>(weapons_Buttons.size())) return;
  if (GameObject* go = weapons_Buttons[i].get()) go->SetActive(on);
}

void Change_Weapons_Button::Start() {
  btn_index = 0;
  Show(0, true);
}

void Change_Weapons_Button::Next_button() {
  Click();
  const int n = static_cast<int>(weapons_Buttons.size());
  if (n == 0) return;
  if (++btn_index > n - 1) {
    btn_index = 0;
    Show(n - 1, false);
    Show(0, true);
  } else {
    Show(btn_index, true);
    Show(btn_index - 1, false);
  }
}

void Change_Weapons_Button::Back_button() {
  Click();
  const int n = static_cast<int>(weapons_Buttons.size());
  if (n == 0) return;
  if (--btn_index < 0) btn_index = n - 1;
  if (btn_index == n - 1) {
    Show(0, false);
    Show(n - 1, true);
  } else {
    Show(btn_index + 1, false);
    Show(btn_index, true);
  }
}

void Change_Weapons_Button::Describe(TypeBuilder<Change_Weapons_Button>& t) {
  t.Field("weapons_Buttons", &Change_Weapons_Button::weapons_Buttons)
      .Field("btn_index", &Change_Weapons_Button::btn_index)
      .Op("Next_button", &Change_Weapons_Button::Next_button)
      .Op("Back_button", &Change_Weapons_Button::Back_button);
}

RL_REGISTER(Change_Weapons_Button);

}  // namespace rl
