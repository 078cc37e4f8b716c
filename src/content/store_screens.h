#pragma once
// The store's screens, built into a container of the menu scene.
//
//   "Store_ScreenUI"        Store_ScreenUI, Store_Selection_Handler
//   +- "StoreTopBar"        title and the two page tabs ("MedikitTab" = category 0,
//   |                       "WeaponTab" = category 1)
//   +- "MedikitPanel"       the medikit list (category panel 0)
//   +- "WeaponPanel"        the weapon list (category panel 1)
//   +- "Showcase"           the chosen item: name, picture, "Features" (five bars), "Buy",
//   |                       "Continue"
//   +- "PurchaseDialog"     "Congrats" / "NotEnoughCash" button sets (with "FreeGold")
//   +- "WeaponBuyPopup"     "Bought" / "NoGold" contents
//   +- "VideoScreen"        the free-gold video dialog opened from "WeaponBuyPopup"
#include "platform/game_object.h"

namespace rl {

/// The store screen under `parent`. Its continue button (on the way into a level) shows
/// `loadingScreen` when given, which loads the level; without one it loads "GameePlay" itself.
/// Uses the scene's wallet (the registered one, or an object named "Store_Inventroy"), or
/// builds one.
GameObject* BuildStoreScreen(GameObject* parent, GameObject* loadingScreen = nullptr);

/// The plain weapon list with a buy button per weapon and its outcome dialog.
GameObject* BuildWeaponsScreen(GameObject* parent);

/// The free-gold video dialog, hidden; its back button also closes `buyPopUps`. Under a store
/// screen it has a watch button that asks the store for the video.
GameObject* BuildVideoScreen(GameObject* parent, GameObject* buyPopUps = nullptr);

}  // namespace rl
