/*
 * Reads amounts and ownership from stored data on each request and writes changes straight back,
 * so the component caches no balances. Start seeds the first inventory and registers the wallet
 * with Game_Controller, where CurrentWallet finds it. A purchase runs through ItemClicked: it
 * finds the catalogue entry, takes the gold, stores the goods, leaves the outcome in
 * Constants::isValidPurchase and then has the store screen open its dialog, which reads that flag.
 */
#include "store/store_inventory.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/gold.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "flow/action_handler.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/current_store_screen.h"
#include "store/store_screen_ui.h"

namespace rl {

namespace keys = pref_keys;

Ref<Store_Inventroy> Store_Inventroy::_instance;

void Inventory_subTypes::Describe(TypeBuilder<Inventory_subTypes>& t) {
  t.Field("inventory_Sub_name", &Inventory_subTypes::inventory_Sub_name)
      .Field("price", &Inventory_subTypes::price)
      .Field("quantity", &Inventory_subTypes::quantity);
}

void Inventory_Types::Describe(TypeBuilder<Inventory_Types>& t) {
  t.Field("inventory_name", &Inventory_Types::inventory_name)
      .Field("_PlayerPrefesKey", &Inventory_Types::_PlayerPrefesKey)
      .Field("ref_Inventory_Sub_Types", &Inventory_Types::ref_Inventory_Sub_Types);
}

// Both indices are checked, so a negative or too large one gives null. The pointer aims into the
// catalogue vector and holds only while that vector is not resized.
const Inventory_subTypes* Store_Inventroy::Item(int category, int item) const {
  if (category < 0 || category >= static_cast<int>(ref_Inventory_Types.size())) return nullptr;
  const auto& items = ref_Inventory_Types[category].ref_Inventory_Sub_Types;
  return item >= 0 && item < static_cast<int>(items.size()) ? &items[item] : nullptr;
}

void Store_Inventroy::Start() {
  // A key never written reads as 0. Set_Madikit adds to the count, so without this flag each start
  // would give another medikit.
  if (Prefs::GetInt(keys::kFirstTime, 0) == 0) {
    Set_Madikit(1);
    Prefs::SetInt(keys::kFirstTime, 1);
  }
  Game_Controller::Instance()->ref_Store_Inventory = this;
  UpdateUI();
  // Ownership is stored twice: under the key built from the index, which Get_Weapon_Status reads,
  // and under the item's own name. Storing 1 again on later starts changes nothing. A short
  // catalogue or an empty name skips the second key only.
  for (int n : {0, 1}) {
    Set_WeaponsList(n);
    if (const Inventory_subTypes* weapon = Item(kWeaponCategory, n);
        weapon && !weapon->inventory_Sub_name.empty())
      Prefs::SetInt(weapon->inventory_Sub_name, 1);
  }
}

// Every amount the wallet changes is held between 0 and the largest stored integer.
void Store_Inventroy::Add(std::string_view key, int amount) {
  // The amount may be negative: Consume_Madikit passes -1.
  stored_counts::AddToCount(key, amount);
}

// Gold is kept by its one writer (core/gold.h), with the same limits.
int Store_Inventroy::Get_Total_Gold() { return gold::Held(); }
// Adds to the balance rather than replacing it: with 200 held, passing 50 leaves 250. A negative
// value is ignored, though the displays still refresh.
void Store_Inventroy::Set_Total_Gold(int v) {
  if (v >= 0) gold::Add(v);
  UpdateUI();
}
// Takes the cost as a positive number; a negative one is ignored, so spending cannot raise the
// balance.
void Store_Inventroy::Consume_Total_Gold(int v) {
  // Every caller checks the balance first; a spend beyond it still leaves 0, not a debt.
  if (v >= 0) gold::Add(-v);
  UpdateUI();  // the wallet displays, the top bar's gold among them, refresh from the store
}
// A price equal to the balance passes. This only answers; the flag of the same name in Constants
// is set by ItemClicked.
bool Store_Inventroy::isValidPurchase(int price) { return Get_Total_Gold() >= price; }
int Store_Inventroy::Get_Total_Gems() { return stored_counts::ReadCount(keys::kGems); }
// Adds like the gold setter, as do the medikit and armour setters below; negative values are
// dropped.
void Store_Inventroy::Set_Total_Gems(int v) {
  if (v >= 0) Add(keys::kGems, v);
  UpdateUI();
}
int Store_Inventroy::Get_Madikit() { return stored_counts::ReadCount(keys::kMadikit); }
void Store_Inventroy::Set_Madikit(int v) {
  if (v >= 0) Add(keys::kMadikit, v);
  UpdateUI();
}
int Store_Inventroy::Get_Armor() { return stored_counts::ReadCount(keys::kArmor); }
void Store_Inventroy::Set_Armor(int v) {
  if (v >= 0) Add(keys::kArmor, v);
  UpdateUI();
}

bool Store_Inventroy::Consume_Madikit() {
  // Using the last medikit stores 0 and answers false: none is left.
  const bool left = Get_Madikit() - 1 >= 1;
  // With 3 held, 3 - 1 = 2 passes, so 2 is stored and the answer is true. With 1 or 0 held the
  // test fails and 0 is stored.
  if (left)
    Add(keys::kMadikit, -1);
  else
    Prefs::SetInt(keys::kMadikit, 0);
  return left;
}

// Adds to the count under the key. ItemClicked passes the category's key, so all items of one
// category feed a single count: buying a 1-pack and a 5-pack adds 6.
void Store_Inventroy::Set_Inventory(std::string key, int quantity) {
  Add(key, quantity);
  UpdateUI();
}

// Marks ownership without taking gold; ItemClicked does the charging.
void Store_Inventroy::Set_WeaponsList(int c_Index) {
  Prefs::SetInt(keys::WeaponSubItemKey(c_Index), 1);
}
int Store_Inventroy::Get_Weapon_Status(int i) {
  return Prefs::GetInt(keys::WeaponSubItemKey(i), 0);
}
bool Store_Inventroy::Is_Weapons_Already_Purchased(int c_Index) {
  return Get_Weapon_Status(c_Index) != 0;
}
// Takes the complete key from the caller, whereas Set_WeaponsList builds its key from an index.
void Store_Inventroy::unlockWeapon(std::string key) { Prefs::SetInt(key, 1); }

// Tells the other displays first, then writes the medikit count, if that text is set.
void Store_Inventroy::UpdateUI() {
  ActionHandler::Update_UI();
  if (ui::Text* t = ref_Madikit_Text.get()) t->text = std::to_string(Get_Madikit());
}

void Store_Inventroy::ItemClicked(int Parent_Index, int Child_Index) {
  const Inventory_subTypes* item = Item(Parent_Index, Child_Index);
  if (!item) {
    log::Warnf("Store_Inventroy: no item ", Child_Index, " in category ", Parent_Index);
    return;
  }
  // Read once before anything is spent, so each test below compares against the balance at the
  // time of the press.
  const int gold = Get_Total_Gold();
  bool valid = false;
  if (Parent_Index == kWeaponCategory) {
    // A weapon can be bought once. With 300 gold and a price of 200, an unowned weapon is marked
    // under both keys, 100 gold remains and the purchase is valid.
    if (gold >= item->price && Get_Weapon_Status(Child_Index) == 0) {
      Set_WeaponsList(Child_Index);
      Consume_Total_Gold(item->price);
      if (!item->inventory_Sub_name.empty()) Prefs::SetInt(item->inventory_Sub_name, 1);
      valid = true;
    } else if (gold >= item->price) {
      return;  // already owned: nothing to buy and no dialog
    }
  } else if (gold >= item->price) {
    // Other categories can be bought repeatedly; each purchase adds the item's quantity.
    Consume_Total_Gold(item->price);
    Set_Inventory(ref_Inventory_Types[Parent_Index]._PlayerPrefesKey, item->quantity);
    valid = true;
  }
  // Must be set before popUP_Status runs, since that call picks the dialog's buttons from it.
  Constants::isValidPurchase = valid;
  if (Store_ScreenUI* store = CurrentStoreScreen()) store->popUP_Status(true);
}

void Store_Inventroy::Describe(TypeBuilder<Store_Inventroy>& t) {
  t.Field("ref_Armor_Text", &Store_Inventroy::ref_Armor_Text)
      .Field("ref_Madikit_Text", &Store_Inventroy::ref_Madikit_Text)
      .Field("Parent_Index", &Store_Inventroy::Parent_Index)
      .Field("ref_Inventory_Types", &Store_Inventroy::ref_Inventory_Types)
      .Op("Get_Total_Gold", &Store_Inventroy::Get_Total_Gold)
      .Op("Set_Total_Gold", &Store_Inventroy::Set_Total_Gold)
      .Op("Consume_Total_Gold", &Store_Inventroy::Consume_Total_Gold)
      .Op("isValidPurchase", &Store_Inventroy::isValidPurchase)
      .Op("Get_Madikit", &Store_Inventroy::Get_Madikit)
      .Op("Set_Madikit", &Store_Inventroy::Set_Madikit)
      .Op("Consume_Madikit", &Store_Inventroy::Consume_Madikit)
      .Op("Set_WeaponsList", &Store_Inventroy::Set_WeaponsList)
      .Op("Get_Weapon_Status", &Store_Inventroy::Get_Weapon_Status)
      .Op("ItemClicked", &Store_Inventroy::ItemClicked);
}

RL_REGISTER(Store_Inventroy);
// A namespace-scope static, so the field is described during static initialisation; the bool
// exists only to make that call run.
static const bool kWalletFieldDescribed =
    DescribeLateField("ref_Store_Inventory", &Game_Controller::ref_Store_Inventory);

}  // namespace rl
