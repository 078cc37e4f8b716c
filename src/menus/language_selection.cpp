/*
 * Stores the chosen language by name and applies it to the UI as a catalogue code. Title pictures,
 * codes and buttons share the index from LanguageIndex, so their orders must stay the same.
 */
#include "menus/language_selection.h"

#include <array>
#include <utility>

#include "core/pref_keys.h"
#include "flow/button_routine.h"
#include "menus/current_screens.h"
#include "menus/tittle_change_sprite.h"
#include "menus/ui_screens.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace rl {

// A name that LanguageIndex does not know gives index 0 and so the empty code, the same as
// English.
std::string_view LanguageSelection::LanguageCode(std::string_view language) {
  // In the title pictures' order; English has no catalogue: its texts are the message ids.
  static constexpr std::array<std::string_view, 7> kCodes = {"",   "zh", "nl", "ja",
                                                             "pt", "fr", "ar"};
  return kCodes[static_cast<size_t>(tittle_Change_Sprite::LanguageIndex(language))];
}

void LanguageSelection::ApplyStoredLanguage() {
  ui::SetLanguage(LanguageCode(Prefs::GetString(pref_keys::kSetLanguage, "")));
}

void LanguageSelection::ButtonClicked(std::string name) {
  StartRoutine(butttonClick(std::move(name)));
}

Routine LanguageSelection::butttonClick(std::string name) {
  return ButtonRoutine(std::move(name), [this](const std::string& n) {
    // English is index 0 like every unknown name, so it is compared by name here.
    if (n != "English" && tittle_Change_Sprite::LanguageIndex(n) == 0) return;
    // The store is written first, because both calls below read the language back from it.
    Prefs::SetString(pref_keys::kSetLanguage, n);
    ApplyStoredLanguage();
    MarkCurrent();
    if (UIScreens* screens = CurrentScreens()) screens->BackPressed();
  });
}

// Marks again each time the object is shown, so a choice stored meanwhile is picked up.
void LanguageSelection::OnEnable() { MarkCurrent(); }

void LanguageSelection::MarkCurrent() {
  // With nothing stored the index is 0, so the first button is marked.
  const int current =
      tittle_Change_Sprite::LanguageIndex(Prefs::GetString(pref_keys::kSetLanguage, ""));
  for (size_t i = 0; i < Language_Buttons.size(); ++i)
    if (ui::Image* backing = Language_Buttons[i].get())
      backing->color = static_cast<int>(i) == current ? markedColour : plainColour;
}

void LanguageSelection::Describe(TypeBuilder<LanguageSelection>& t) {
  t.Field("markedColour", &LanguageSelection::markedColour)
      .Field("plainColour", &LanguageSelection::plainColour)
      .Op("ButtonClicked", &LanguageSelection::ButtonClicked)
      .Op("MarkCurrent", &LanguageSelection::MarkCurrent);
}

RL_REGISTER(LanguageSelection);

}  // namespace rl
