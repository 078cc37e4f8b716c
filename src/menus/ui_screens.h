#pragma once
// The menu scene's screen switcher: one full-screen panel shows at a time, and the screens left
// are remembered (each once) for the top bar's back button.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Camera;
class Animator;

class UIScreens : public Component {
  RL_COMPONENT(UIScreens)
 public:
  /// Scene references kept with the switcher; no operation uses them.
  std::vector<Ref<Camera>> ref_cams;
  Ref<Animator> ref_anim;
  /// The screens, indexed by screen number.
  std::vector<Ref<GameObject>> ref_screens;
  /// The screen that was showing before the last switch.
  int prev_Screen = 0;
  /// The screen showing now.
  int current_Screen = 0;
  /// Screens to return to, oldest first; never holds a number twice.
  std::vector<int> screenList;

  /// Listens for screen requests from the event hub while enabled.
  void OnEnable() override;
  void OnDisable() override;
  /// Registers with the game controller; opens level selection when coming back from a level.
  void Start() override;

  /// Hides the current screen and shows screen `screenIndex` (the same one is hidden and shown
  /// again, re-running its set-up), remembering the screen left.
  void setScreen(int screenIndex);
  /// Returns to the last remembered screen and ends pre-play mode; nothing with no history.
  void BackPressed();

  static void Describe(TypeBuilder<UIScreens>& t);

 private:
  GameObject* Screen(int index) const;
};

}  // namespace rl
