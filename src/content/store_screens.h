#pragma once
// Builders of the store and settings panels of the menu scene. Each builds its panel INTO the
// parent the menu builder gives (a screen container or the canvas) and returns the panel's root
// object, named after its component. The menu builder decides when each root is shown.
namespace rl {

class GameObject;

/// The store screen (screen 3): `Store_ScreenUI` and `Store_Selection_Handler` on the returned
/// root "Store_ScreenUI", which fills `parent`. Category tabs, the weapon and medikit pages,
/// the purchase dialog with its free-gold video, the weapon buy popup and the continue button.
/// `loadingScreen` is the panel whose showing starts the level load; may be null (the
/// continue button then shows nothing). Also builds the wallet (`BuildWallet`) when no
/// `Store_Inventroy` is registered yet, so the pages always have a catalogue.
GameObject* BuildStoreScreen(GameObject* parent, GameObject* loadingScreen = nullptr);

/// The older weapon list (`Weapons_Screen` on the returned root "Weapons_Screen", hidden):
/// its buy buttons report "Not Enough Cash".
GameObject* BuildWeaponsScreen(GameObject* parent);

/// The video dialog (`Video_Screen` on the returned root "Video_Screen", hidden) with its back
/// button; `buyPopUps` is the panel its "BACK" also hides (may be null).
GameObject* BuildVideoScreen(GameObject* parent, GameObject* buyPopUps = nullptr);

/// The settings dialog (`Setting_Screen` on the returned root "Setting_Screen", built
/// hidden): show the root to open it ("OK" hides it again).
GameObject* BuildSettingsDialog(GameObject* parent);

/// The daily reward (`Daily_Reward` on the returned root "Daily_Reward", which stays active so
/// the countdown runs). Its day-buttons dialog is the child "Daily_Bonus_Dialouge", built
/// hidden: the main menu opens the panel by showing that child (the component's
/// `Daily_Bonus_Dialouge` field). The days come from assets/data/daily_rewards.json when
/// present, else from a built-in week.
GameObject* BuildDailyRewardPanel(GameObject* parent);

}  // namespace rl
