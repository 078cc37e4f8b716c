/*
 * Builds the numbered preference keys and decides which names are reserved for the game's own
 * settings. The check tries the fixed names, then the desktop options, then the two composed
 * families.
 */
#include "core/pref_keys.h"

#include <array>

#include "core/game_options.h"

namespace rl::pref_keys {

// The number is written in plain decimal, no padding.
std::string MissionLevelsKey(int mission) { return "Mission" + std::to_string(mission) + "Levels"; }

std::string WeaponSubItemKey(int weapon) { return "Weapon_Sub_Item" + std::to_string(weapon); }

bool IsTableKey(std::string_view key) {
  // Kept by hand: a fixed key added to the header but not here would not be recognised, and a
  // data-named key could then take its place.
  static constexpr std::array kFixed = {kUnlockedMissions,
                                        kLevelSelected,
                                        kGold,
                                        kGems,
                                        kMadikit,
                                        kArmor,
                                        kFirstTime,
                                        kGernadePack3,
                                        kRotationSensitivity,
                                        kSoundValue,
                                        kMusicValue,
                                        kAutoFireStatus,
                                        kAutoReloadStatus,
                                        kSupportingSoldier,
                                        kShowDailyReward,
                                        kFutureDate,
                                        kCurrentItem,
                                        kSetLanguage,
                                        kWeaponsId,
                                        kTermsShown,
                                        kUserConsent,
                                        kSound,
                                        kPauseOnFocusLoss};
  for (std::string_view k : kFixed)
    if (k == key) return true;
  // The desktop options ("rl.volume.master", "rl.bind.key.fire", ...).
  if (options::IsOptionKey(key)) return true;
  // Only the prefix is compared, so the name is reserved whatever follows it, a number or not.
  if (key.starts_with("Weapon_Sub_Item")) return true;
  // "Mission3Levels" matches, and so does "MissionLevels", because the part between is not
  // checked. "UnlockedMissions" fails this test and relies on the fixed list.
  return key.starts_with("Mission") && key.ends_with("Levels");
}

}  // namespace rl::pref_keys
