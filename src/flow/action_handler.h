#pragma once
// The screens' event hubs: ask for a screen by number, or ask every wallet display to refresh,
// without holding a reference to the switcher or the displays (the menus and the store both ask).
#include "platform/component.h"
#include "platform/ui_signal.h"

namespace rl {

class ActionHandler : public Component {
  RL_COMPONENT(ActionHandler)
 public:
  /// The surviving handler.
  static Ref<ActionHandler> instance;
  /// Request to show the screen with that number (the screen switcher listens).
  static ui::Signal<int> ref_UIScreens;
  /// Request to refresh the wallet displays (the top bar listens).
  static ui::Signal<> ref_UpdateUI;
  /// The store was opened on the way into a level: it shows its continue button.
  static bool showBtn;

  /// Becomes the handler and survives scene loads, or removes its object if one lives.
  void Awake() override;
  static void setUIScreen(int screenIndex);
  static void Update_UI();
  static void Describe(TypeBuilder<ActionHandler>& t);
};

/// A second hub that nothing subscribes to.
class EventManager {
 public:
  static ui::Signal<int> updateUI;
  static void UIStatus(int s) { updateUI.Invoke(s); }
};

}  // namespace rl
