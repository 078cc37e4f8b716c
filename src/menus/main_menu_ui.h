#pragma once
// The main menu (screen 0): play, settings, language, daily reward, exit and the store links.
// While it shows, the top bar carries its exit button; on every other screen the back button.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

class MainMenuUI : public Component {
  RL_COMPONENT(MainMenuUI)
 public:
  Ref<GameObject> SettingDialouge;
  Ref<GameObject> ExitDialouge;
  Ref<GameObject> Daily_Panel;
  /// The menu has been hidden since it last showed: the top bar's buttons are swapped.
  bool enable = false;

  /// Registers; on the very first run the daily reward panel opens by itself.
  void Awake() override;
  /// Closes the settings and exit dialogs and starts the menu music.
  void Start() override;
  /// Coming back to the menu gives the top bar its exit button again.
  void OnEnable() override;
  /// Leaving the menu gives the top bar its back button.
  void OnDisable() override;

  /// The shared button routine with the menu's table ("Exit" without the click sound).
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);

  static void Describe(TypeBuilder<MainMenuUI>& t);

 private:
  void Act(const std::string& name);
};

}  // namespace rl
