#pragma once
// The store's weapon and medikit pages: the chosen item large with its name, a weapon's five
// statistics as bars that fill in steps, the buy button with the price, and on the way into a
// level the continue button for an owned weapon. Weapons in the list are drawn black while not
// owned, grey when owned and white when chosen. Choosing a weapon only displays it: the level
// arms the player with every owned weapon.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Text;
class Image;
}  // namespace ui
class Store_Inventroy;

/// One weapon of the list; its index is the weapon number.
struct weapons_Details {
  RL_RECORD(weapons_Details)
  std::string ref_weapon_name;
  int ref_weapon_id = 0;
  /// Gold charged by the buy button (kept equal to the wallet's price).
  int ref_price = 0;
  std::string ref_weapon_sprite;
  /// The weapon's picture in the list, coloured by ownership.
  Ref<ui::Image> ref_weapon_image;
  /// The list row's "OWNED" or price line.
  Ref<ui::Text> ref_status_text;
  /// Statistics in percent, 0 to 100.
  float ref_weapon_Ammo = 0.0f;
  float ref_weapon_Range = 0.0f;
  float ref_weapon_FireRate = 0.0f;
  float ref_weapon_Damange = 0.0f;
  float ref_weapon_ClipSize = 0.0f;
  static void Describe(TypeBuilder<weapons_Details>& t);
};

/// One medikit pack of the list.
struct Medikit_Details {
  RL_RECORD(Medikit_Details)
  std::string ref_medikit_name;
  /// The item index in the wallet's medikit category.
  int ref_medikit_id = 0;
  /// The price shown.
  int ref_medikit_price = 0;
  std::string ref_medikit_sprite;
  Ref<ui::Image> ref_medikit_image;
  static void Describe(TypeBuilder<Medikit_Details>& t);
};

class Store_Selection_Handler : public Component {
  RL_COMPONENT(Store_Selection_Handler)
 public:
  /// Seconds of game time between two steps of a statistics bar.
  static constexpr double kBarStep = 0.08;

  /// Size given to the large picture for weapons.
  glm::vec2 imageResolution{400.0f, 160.0f};
  Ref<ui::Text> Object_name;
  Ref<ui::Image> Object_Image;
  /// The store's top bar, hidden while a buy popup is open.
  Ref<GameObject> topBar;
  /// The buy button with its price.
  Ref<GameObject> Buy_Objects;
  Ref<ui::Text> object_price;
  /// The chosen weapon (its id, which equals its list index).
  int temp_weapon_no = 0;
  /// The chosen medikit (its id).
  int temp_medikit_no = 0;
  /// The weapon page is showing (false: the medikit page).
  bool isweaponactive = false;
  Ref<Store_Inventroy> ref_store_Setting;
  Ref<GameObject> Continue_Btn;
  /// The statistics block.
  Ref<GameObject> weaponFeatures;
  /// One statistic each: child 0 is the bar image, child 1 its label.
  Ref<GameObject> ammo;
  Ref<GameObject> range;
  Ref<GameObject> fireRate;
  Ref<GameObject> damange;
  Ref<GameObject> clipSize;
  std::vector<weapons_Details> ref_weapons_Details;
  std::vector<Medikit_Details> ref_Medikit_Details;
  int previous_medikit = 0;
  int current_medikit = 0;
  /// The weapon buy popup, its not-enough-gold content and its success content.
  Ref<GameObject> ref_buy_Popup;
  Ref<GameObject> ref_fail_buy_Popup;
  Ref<GameObject> ref_comp_buy_Popup;

  /// Hides the weapon buy popup and both its contents.
  void Start() override;
  /// Each time the store is shown: weapon 0 on the weapon page, its bars filling from empty.
  void OnEnable() override;

  /// Page tab: "Weapon" or "Medikit"; other names only click.
  void Clicks_Handler(std::string Btn_name);
  /// Chooses weapon weapon_no of the list.
  void Click_weapon(int weapon_no);
  /// Chooses medikit medikitno of the list.
  void click_Medikit(int medikitno);
  /// Buys the chosen item.
  void Buy_Click();

  /// Refreshes the weapon page after a purchase (buttons and colours).
  void Basic_Store_Settings();
  /// Colours the weapon list: grey owned, black not owned, white the chosen one.
  void click_Weapon_Effect();
  /// Empties the five bars and fills them again for that weapon.
  void UpdateWeaponFeatures(int weaponId);

  /// True when the weapon's ownership key in the wallet's catalogue holds 1.
  bool IsOwned(int weapon) const;

  static void Describe(TypeBuilder<Store_Selection_Handler>& t);

 private:
  Routine FillBar(Ref<GameObject> bar, float statistic, std::string prefix);
  Store_Inventroy* Wallet() const;
  const weapons_Details* Weapon(int n) const;
  const Medikit_Details* Medikit(int n) const;
  void ShowItem(const std::string& name, const std::string& sprite, bool weaponSize);
  void ColourWeapon(int n, glm::vec4 colour);
  void ColourMedikit(int n, glm::vec4 colour);
  void ShowContinueIfOnWayIn();
  static void Click();
};

}  // namespace rl
