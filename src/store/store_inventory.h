#pragma once
// The wallet: gold, gems, medikits, armour, owned weapons and other store items, all kept in
// the preference store; the component itself holds only the store catalogue.
#include <string>
#include <vector>

#include "platform/component.h"

namespace rl {

namespace ui {
class Text;
class Button;
}  // namespace ui

/// One store item.
struct Inventory_subTypes {
  RL_RECORD(Inventory_subTypes)
  /// In the weapon category: the key that marks this weapon owned.
  std::string inventory_Sub_name;
  Ref<ui::Button> ref_obj;
  Ref<ui::Text> equipped_text;
  Ref<ui::Text> ref_quantityText;
  Ref<ui::Text> ref_priceText;
  int price = 0;
  int quantity = 0;
  static void Describe(TypeBuilder<Inventory_subTypes>& t);
};

/// One store category; its index is the store panel's.
struct Inventory_Types {
  RL_RECORD(Inventory_Types)
  std::string inventory_name;
  std::string _PlayerPrefesKey;
  std::vector<Inventory_subTypes> ref_Inventory_Sub_Types;
  static void Describe(TypeBuilder<Inventory_Types>& t);
};

class Store_Inventroy : public Component {
  RL_COMPONENT(Store_Inventroy)
 public:
  static constexpr int kWeaponCategory = 1;

  Ref<ui::Text> ref_Armor_Text;
  Ref<ui::Text> ref_Madikit_Text;
  int Parent_Index = 0;
  static Ref<Store_Inventroy> _instance;
  std::vector<Inventory_Types> ref_Inventory_Types;

  /// The starting inventory: a free medikit once per install, weapons 0 and 1 always owned.
  void Start() override;

  int Get_Total_Gold();
  void Set_Total_Gold(int GoldValue);
  void Consume_Total_Gold(int GoldValue);
  bool isValidPurchase(int price);
  int Get_Total_Gems();
  void Set_Total_Gems(int GemsValue);
  int Get_Madikit();
  void Set_Madikit(int value);
  int Get_Armor();
  void Set_Armor(int value);
  /// Uses one medikit; false when none is left afterwards (using the last one gives false).
  bool Consume_Madikit();
  void Set_Inventory(std::string key, int quantity);
  void Set_WeaponsList(int c_Index);
  int Get_Weapon_Status(int i);
  bool Is_Weapons_Already_Purchased(int c_Index);
  void unlockWeapon(std::string unlockedWeaponString);
  void UpdateUI();
  /// Buys item Child_Index of category Parent_Index.
  void ItemClicked(int Parent_Index, int Child_Index);
  void UpdateGunStatus() {}

  static void Describe(TypeBuilder<Store_Inventroy>& t);

 private:
  void Add(std::string_view key, int amount);
  const Inventory_subTypes* Item(int category, int item) const;
};

}  // namespace rl
