#pragma once
// The task prompts and their progress loaders on the in-game canvas: the hostage's "help"
// prompt, the bomb prompt, the bomb-planting panel and the one percentage label they share.
#include <string>

#include "level/task_prompts.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class Image;
class Text;
}  // namespace ui

class UI_helpingHand : public Component, public TaskPromptView {
  RL_COMPONENT(UI_helpingHand)
 public:
  /// Fill added to a running loader on every rendered frame (not per second).
  float loading_value = 0.0f;
  /// A bomb-planting hold is in progress.
  bool is_planting = false;
  /// The hostage prompt.
  Ref<ui::Image> helpingHand;
  /// The main loader; its parent object is the loader panel. Its fill completes both tasks.
  Ref<ui::Image> helping_Loader;
  /// The bomb prompt.
  Ref<ui::Image> Bomber_helpingHand;
  Ref<ui::Image> Bomber_helping_Loader;
  /// The bomb-planting panel.
  Ref<GameObject> ref_Bomber_helping_LoaderObj;
  /// The percentage label of both loaders.
  Ref<ui::Text> ref_healing;
  /// The bomb loader has reached full.
  bool isFinished = false;

  /// Registers as the game controller's canvas part.
  void Start() override;
  /// The loader routine.
  void Update() override;

  void show_helpingLoader();
  void show_Bomber_helpingLoader();
  void planting_bomb_status(bool status);
  void reset_Bomber_helpingLoader();
  void reset_helpingLoader();

  /// True while the loader panel (the main loader's parent) is visible in the scene.
  bool loaderPanelShown() const;
  /// The main loader's fill, 0 without one.
  float mainFill() const override;
  /// Shows or hides the hostage prompt (the look-at figures' trigger).
  void ShowHelpPrompt(bool on) override;

  /// A fill as the label prints it: fill x 100 to the nearest whole number, halves to even.
  static std::string Percent(float fill);

  static void Describe(TypeBuilder<UI_helpingHand>& t);

 private:
  GameObject* loaderPanel() const;
  void Advance(ui::Image* loader) const;
  void PlayPlanter(const char* state) const;
  void SetLabel(const char* prefix) const;
  bool warnedLoadingValue_ = false;
  bool loggedHold_ = false;
};

}  // namespace rl
