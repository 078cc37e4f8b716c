#include "menus/language_selection.h"

#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "menus/button_routine.h"
#include "menus/tittle_change_sprite.h"
#include "menus/ui_screens.h"
#include "platform/prefs.h"

namespace rl {

void LanguageSelection::ButtonClicked(std::string name) {
  StartCoroutine(butttonClick(std::move(name)));
}

Routine LanguageSelection::butttonClick(std::string name) {
  return ButtonRoutine(std::move(name), [](const std::string& n) {
    // English is index 0 like every unknown name, so it is compared by name here.
    if (n != "English" && tittle_Change_Sprite::LanguageIndex(n) == 0) return;
    PlayerPrefs::SetString(pref_keys::kSetLanguage, n);
    if (UIScreens* screens = Game_Controller::Instance()->ref_UIScreens.get())
      screens->BackPressed();
  });
}

void LanguageSelection::Describe(TypeBuilder<LanguageSelection>& t) {
  t.Op("ButtonClicked", &LanguageSelection::ButtonClicked);
}

RL_REGISTER(LanguageSelection);

}  // namespace rl
