/*
 * Turns button presses on the store's two pages into display changes and purchases. Clicks_Handler
 * picks the page and sets isweaponactive, Click_weapon and click_Medikit record the choice in
 * temp_weapon_no or temp_medikit_no, and Buy_Click later reads that state to decide what to sell.
 * Ownership is not held here but read from the preferences through the wallet's catalogue, so the
 * weapon list, that catalogue and the weapon ids must share one numbering. A weapon sale is
 * settled on the spot, while a medikit sale is handed to Store_ScreenUI. The statistic bars run as
 * routines that start their own next step.
 */
#include "store/store_selection_handler.h"

#include <algorithm>

#include <sstream>

#include "core/sound_controller_hooks.h"
#include "flow/action_handler.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/current_wallet.h"
#include "store/store_inventory.h"
#include "store/store_screen_ui.h"

namespace rl {

namespace {

// Tints for the list pictures. The weapon list uses all three, the medikit list only white and
// grey.
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

void SetText(const Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.get()) text->text = s;
}

/// Child `i` of a statistic panel, or null.
GameObject* Part(GameObject* panel, int i) {
  // Child i exists only when the count is above i, so the label (child 1) needs a panel with at
  // least two children.
  if (!panel || panel->transform()->childCount() <= i) return nullptr;
  return panel->transform()->GetChild(i)->gameObject();
}

ui::Image* BarImage(const Ref<GameObject>& panel) {
  GameObject* bar = Part(panel.get(), 0);
  return bar ? bar->GetComponent<ui::Image>() : nullptr;
}

/// The statistic as the platform writes a number by default: "75", "62.5".
std::string Figure(float value) {
  // A stream drops trailing zeros, where std::to_string would give "75.000000".
  std::ostringstream s;
  s << value;
  return s.str();
}

}  // namespace

void weapons_Details::Describe(TypeBuilder<weapons_Details>& t) {
  t.Field("ref_weapon_name", &weapons_Details::ref_weapon_name)
      .Field("ref_weapon_id", &weapons_Details::ref_weapon_id)
      .Field("ref_price", &weapons_Details::ref_price)
      .Field("ref_weapon_sprite", &weapons_Details::ref_weapon_sprite)
      .Field("ref_status_text", &weapons_Details::ref_status_text)
      .Field("ref_weapon_Ammo", &weapons_Details::ref_weapon_Ammo)
      .Field("ref_weapon_Range", &weapons_Details::ref_weapon_Range)
      .Field("ref_weapon_FireRate", &weapons_Details::ref_weapon_FireRate)
      .Field("ref_weapon_Damange", &weapons_Details::ref_weapon_Damange)
      .Field("ref_weapon_ClipSize", &weapons_Details::ref_weapon_ClipSize);
}

void Medikit_Details::Describe(TypeBuilder<Medikit_Details>& t) {
  t.Field("ref_medikit_name", &Medikit_Details::ref_medikit_name)
      .Field("ref_medikit_id", &Medikit_Details::ref_medikit_id)
      .Field("ref_medikit_price", &Medikit_Details::ref_medikit_price)
      .Field("ref_medikit_sprite", &Medikit_Details::ref_medikit_sprite);
}

// A wallet set in ref_store_Setting wins over the current one. The result can still be null, so
// callers test it.
Store_Inventroy* Store_Selection_Handler::Wallet() const {
  if (Store_Inventroy* w = ref_store_Setting.get()) return w;
  return CurrentWallet();
}

// Gives null for a number outside the list, which lets callers use one test for a bad index. The
// pointer goes into the vector, so don't keep it across a change to the list.
const weapons_Details* Store_Selection_Handler::Weapon(int n) const {
  return n >= 0 && n < static_cast<int>(ref_weapons_Details.size()) ? &ref_weapons_Details[n]
                                                                    : nullptr;
}

const Medikit_Details* Store_Selection_Handler::Medikit(int n) const {
  return n >= 0 && n < static_cast<int>(ref_Medikit_Details.size()) ? &ref_Medikit_Details[n]
                                                                    : nullptr;
}

// Looks the key up in the wallet's catalogue by position and reads the preference afresh on each
// call, so nothing here needs updating after a purchase. A missing wallet, category or item counts
// as not owned, as does a key that was never stored.
bool Store_Selection_Handler::IsOwned(int weapon) const {
  Store_Inventroy* wallet = Wallet();
  if (!wallet ||
      Store_Inventroy::kWeaponCategory >= static_cast<int>(wallet->ref_Inventory_Types.size()))
    return false;
  const auto& items =
      wallet->ref_Inventory_Types[Store_Inventroy::kWeaponCategory].ref_Inventory_Sub_Types;
  if (weapon < 0 || weapon >= static_cast<int>(items.size())) return false;
  return Prefs::GetInt(items[weapon].inventory_Sub_name, 0) == 1;
}

void Store_Selection_Handler::Click() {
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
}

// One picture serves both pages, so its size is set for each item: weapons get the fixed
// imageResolution, medikits their native size. The name is set even when there is no picture.
void Store_Selection_Handler::ShowItem(const std::string& name, const std::string& sprite,
                                       bool weaponSize) {
  SetText(Object_name, name);
  ui::Image* image = Object_Image.get();
  if (!image) return;
  image->sprite = sprite;
  if (!weaponSize) {
    // The sprite has to be assigned before this, so that the size is taken from the new picture
    // and not the last one.
    image->SetNativeSize();
  } else if (auto* rect = image->gameObject()->GetComponent<ui::RectTransform>()) {
    rect->sizeDelta = imageResolution;
  }
}

// A number outside the list or a row without a picture is ignored, so callers may pass a stored
// index unchecked.
void Store_Selection_Handler::ColourWeapon(int n, glm::vec4 colour) {
  if (const weapons_Details* w = Weapon(n))
    if (ui::Image* image = w->ref_weapon_image.get()) image->color = colour;
}

void Store_Selection_Handler::ColourMedikit(int n, glm::vec4 colour) {
  if (const Medikit_Details* m = Medikit(n))
    if (ui::Image* image = m->ref_medikit_image.get()) image->color = colour;
}

// Only ever turns the button on. A caller that needs it gone, as for a weapon not owned, must hide
// it itself.
void Store_Selection_Handler::ShowContinueIfOnWayIn() {
  if (ActionHandler::showBtn) Show(Continue_Btn, true);
}

void Store_Selection_Handler::Start() {
  Show(ref_buy_Popup, false);
  Show(ref_fail_buy_Popup, false);
  Show(ref_comp_buy_Popup, false);
}

void Store_Selection_Handler::OnEnable() {
  // Reset before the tab handler runs, because Basic_Store_Settings decides by this weapon's
  // ownership.
  temp_weapon_no = 0;
  Clicks_Handler("Weapon");  // so opening the store clicks once
  // The tab handler leaves weapon 0 grey; this repaint makes it white as the chosen one.
  click_Weapon_Effect();
  Show(Buy_Objects, false);
  UpdateWeaponFeatures(0);
}

// Paints by ownership first and marks the choice afterwards. With weapon 0 owned and weapon 1
// chosen but not owned, row 0 ends grey and row 1 goes black, then white. The text still follows
// ownership, so a chosen weapon with ref_price 500 reads "500 gold".
void Store_Selection_Handler::click_Weapon_Effect() {
  for (int n = 0; n < static_cast<int>(ref_weapons_Details.size()); ++n) {
    ColourWeapon(n, IsOwned(n) ? kGrey : kBlack);
    // The row says it in words too: owned, or what it costs.
    if (ui::Text* status = ref_weapons_Details[static_cast<size_t>(n)].ref_status_text.get())
      status->text =
          IsOwned(n) ? "OWNED" : std::to_string(ref_weapons_Details[n].ref_price) + " gold";
  }
  // Must come after the loop, which would otherwise paint over the white.
  ColourWeapon(temp_weapon_no, kWhite);
}

// Goes by temp_weapon_no. For a weapon not owned it hides the continue button and leaves the buy
// button as it was.
void Store_Selection_Handler::Basic_Store_Settings() {
  if (IsOwned(temp_weapon_no)) {
    Show(Buy_Objects, false);
    ShowContinueIfOnWayIn();
  } else {
    Show(Continue_Btn, false);
  }
  click_Weapon_Effect();
  ColourMedikit(previous_medikit, kWhite);
  // Comes second so that grey wins when both indexes are the same, as they are at the start (0 and
  // 0).
  ColourMedikit(current_medikit, kGrey);
}

void Store_Selection_Handler::Click_weapon(int weapon_no) {
  Click();
  const weapons_Details* w = Weapon(weapon_no);
  if (!w) {
    log::Warnf("Store_Selection_Handler: no weapon ", weapon_no, " in the list");
    return;
  }
  ShowItem(w->ref_weapon_name, w->ref_weapon_sprite, true);
  // The id is kept, yet Buy_Click, IsOwned and the colouring use it as a list index. An id that
  // differed from its row would sell another weapon than the one displayed.
  temp_weapon_no = w->ref_weapon_id;
  if (IsOwned(weapon_no)) {
    ColourWeapon(weapon_no, kWhite);
    ShowContinueIfOnWayIn();
    Show(Buy_Objects, false);
  } else {
    Show(Continue_Btn, false);
    ColourWeapon(weapon_no, kBlack);
    // The price shown is the wallet's; the price charged is the list's (the data keeps them
    // equal).
    int price = w->ref_price;
    // The list's price stands in when the wallet, its weapon category or the item is missing.
    if (Store_Inventroy* wallet = Wallet();
        wallet &&
        Store_Inventroy::kWeaponCategory < static_cast<int>(wallet->ref_Inventory_Types.size())) {
      const auto& items =
          wallet->ref_Inventory_Types[Store_Inventroy::kWeaponCategory].ref_Inventory_Sub_Types;
      // Weapon() has already refused negative numbers, so only the upper end needs a test.
      if (weapon_no < static_cast<int>(items.size())) price = items[weapon_no].price;
    }
    SetText(object_price, std::to_string(price));
    Show(Buy_Objects, true);
  }
  // Repaints the whole list, so the row chosen before falls back to grey or black and the new one
  // ends white, whatever colour it was given above.
  click_Weapon_Effect();
  UpdateWeaponFeatures(temp_weapon_no);
}

void Store_Selection_Handler::Clicks_Handler(std::string Btn_name) {
  Click();
  if (Btn_name == "Weapon") {
    // Buy_Click reads this flag to tell which kind of item is being bought.
    isweaponactive = true;
    Basic_Store_Settings();
    ShowContinueIfOnWayIn();
    if (const weapons_Details* w = Weapon(0))
      ShowItem(w->ref_weapon_name, w->ref_weapon_sprite, true);
    ColourWeapon(0, kGrey);
    Show(Buy_Objects, false);
    Show(weaponFeatures, true);
    UpdateWeaponFeatures(0);
  } else if (Btn_name == "Medikit") {
    isweaponactive = false;
    // Medikits have no ownership test, so the buy button is shown outright and there is nothing to
    // continue with.
    Show(Buy_Objects, true);
    Show(Continue_Btn, false);
    if (const Medikit_Details* m = Medikit(0)) {
      ShowItem(m->ref_medikit_name, m->ref_medikit_sprite, false);
      SetText(object_price, std::to_string(m->ref_medikit_price));
    }
    // Both remembered rows are cleared before row 0 is marked, since either of them may be row 0
    // itself.
    ColourMedikit(previous_medikit, kWhite);
    ColourMedikit(current_medikit, kWhite);
    ColourMedikit(0, kGrey);
    Show(weaponFeatures, false);
  }
}

void Store_Selection_Handler::click_Medikit(int medikitno) {
  Click();
  const Medikit_Details* m = Medikit(medikitno);
  if (!m) {
    log::Warnf("Store_Selection_Handler: no medikit ", medikitno, " in the list");
    return;
  }
  ShowItem(m->ref_medikit_name, m->ref_medikit_sprite, false);
  // The id goes to SubItemClick when buying, while the colours below use the list index medikitno.
  temp_medikit_no = m->ref_medikit_id;
  SetText(object_price, std::to_string(m->ref_medikit_price));
  // Moves the old choice along before the new one is stored: with current 0 and a press on 2, row
  // 0 turns grey and row 2 white. Pressing the same row twice makes both indexes equal, and it
  // still ends white because white is painted last.
  previous_medikit = current_medikit;
  ColourMedikit(previous_medikit, kGrey);
  current_medikit = medikitno;
  ColourMedikit(current_medikit, kWhite);
}

// Sells what the last choice left in temp_weapon_no or temp_medikit_no. The weapon branch checks,
// charges and reports at once; the medikit branch starts a routine on the Store_ScreenUI of the
// same object.
void Store_Selection_Handler::Buy_Click() {
  Click();
  if (isweaponactive) {
    const weapons_Details* w = Weapon(temp_weapon_no);
    Store_Inventroy* wallet = Wallet();
    if (!w || !wallet) return;
    // An owned weapon is never charged again (a second press before the page refreshes).
    if (IsOwned(temp_weapon_no)) {
      // Also hides the buy button, so the page shows the weapon as owned.
      Basic_Store_Settings();
      return;
    }
    // Decided once, before any gold is spent. With 500 gold and a price of 300 only 200 remain,
    // and testing again for the popup would report a failure. Gold equal to the price is enough.
    const bool enough = wallet->Get_Total_Gold() >= w->ref_price;
    if (enough) {
      wallet->Set_WeaponsList(temp_weapon_no);
      wallet->Consume_Total_Gold(w->ref_price);
      const auto& types = wallet->ref_Inventory_Types;
      if (Store_Inventroy::kWeaponCategory < static_cast<int>(types.size())) {
        const auto& items = types[Store_Inventroy::kWeaponCategory].ref_Inventory_Sub_Types;
        // Passes the same catalogue key that IsOwned reads.
        if (temp_weapon_no < static_cast<int>(items.size()))
          wallet->unlockWeapon(items[temp_weapon_no].inventory_Sub_name);
      }
    }
    // The outer popup opens either way; exactly one of its two contents is shown.
    Show(ref_buy_Popup, true);
    Show(ref_comp_buy_Popup, enough);
    Show(ref_fail_buy_Popup, !enough);
    Show(topBar, false);
  } else {
    if (auto* store = gameObject()->GetComponent<Store_ScreenUI>())
      store->StartRoutine(store->SubItemClick(temp_medikit_no));
    Show(topBar, false);
  }
}

void Store_Selection_Handler::UpdateWeaponFeatures(int weaponId) {
  const weapons_Details* w = Weapon(weaponId);
  // FillBar climbs from the current length, so the bars must be emptied first. A bar left at 0.75
  // would not climb to a figure of 40 but jump straight to 0.4.
  for (const Ref<GameObject>* bar : {&ammo, &range, &fireRate, &damange, &clipSize})
    if (ui::Image* image = BarImage(*bar)) image->set_fillAmount(0.0f);
  // An unknown weapon leaves the bars empty and the labels as they were.
  if (!w) return;
  StartRoutine(FillBar(ammo, w->ref_weapon_Ammo, "Ammo "));
  StartRoutine(FillBar(range, w->ref_weapon_Range, "Range "));
  StartRoutine(FillBar(fireRate, w->ref_weapon_FireRate, "FireRate "));
  StartRoutine(FillBar(damange, w->ref_weapon_Damange, "Damange "));
  StartRoutine(FillBar(clipSize, w->ref_weapon_ClipSize, "ClipSize "));
}

Routine Store_Selection_Handler::FillBar(Ref<GameObject> bar, float statistic, std::string prefix) {
  co_await WaitGameSeconds(kBarStep);
  // Looked up after the wait, as the panel may have changed in the meantime. Without an image
  // there is nothing to climb and the label is written right away.
  ui::Image* image = BarImage(bar);
  if (image && image->fillAmount() < statistic / 100.0f) {
    image->set_fillAmount(image->fillAmount() + 0.1f);
    StartRoutine(FillBar(bar, statistic, prefix));
    co_return;
  }
  // The steps may pass the figure by up to one step; the finished bar is exactly as long as
  // the figure its label shows.
  if (image) image->set_fillAmount(std::clamp(statistic / 100.0f, 0.0f, 1.0f));
  // Reached only in the last step, so the old label stays while the bar is moving.
  if (GameObject* label = Part(bar.get(), 1))
    if (auto* text = label->GetComponent<ui::Text>()) text->text = prefix + Figure(statistic) + "%";
}

// The names are plain strings, so renaming a member does not rename its registered field or
// operation.
void Store_Selection_Handler::Describe(TypeBuilder<Store_Selection_Handler>& t) {
  t.Field("imageResolution", &Store_Selection_Handler::imageResolution)
      .Field("Object_name", &Store_Selection_Handler::Object_name)
      .Field("Object_Image", &Store_Selection_Handler::Object_Image)
      .Field("topBar", &Store_Selection_Handler::topBar)
      .Field("Buy_Objects", &Store_Selection_Handler::Buy_Objects)
      .Field("object_price", &Store_Selection_Handler::object_price)
      .Field("temp_weapon_no", &Store_Selection_Handler::temp_weapon_no)
      .Field("temp_medikit_no", &Store_Selection_Handler::temp_medikit_no)
      .Field("isweaponactive", &Store_Selection_Handler::isweaponactive)
      .Field("ref_store_Setting", &Store_Selection_Handler::ref_store_Setting)
      .Field("Continue_Btn", &Store_Selection_Handler::Continue_Btn)
      .Field("weaponFeatures", &Store_Selection_Handler::weaponFeatures)
      .Field("ammo", &Store_Selection_Handler::ammo)
      .Field("range", &Store_Selection_Handler::range)
      .Field("fireRate", &Store_Selection_Handler::fireRate)
      .Field("damange", &Store_Selection_Handler::damange)
      .Field("clipSize", &Store_Selection_Handler::clipSize)
      .Field("ref_weapons_Details", &Store_Selection_Handler::ref_weapons_Details)
      .Field("ref_Medikit_Details", &Store_Selection_Handler::ref_Medikit_Details)
      .Field("previous_medikit", &Store_Selection_Handler::previous_medikit)
      .Field("current_medikit", &Store_Selection_Handler::current_medikit)
      .Field("ref_buy_Popup", &Store_Selection_Handler::ref_buy_Popup)
      .Field("ref_fail_buy_Popup", &Store_Selection_Handler::ref_fail_buy_Popup)
      .Field("ref_comp_buy_Popup", &Store_Selection_Handler::ref_comp_buy_Popup)
      .Op("Clicks_Handler", &Store_Selection_Handler::Clicks_Handler)
      .Op("Click_weapon", &Store_Selection_Handler::Click_weapon)
      .Op("click_Medikit", &Store_Selection_Handler::click_Medikit)
      .Op("Buy_Click", &Store_Selection_Handler::Buy_Click)
      .Op("Basic_Store_Settings", &Store_Selection_Handler::Basic_Store_Settings)
      .Op("click_Weapon_Effect", &Store_Selection_Handler::click_Weapon_Effect)
      .Op("UpdateWeaponFeatures", &Store_Selection_Handler::UpdateWeaponFeatures);
}

RL_REGISTER(Store_Selection_Handler);

}  // namespace rl
