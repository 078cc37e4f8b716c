/*
 * Looks up the registered panel's view and registers the singleton.
 */
#include "core/game_controls.h"

namespace rl {

const std::vector<std::string_view>& Game_Controls::FieldOrder() {
  // A name missing here sorts after the listed ones, because DescribeLateField ranks fields by
  // their position in this list.
  static const std::vector<std::string_view> order = {"ref_input_Controller", "ref_UI_Controller",
                                                      "ref_playerWeapons"};
  return order;
}

ControlPanelView* Game_Controls::panelView() const {
  return dynamic_cast<ControlPanelView*>(ref_UI_Controller.object());
}

void Game_Controls::Describe(TypeBuilder<Game_Controls>& t) {
  t.Static("_instance", &Game_Controls::_instance);
}

RL_REGISTER(Game_Controls);

}  // namespace rl
