/*
 * Drives the store's tabs, purchase dialog, reward payment and continue button. Tab, item and
 * dialog presses each start a ButtonRoutine whose callback does the real work. An item press goes
 * to the wallet with the shown panel's index as category, and the wallet answers through
 * popUP_Status after setting Constants::isValidPurchase. The reward subscription lasts from
 * OnEnable to OnDisable, and Constants::isDialougeScreen is kept in step as the dialog opens and
 * closes.
 */
#include "store/store_screen_ui.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/gold.h"
#include "core/late_fields.h"
#include "core/sound_controller_hooks.h"
#include "flow/action_handler.h"
#include "flow/ads_facade.h"
#include "flow/button_routine.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "store/current_wallet.h"
#include "store/store_inventory.h"
#include "store/store_selection_handler.h"

namespace rl {

namespace {

/// The level scene the continue button loads when the store has no loading screen.
constexpr const char* kLevelScene = "GameePlay";

// An unset reference is skipped, so a scene may leave out optional pieces.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// Gives null both for an index out of range and for an empty entry, so callers need one test.
GameObject* At(const std::vector<Ref<GameObject>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

void SetPressable(GameObject* tab, bool on) {
  if (!tab) return;
  if (auto* button = tab->GetComponent<ui::Selectable>()) button->interactable = on;
}

}  // namespace

void Store_ScreenUI::OnEnable() {
  // The handler is keyed by this object, which is how OnDisable finds it again. It captures this,
  // so it must not outlive the subscription.
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Add(this, [this] { GetReward(); });
  Show(LoadingScreen, false);
  Show(congrats_Dialouge_Btns, false);
  Show(not_Enough_Cash_Dialouge_Btns, false);
  // From here on CurrentStoreScreen, and through it the wallet, reaches this screen.
  Game_Controller::Instance()->ref_Store_ScreenUI = this;
  currentpannel = 1;  // the store always opens on the weapons
  previouspannel = 0;
  SetPressable(At(ref_Btns, previouspannel), true);
  SetPressable(At(ref_Btns, currentpannel), false);
  if (GameObject* p = At(ref_Pannles, previouspannel)) p->SetActive(false);
  if (GameObject* p = At(ref_Pannles, currentpannel)) p->SetActive(true);
  // Only ever hides the button; when showBtn is set, its state is left as it was.
  if (!ActionHandler::showBtn) Show(Continue_Btn, false);
}

void Store_ScreenUI::OnDisable() {
  // Removed whether or not the ad layer is still there, so no payment reaches a hidden store.
  MarlinAdsHelperClass::onCompleteRewardedVideo().Remove(this);
}

void Store_ScreenUI::ButtonClicked(int ItemIndex) { StartRoutine(butttonClick(ItemIndex)); }

// The index travels as text because ButtonRoutine takes a string; the callback ignores that text
// and uses the captured number.
Routine Store_ScreenUI::butttonClick(int ItemIndex) {
  return ButtonRoutine(std::to_string(ItemIndex),
                       [this, ItemIndex](const std::string&) { SwitchCategory(ItemIndex); });
}

void Store_ScreenUI::SwitchCategory(int c) {
  // Checked before any state changes, so a bad index leaves the current panel and tab as they are.
  if (!At(ref_Pannles, c)) {
    log::Warnf("Store_ScreenUI: no category ", c);
    return;
  }
  // Going from panel 1 to 2 sets previous to 1 and current to 2, then frees tab 1 and locks tab 2.
  previouspannel = currentpannel;
  currentpannel = c;
  SetPressable(At(ref_Btns, previouspannel), true);
  SetPressable(At(ref_Btns, currentpannel), false);
  // Hiding comes before showing: if the shown category is chosen again, both indices are equal and
  // the panel must end up visible.
  if (GameObject* p = At(ref_Pannles, previouspannel)) p->SetActive(false);
  if (GameObject* p = At(ref_Pannles, currentpannel)) p->SetActive(true);
}

void Store_ScreenUI::SubItemClicked(int Index) { StartRoutine(SubItemClick(Index)); }

Routine Store_ScreenUI::SubItemClick(int Index) {
  return ButtonRoutine(std::to_string(Index), [this, Index](const std::string&) {
    // The category is read when the callback runs, not at the press, so it is the panel shown at
    // that moment. Without a wallet nothing happens.
    if (Store_Inventroy* wallet = CurrentWallet()) wallet->ItemClicked(currentpannel, Index);
  });
}

void Store_ScreenUI::BasicButtonClicked(std::string name) {
  StartRoutine(BaiscButtonClick(std::move(name)));
}

Routine Store_ScreenUI::BaiscButtonClick(std::string name) {
  return ButtonRoutine(std::move(name), [this](const std::string& n) { ActOnBasicButton(n); });
}

void Store_ScreenUI::ActOnBasicButton(const std::string& name) {
  if (name == "Cancel") {
    // Closing still sets the button groups from the last outcome before hiding the dialog.
    popUP_Status(false);
    Show(topBar, true);
    // The selection handler is looked up on this same object and is reset only while its weapon
    // flag is set.
    if (auto* pages = gameObject()->GetComponent<Store_Selection_Handler>();
        pages && pages->isweaponactive)
      pages->Basic_Store_Settings();
  }
  // "Video" only clicks: the video itself is asked for by EarnCoins.
}

// The status only opens or closes the dialog; which buttons show depends on the wallet's last
// outcome.
void Store_ScreenUI::popUP_Status(bool status) {
  if (Constants::isValidPurchase) {
    Show(congrats_Dialouge_Btns, true);
    Show(not_Enough_Cash_Dialouge_Btns, false);
  } else {
    Show(not_Enough_Cash_Dialouge_Btns, true);
    Show(videoBtn, true);
    Show(congrats_Dialouge_Btns, false);
  }
  Show(IsPurchaseSuccessDialouge, status);
  // Lets other code see whether the dialog is open, so each path that closes the dialog must clear
  // it too.
  Constants::isDialougeScreen = status;
}

void Store_ScreenUI::EarnCoins() {
  if (Application::devMode()) {
    GetReward();  // no ads inside the authoring environment: paid at once
  } else if (MarlinAdsHelperClass::WrapperExists()) {
    // Nothing is paid here; the gold arrives through the GetReward subscription made in OnEnable.
    MarlinAdsHelperClass::ShowRewardedVideo();
  } else {
    log::Info("Store_ScreenUI: no ad layer, no free-gold video");
  }
}

void Store_ScreenUI::PayReward() {
  // Goes straight to the gold store, so it needs no wallet: 120 held becomes 620.
  gold::Add(kRewardGold);
  ActionHandler::Update_UI();  // the top bar shows the stored gold
}

// Runs as the completed-video handler and directly from EarnCoins in developer mode. Each call
// pays once more.
void Store_ScreenUI::GetReward() {
  PayReward();
  Show(not_Enough_Cash_Dialouge_Btns, false);
  Show(IsPurchaseSuccessDialouge, false);
  Constants::isDialougeScreen = false;
  Show(topBar, true);
}

// Requests no video; EarnCoins does that.
void Store_ScreenUI::ShowRewardedVideo() {
  PayReward();
  Show(IsPurchaseSuccessDialouge, false);
  Constants::isDialougeScreen = false;
  Show(topBar, true);
}

void Store_ScreenUI::continueBtn() {
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
  // Exactly one branch runs: showing the panel already starts the load, so loading the scene here
  // as well would start it twice.
  if (GameObject* loading = LoadingScreen.get()) {
    loading->SetActive(true);
  } else {
    Scenes::LoadScene(kLevelScene);
  }
}

// The handlers are listed as operations so they can be called by name; the routines behind them
// are not.
void Store_ScreenUI::Describe(TypeBuilder<Store_ScreenUI>& t) {
  t.Field("ref_Btns", &Store_ScreenUI::ref_Btns)
      .Field("ref_Pannles", &Store_ScreenUI::ref_Pannles)
      .Field("topBar", &Store_ScreenUI::topBar)
      .Field("congrats_Dialouge_Btns", &Store_ScreenUI::congrats_Dialouge_Btns)
      .Field("not_Enough_Cash_Dialouge_Btns", &Store_ScreenUI::not_Enough_Cash_Dialouge_Btns)
      .Field("videoBtn", &Store_ScreenUI::videoBtn)
      .Field("IsPurchaseSuccessDialouge", &Store_ScreenUI::IsPurchaseSuccessDialouge)
      .Field("currentpannel", &Store_ScreenUI::currentpannel)
      .Field("previouspannel", &Store_ScreenUI::previouspannel)
      .Field("Continue_Btn", &Store_ScreenUI::Continue_Btn)
      .Field("LoadingScreen", &Store_ScreenUI::LoadingScreen)
      .Op("ButtonClicked", &Store_ScreenUI::ButtonClicked)
      .Op("SubItemClicked", &Store_ScreenUI::SubItemClicked)
      .Op("BasicButtonClicked", &Store_ScreenUI::BasicButtonClicked)
      .Op("popUP_Status", &Store_ScreenUI::popUP_Status)
      .Op("EarnCoins", &Store_ScreenUI::EarnCoins)
      .Op("GetReward", &Store_ScreenUI::GetReward)
      .Op("ShowRewardedVideo", &Store_ScreenUI::ShowRewardedVideo)
      .Op("continueBtn", &Store_ScreenUI::continueBtn);
}

RL_REGISTER(Store_ScreenUI);
// Runs during static initialisation, like the wallet's matching line.
static const bool kStoreFieldDescribed =
    DescribeLateField("ref_Store_ScreenUI", &Game_Controller::ref_Store_ScreenUI);

}  // namespace rl
