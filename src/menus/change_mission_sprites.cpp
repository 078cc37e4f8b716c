/*
 * Hands the panel list and the current index to the shared panel_carousel functions, so the
 * stepping and wrapping rules live there and not here. Start has to run first, because it brings
 * btn_index and the panel showing into step.
 */
#include "menus/change_mission_sprites.h"

#include "flow/panel_carousel.h"

namespace rl {

void change_Mission_Sprites::Start() { panel_carousel::ShowFirst(mission_Sprites, btn_index); }
void change_Mission_Sprites::Next_button() { panel_carousel::Next(mission_Sprites, btn_index); }
void change_Mission_Sprites::Back_button() { panel_carousel::Back(mission_Sprites, btn_index); }

void change_Mission_Sprites::Describe(TypeBuilder<change_Mission_Sprites>& t) {
  t.Field("mission_Sprites", &change_Mission_Sprites::mission_Sprites)
      .Field("btn_index", &change_Mission_Sprites::btn_index)
      .Op("Next_button", &change_Mission_Sprites::Next_button)
      .Op("Back_button", &change_Mission_Sprites::Back_button);
}

RL_REGISTER(change_Mission_Sprites);

}  // namespace rl
