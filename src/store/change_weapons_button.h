#pragma once
// A carousel over weapon buttons: one shows at a time; next and back wrap around.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Change_Weapons_Button : public Component {
  RL_COMPONENT(Change_Weapons_Button)
 public:
  std::vector<Ref<GameObject>> weapons_Buttons;
  /// The button showing.
  int btn_index = 0;

  /// Shows button 0 (the others are hidden in the scene).
  void Start() override;
  void Next_button();
  void Back_button();
  static void Describe(TypeBuilder<Change_Weapons_Button>& t);
};

}  // namespace rl
