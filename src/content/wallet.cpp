/*
 * Creates the wallet object and turns each catalogue entry into a sub-type of its medikit or
 * weapon category.
 */
#include "content/wallet.h"

#include "content/store_catalogue.h"
#include "core/pref_keys.h"
#include "platform/game_object.h"
#include "store/store_inventory.h"

namespace rl {

Store_Inventroy* BuildWallet(const StoreCatalogue* catalogue) {
  auto* wallet = GameObject::Create("Store_Inventroy")->AddComponent<Store_Inventroy>();
  if (!catalogue) catalogue = GameStoreCatalogue();
  // With neither a given nor a default catalogue, the caller still gets a wallet, its categories
  // untouched.
  if (!catalogue) return wallet;
  Inventory_Types medikits{"Medikits", std::string(pref_keys::kMadikit), {}};
  for (const StoreItemData& m : catalogue->medikits)
    medikits.ref_Inventory_Sub_Types.push_back({m.name, {}, {}, {}, {}, m.price, m.quantity});
  // Weapons are entered by key, not by name, with a fixed quantity of 1.
  Inventory_Types weapons{"Weapons", "", {}};
  for (const StoreItemData& w : catalogue->weapons)
    weapons.ref_Inventory_Sub_Types.push_back({w.key, {}, {}, {}, {}, w.price, 1});
  wallet->ref_Inventory_Types = {medikits, weapons};
  return wallet;
}

}  // namespace rl
