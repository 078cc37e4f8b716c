#pragma once
// Builders of the settings dialog and the daily reward of the menu scene. Each builds its panel
// into the parent the menu builder gives (a container filling the screen or the canvas) and
// returns the panel's root, named after its component.
namespace rl {

class GameObject;

/// The settings dialog (`Setting_Screen` on the returned root "Setting_Screen", built hidden):
/// show the root to open it; its "OK" hides it again.
GameObject* BuildSettingsDialog(GameObject* parent);

/// The daily reward (`Daily_Reward` on the returned root "Daily_Reward", which stays active so
/// the countdown runs). Its day-buttons dialog is the child "Daily_Bonus_Dialouge", built
/// hidden: the main menu opens the panel by showing that child (the component's
/// `Daily_Bonus_Dialouge` field). The days come from assets/data/daily_rewards.json, or from a
/// built-in week when that file is missing or damaged.
GameObject* BuildDailyRewardPanel(GameObject* parent);

}  // namespace rl
