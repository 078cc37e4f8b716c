#pragma once
// The bar over every menu screen: the gold figure, the store button, and back or exit (exit
// while the main menu shows).
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Text;
}  // namespace ui

class TopBarUI : public Component {
  RL_COMPONENT(TopBarUI)
 public:
  Ref<GameObject> BackButton;
  Ref<GameObject> ExitButton;
  Ref<ui::Text> Gold_text;

  void Awake() override;
  /// Follows wallet changes while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  /// The back key (and the pad's Start) presses the shown Back button.
  void Update() override;

  /// Ignored entirely while a store dialog is open; otherwise the shared button routine.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);
  /// Shows the stored gold.
  void UpdateTopbar();
  /// Exit becomes back, or back becomes exit.
  void ChangeButton();

  static void Describe(TypeBuilder<TopBarUI>& t);

 private:
  void Act(const std::string& name);
};

}  // namespace rl
