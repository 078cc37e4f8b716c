#pragma once
// A carousel of panels stepped through with next and back buttons, wrapping at both ends.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class change_Mission_Sprites : public Component {
  RL_COMPONENT(change_Mission_Sprites)
 public:
  std::vector<Ref<GameObject>> mission_Sprites;
  /// The panel showing.
  int btn_index = 0;

  /// Shows the first panel.
  void Start() override;
  /// Clicks at once and shows the next panel (after the last: the first).
  void Next_button();
  /// Clicks at once and shows the previous panel (before the first: the last).
  void Back_button();

  static void Describe(TypeBuilder<change_Mission_Sprites>& t);
};

}  // namespace rl
