#pragma once
// The store's goods as authored data (assets/data/store.json): the medikit packs and the seven
// weapons with their prices, ownership keys and pictures, read and checked before the wallet
// and the store screens are built. A weapon's name and its five statistics are not in the
// file: they come from the kit's weapon table, so the store shows what the gun does in play.
#include <optional>
#include <string>
#include <vector>

namespace rl {

struct WeaponSpec;

/// A weapon's statistics as the store's bars show them, in percent of the best store weapon.
struct WeaponStatBars {
  float ammo = 0.0f;
  float range = 0.0f;
  float fireRate = 0.0f;
  float damage = 0.0f;
  float clipSize = 0.0f;
};

struct StoreItemData {
  std::string name;
  /// Weapons: the key that marks the weapon owned. Medikits: unused (they count "Madikit").
  std::string key;
  int price = 0;
  /// Medikits granted per purchase (weapons: 1).
  int quantity = 1;
  std::string sprite;
  WeaponStatBars stats;  ///< weapons only
};

struct StoreCatalogue {
  std::vector<StoreItemData> medikits;  ///< wallet category 0
  std::vector<StoreItemData> weapons;   ///< wallet category 1; item n is store weapon n
};

/// Each statistic of the kit's seven store weapons as a whole percentage of the largest among
/// them: reserve ammunition, range, shots per second, damage per shot (all pellets) and
/// magazine size. `specs` is the kit's slot table (store weapon n is slot n + 1).
std::vector<WeaponStatBars> StoreWeaponStatBars(const std::vector<WeaponSpec>& specs);

/// Parses and checks a catalogue. On failure returns nothing and sets `error` to one line
/// naming `fileName`, the entry and the field ("store.json: weapons[2].price: ...").
std::optional<StoreCatalogue> ParseStoreCatalogue(const std::string& text,
                                                  const std::string& fileName, std::string& error);

/// Reads assets/data/store.json.
std::optional<StoreCatalogue> LoadStoreCatalogue(std::string& error);

/// The catalogue of this run, read once; null (with the error logged) when it is bad.
const StoreCatalogue* GameStoreCatalogue();

}  // namespace rl
