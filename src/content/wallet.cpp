#include "content/wallet.h"

#include "platform/game_object.h"
#include "store/store_inventory.h"

namespace rl {

Store_Inventroy* BuildWallet() {
  auto* wallet = GameObject::Create("Store_Inventroy")->AddComponent<Store_Inventroy>();
  Inventory_Types medikits{
      "Medikits",
      "Madikit",
      {{"Medikit", {}, {}, {}, {}, 300, 1}, {"Medikit pack", {}, {}, {}, {}, 1200, 5}}};
  Inventory_Types weapons{"Weapons", "", {}};
  // Store weapon n fills the kit's slot n + 1; the first two come owned.
  const struct {
    const char* key;
    int price;
  } guns[] = {{"Weapon_Pistol", 0},       {"Weapon_AssaultRifle", 0}, {"Weapon_SMG", 1500},
              {"Weapon_Shotgun", 2500},   {"Weapon_Sniper", 4000},    {"Weapon_HeavySniper", 6000},
              {"Weapon_MachineGun", 8000}};
  for (const auto& g : guns)
    weapons.ref_Inventory_Sub_Types.push_back({g.key, {}, {}, {}, {}, g.price, 1});
  Inventory_Types armour{"Armour", "Armor", {{"Vest", {}, {}, {}, {}, 800, 1}}};
  wallet->ref_Inventory_Types = {medikits, weapons, armour};
  return wallet;
}

}  // namespace rl
