#include "menus/change_mission_sprites.h"

#include "core/game_controller.h"
#include "core/sound_controller_hooks.h"

namespace rl {

namespace {
void Click() {
  if (SoundControllerHooks* sound = Game_Controller::Instance()->soundHooks()) sound->_BtnSound();
}
}  // namespace

void change_Mission_Sprites::Show(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(mission_Sprites.size())) return;
  if (GameObject* panel = mission_Sprites[index].get()) panel->SetActive(on);
}

void change_Mission_Sprites::Start() {
  btn_index = 0;
  Show(0, true);
}

void change_Mission_Sprites::Next_button() {
  Click();
  const int n = static_cast<int>(mission_Sprites.size());
  if (n == 0) return;
  ++btn_index;
  if (btn_index > n - 1) {
    btn_index = 0;
    Show(n - 1, false);  // with one panel this hides panel 0 and the next line shows it again
    Show(0, true);
  } else {
    Show(btn_index, true);
    Show(btn_index - 1, false);
  }
}

void change_Mission_Sprites::Back_button() {
  Click();
  const int n = static_cast<int>(mission_Sprites.size());
  if (n == 0) return;
  --btn_index;
  if (btn_index < 0) btn_index = n - 1;
  if (btn_index == n - 1) {
    Show(0, false);
    Show(n - 1, true);
  } else {
    Show(btn_index + 1, false);
    Show(btn_index, true);
  }
}

void change_Mission_Sprites::Describe(TypeBuilder<change_Mission_Sprites>& t) {
  t.Field("mission_Sprites", &change_Mission_Sprites::mission_Sprites)
      .Field("btn_index", &change_Mission_Sprites::btn_index)
      .Op("Next_button", &change_Mission_Sprites::Next_button)
      .Op("Back_button", &change_Mission_Sprites::Back_button);
}

RL_REGISTER(change_Mission_Sprites);

}  // namespace rl
