#include "core/pref_keys.h"

namespace rl::pref_keys {

// The number is written in plain decimal, no padding.
std::string MissionLevelsKey(int mission) { return "Mission" + std::to_string(mission) + "Levels"; }

std::string WeaponSubItemKey(int weapon) { return "Weapon_Sub_Item" + std::to_string(weapon); }

}  // namespace rl::pref_keys
