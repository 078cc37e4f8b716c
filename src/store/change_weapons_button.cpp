/*
 * Forwards each step to panel_carousel, handing over this component's button list and index, so
 * the state stays here and the stepping rules stay in the helper.
 */
#include "store/change_weapons_button.h"

#include "flow/panel_carousel.h"

namespace rl {

void Change_Weapons_Button::Start() { panel_carousel::ShowFirst(weapons_Buttons, btn_index); }
void Change_Weapons_Button::Next_button() { panel_carousel::Next(weapons_Buttons, btn_index); }
void Change_Weapons_Button::Back_button() { panel_carousel::Back(weapons_Buttons, btn_index); }

// Start is not an operation here; only the two steps can be called by name.
void Change_Weapons_Button::Describe(TypeBuilder<Change_Weapons_Button>& t) {
  t.Field("weapons_Buttons", &Change_Weapons_Button::weapons_Buttons)
      .Field("btn_index", &Change_Weapons_Button::btn_index)
      .Op("Next_button", &Change_Weapons_Button::Next_button)
      .Op("Back_button", &Change_Weapons_Button::Back_button);
}

RL_REGISTER(Change_Weapons_Button);

}  // namespace rl
