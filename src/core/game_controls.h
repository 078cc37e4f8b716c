#pragma once
// The three objects the in-level input goes through, reachable from anywhere.
#include <string_view>
#include <vector>

#include "core/hud_links.h"
#include "core/singleton.h"

namespace rl {

// The FPS kit's input state and weapon list, and the in-game control panel.
class InputControl;
class UI_Controller;
class PlayerWeapons;

/// The process-wide input singleton. It has no operations: the kit's input component, the
/// control panel and the kit's weapon list store themselves here when they start.
class Game_Controls : public Singleton<Game_Controls> {
  RL_COMPONENT(Game_Controls)
 public:
  // None of these types is complete here: the owner of each describes its field from its own
  // .cpp (DescribeLateField).
  Ref<InputControl> ref_input_Controller;
  Ref<UI_Controller> ref_UI_Controller;
  Ref<PlayerWeapons> ref_playerWeapons;

  /// What the level announces to the control panel; the registered panel listens.
  ControlPanelSignals panelSignals;
  /// The registered control panel's view, or null when none is registered.
  ControlPanelView* panelView() const;

  /// Every field name in declaration order (for fields described late).
  static const std::vector<std::string_view>& FieldOrder();
  static void Describe(TypeBuilder<Game_Controls>& t);
};

}  // namespace rl
