#pragma once
// The store screen's frame: category tabs with one panel per category, the purchase dialog
// that follows every purchase attempt with its free-gold rewarded video, and the continue
// button that starts the level when the store was opened on the way into one.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

class Store_ScreenUI : public Component {
  RL_COMPONENT(Store_ScreenUI)
 public:
  /// Gold paid for each rewarded video watched to its end.
  static constexpr int kRewardGold = 500;

  /// Category tab buttons, one per category; the shown category's tab is not pressable.
  std::vector<Ref<GameObject>> ref_Btns;
  /// Category panels, same indices as the tabs and as the wallet's categories.
  std::vector<Ref<GameObject>> ref_Pannles;
  /// The store's top bar, hidden while a purchase dialog is open.
  Ref<GameObject> topBar;
  /// The purchase dialog's buttons after a valid purchase.
  Ref<GameObject> congrats_Dialouge_Btns;
  /// The purchase dialog's buttons after an invalid purchase.
  Ref<GameObject> not_Enough_Cash_Dialouge_Btns;
  /// The free-gold video button inside the not-enough-gold buttons.
  Ref<GameObject> videoBtn;
  /// The purchase dialog.
  Ref<GameObject> IsPurchaseSuccessDialouge;
  int currentpannel = 0;
  int previouspannel = 0;
  /// The continue button (shown on the way into a level).
  Ref<GameObject> Continue_Btn;
  /// The loading panel; showing it starts the level load.
  Ref<GameObject> LoadingScreen;

  /// Subscribes the reward, opens on category 1 (the weapons) and registers as the store.
  void OnEnable() override;
  void OnDisable() override;

  /// Tab press: switches to category ItemIndex after the click and the short wait.
  void ButtonClicked(int ItemIndex);
  Routine butttonClick(int ItemIndex);
  /// Item press: buys item Index of the shown category through the wallet.
  void SubItemClicked(int Index);
  Routine SubItemClick(int Index);
  /// "Cancel" closes the purchase dialog; "Video" only clicks.
  void BasicButtonClicked(std::string name);
  Routine BaiscButtonClick(std::string name);

  /// Shows the dialog's buttons for the last purchase outcome and opens or closes the dialog.
  void popUP_Status(bool status);
  /// Asks for the free-gold video (paid at once inside the authoring environment).
  void EarnCoins();
  /// Pays a completed rewarded video and closes the purchase dialog.
  void GetReward();
  /// The same payment, leaving the not-enough-gold buttons as they are.
  void ShowRewardedVideo();
  /// Click at once, then the loading screen (or, with none, the level itself).
  void continueBtn();

  static void Describe(TypeBuilder<Store_ScreenUI>& t);

 private:
  void SwitchCategory(int c);
  void ActOnBasicButton(const std::string& name);
  void PayReward();
};

}  // namespace rl
