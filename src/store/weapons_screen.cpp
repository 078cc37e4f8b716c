/*
 * Sells weapons from a plain list. A press passes through ButtonRoutine to Buy, which finds the
 * weapon in the current wallet's catalogue, tests ownership and gold there, and reports through
 * the dialog that Tell fills. The list supplies the weapon id; the price and the unlock key come
 * from the wallet.
 */
#include "store/weapons_screen.h"

#include "core/pref_keys.h"
#include "flow/button_routine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/current_wallet.h"
#include "store/store_inventory.h"

namespace rl {

void Weapons_Meta::Describe(TypeBuilder<Weapons_Meta>& t) {
  t.Field("Weapon_Name", &Weapons_Meta::Weapon_Name)
      .Field("Weapon_Id", &Weapons_Meta::Weapon_Id)
      .Field("Weapon_Price", &Weapons_Meta::Weapon_Price)
      .Field("EquiptSprite", &Weapons_Meta::EquiptSprite);
}

void Weapons_Screen::ButtonClicked(int gunClick) { StartRoutine(butttonClick(gunClick)); }

// The number is turned into text only to serve as the routine's button name; the handler ignores
// that text and uses the captured gunClick.
Routine Weapons_Screen::butttonClick(int gunClick) {
  return ButtonRoutine(std::to_string(gunClick),
                       [this, gunClick](const std::string&) { Buy(gunClick); });
}

void Weapons_Screen::BasicButtonClicked(int gunClick) {
  StartRoutine(ButtonRoutine(std::to_string(gunClick), nullptr));
}

// Fills both texts before showing the dialog, so it does not open with the previous message.
void Weapons_Screen::Tell(const std::string& heading, const std::string& description) {
  if (ui::Text* t = DialougeHeadingText.get()) t->text = heading;
  if (ui::Text* t = DialougeDescriptionText.get()) t->text = description;
  if (GameObject* d = IsPurchaseSuccesDialouge.get()) d->SetActive(true);
}

// Works with two numbers: gunClick picks the row of this list, and that row's Weapon_Id picks the
// wallet's item. They need not be equal.
void Weapons_Screen::Buy(int gunClick) {
  if (gunClick < 0 || gunClick >= static_cast<int>(ref_Weapons_Meta.size())) {
    log::Warnf("Weapons_Screen: no weapon ", gunClick, " in the list");
    return;
  }
  const Weapons_Meta& meta = ref_Weapons_Meta[gunClick];
  Store_Inventroy* wallet = CurrentWallet();
  const auto* types = wallet ? &wallet->ref_Inventory_Types : nullptr;
  // Stays null when the wallet, its weapon category or the id is missing, so one test below covers
  // all three.
  const Inventory_subTypes* item = nullptr;
  if (types && Store_Inventroy::kWeaponCategory < static_cast<int>(types->size())) {
    const auto& items = (*types)[Store_Inventroy::kWeaponCategory].ref_Inventory_Sub_Types;
    if (meta.Weapon_Id >= 0 && meta.Weapon_Id < static_cast<int>(items.size()))
      item = &items[meta.Weapon_Id];
  }
  if (!item) {
    log::Warnf("Weapons_Screen: weapon id ", meta.Weapon_Id, " is not in the wallet");
    return;
  }
  // The wallet's price is the one charged, so this list and the store never disagree.
  if (wallet->Is_Weapons_Already_Purchased(meta.Weapon_Id)) {
    // Ownership is tested before gold, so an owner who is short of gold is not told to find more.
    Tell("Already Owned", "You Already Have This Weapon!");
  } else if (wallet->isValidPurchase(item->price)) {
    wallet->Set_WeaponsList(meta.Weapon_Id);
    wallet->Consume_Total_Gold(item->price);
    wallet->unlockWeapon(item->inventory_Sub_name);
    Tell("Congratulations", "Weapon Purchased!");
  } else {
    Tell("Not Enough Cash", "You Dont Have Enough Cash To Buy!");
  }
}

// Buy does not call this; the stored id is set separately.
void Weapons_Screen::Set_Weapons(int id) { Prefs::SetInt(pref_keys::kWeaponsId, id); }
int Weapons_Screen::Get_Weapons() { return Prefs::GetInt(pref_keys::kWeaponsId, 0); }

void Weapons_Screen::Describe(TypeBuilder<Weapons_Screen>& t) {
  t.Field("ref_Weapons_Meta", &Weapons_Screen::ref_Weapons_Meta)
      .Field("IsPurchaseSuccesDialouge", &Weapons_Screen::IsPurchaseSuccesDialouge)
      .Field("DialougeHeadingText", &Weapons_Screen::DialougeHeadingText)
      .Field("DialougeDescriptionText", &Weapons_Screen::DialougeDescriptionText)
      .Op("ButtonClicked", &Weapons_Screen::ButtonClicked)
      .Op("BasicButtonClicked", &Weapons_Screen::BasicButtonClicked)
      .Op("Set_Weapons", &Weapons_Screen::Set_Weapons)
      .Op("Get_Weapons", &Weapons_Screen::Get_Weapons);
}

RL_REGISTER(Weapons_Screen);

}  // namespace rl
