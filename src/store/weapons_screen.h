#pragma once
// The plain weapon list: one buy button per weapon and a dialog with the outcome. It sells
// through the wallet like the store's weapon page does.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Text;
}

struct Weapons_Meta {
  RL_RECORD(Weapons_Meta)
  std::string Weapon_Name;
  /// The weapon number in the wallet's weapon category.
  int Weapon_Id = 0;
  int Weapon_Price = 0;
  std::string EquiptSprite;
  static void Describe(TypeBuilder<Weapons_Meta>& t);
};

class Weapons_Screen : public Component {
  RL_COMPONENT(Weapons_Screen)
 public:
  std::vector<Weapons_Meta> ref_Weapons_Meta;
  Ref<GameObject> IsPurchaseSuccesDialouge;
  Ref<ui::Text> DialougeHeadingText;
  Ref<ui::Text> DialougeDescriptionText;

  /// Buy button of weapon gunClick (an index of ref_Weapons_Meta), after the click and wait.
  void ButtonClicked(int gunClick);
  Routine butttonClick(int gunClick);
  /// Only clicks and waits.
  void BasicButtonClicked(int gunClick);
  /// Stores "WeaponsId".
  void Set_Weapons(int id);
  /// Stored "WeaponsId", default 0.
  int Get_Weapons();
  static void Describe(TypeBuilder<Weapons_Screen>& t);

 private:
  void Buy(int gunClick);
  void Tell(const std::string& heading, const std::string& description);
};

}  // namespace rl
