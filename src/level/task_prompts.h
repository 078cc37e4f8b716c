#pragma once
// What the level's figures ask of the task prompts on the in-game canvas, which belong to the
// tasks beside them (Game_Controller::ref_UIHelpingHand): the hostage's "help" prompt and the
// main loader's fill, without a header of the tasks.
namespace rl {

/// Implemented by the task canvas (UI_helpingHand); reached through CurrentTaskPrompts().
class TaskPromptView {
 public:
  virtual ~TaskPromptView() = default;
  /// Shows or hides the hostage's "help" prompt (nothing happens without one).
  virtual void ShowHelpPrompt(bool on) = 0;
  /// The main loader's fill, 0 without one.
  virtual float mainFill() const = 0;
};

/// The registered task canvas as the level's figures see it, or null.
TaskPromptView* CurrentTaskPrompts();

}  // namespace rl
