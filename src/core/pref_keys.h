#pragma once
// Every key of the persisted settings store, in one place. Readers and writers use these names
// only, never a literal of their own. Kinds are in brackets; 0 means "on" for the switches, so
// an absent key means on. Defaults belong to each reader and are named at the read.
#include <string>
#include <string_view>

namespace rl::pref_keys {

/// [int] number of open missions: missions 1 to this value are playable.
inline constexpr std::string_view kUnlockedMissions = "UnlockedMissions";
/// [int] the level number last chosen.
inline constexpr std::string_view kLevelSelected = "LevelSelected";
/// [int] coins, the spendable currency.
inline constexpr std::string_view kGold = "Gold";
/// [int] the second currency.
inline constexpr std::string_view kGems = "Gems";
/// [int] medikits owned (spelled as the store always has).
inline constexpr std::string_view kMadikit = "Madikit";
/// [int] armour owned.
inline constexpr std::string_view kArmor = "Armor";
/// [int] 0 until the wallet has started once.
inline constexpr std::string_view kFirstTime = "First_Time";
/// [text] "active": the grenade slot is filled with 5 grenades.
inline constexpr std::string_view kGernadePack3 = "GernadePack3";
/// [float] look-sensitivity slider position.
inline constexpr std::string_view kRotationSensitivity = "Rotation_Sensitivity";
/// [int] 0: effects and voices on; 1: off.
inline constexpr std::string_view kSoundValue = "SoundValue";
/// [int] 0: music on; 1: off.
inline constexpr std::string_view kMusicValue = "MusicValue";
/// [int] 0: automatic fire on; 1: off.
inline constexpr std::string_view kAutoFireStatus = "AutoFireStatus";
/// [int] 0: automatic reload on; 1: off.
inline constexpr std::string_view kAutoReloadStatus = "AutoReloadStatus";
/// [int] 0: the companion soldier joins the level; 1: not.
inline constexpr std::string_view kSupportingSoldier = "SupportingSoldier";
/// [int] 0 until the daily-reward panel has opened by itself.
inline constexpr std::string_view kShowDailyReward = "ShowDailyReward";
/// [text] date-time from which the next daily reward may be claimed; empty: none pending.
inline constexpr std::string_view kFutureDate = "FutureDate";
/// [int] index of the next daily reward in the daily list.
inline constexpr std::string_view kCurrentItem = "CurrentItem";
/// [text] language name that selects the title picture.
inline constexpr std::string_view kSetLanguage = "setlanguage";
/// [int] a chosen weapon id.
inline constexpr std::string_view kWeaponsId = "WeaponsId";
/// [int] 1 once the player has answered the consent panel.
inline constexpr std::string_view kTermsShown = "TermsShown";
/// [int] 1: consent to personalised ads given.
inline constexpr std::string_view kUserConsent = "userConsent";
/// [int] not 0: the `sound` component mutes its audio source.
inline constexpr std::string_view kSound = "sound";

// The desktop game's own settings, beside the phone game's; "rl." keeps them apart.

/// [int] 0: a level pauses (and menus slow down) when the window loses the focus; 1: not.
inline constexpr std::string_view kPauseOnFocusLoss = "rl.pauseOnFocusLoss";
// The options screen's keys ("rl.volume.master", "rl.fov", "rl.bind.key.<action>", ...) are
// listed with their ranges in core/game_options.h; IsTableKey counts them too.

/// [int] "Mission<m>Levels": number of open levels of mission m (counting from 1).
std::string MissionLevelsKey(int mission);
/// [int] "Weapon_Sub_Item<n>": 1 when weapon n of the wallet's weapon category is owned.
std::string WeaponSubItemKey(int weapon);

/// True for a key of this table: one of the fixed keys above, or one of the composed families
/// ("Mission<m>Levels", "Weapon_Sub_Item<n>"). Data-named keys (the store's weapon keys) must
/// not be one, or a purchase would overwrite another setting.
bool IsTableKey(std::string_view key);

}  // namespace rl::pref_keys
