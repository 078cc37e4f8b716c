/*
 * Builds the store's interface in code: the tabbed store screen, the video offer and a plain
 * weapons list. Rows come from the store catalogue, and every builder wires its buttons by text
 * bindings that name a component, a method and an argument. In the store screen, Store_ScreenUI
 * and Store_Selection_Handler share the root object, and the helper functions fill in their
 * references as they create the elements. Rows and their detail records are added in the same
 * order, so the number in a click binding is also an index into the matching list. Dialogs are a
 * dimming panel with a box inside, and showing or hiding one means switching the panel.
 */
#include "content/store_screens.h"

#include <string>

#include "content/store_catalogue.h"
#include "content/ui_parts.h"
#include "content/wallet.h"
#include "platform/ui.h"
#include "store/current_wallet.h"
#include "store/store_inventory.h"
#include "store/store_screen_ui.h"
#include "store/store_selection_handler.h"
#include "store/video_screen.h"
#include "store/weapons_screen.h"

namespace rl {

namespace {

using namespace ui_parts;

const glm::vec4 kBackground{0.07f, 0.09f, 0.11f, 1.0f};
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.7f};
const glm::vec4 kPanel{0.08f, 0.1f, 0.12f, 1.0f};  // opaque: nothing behind shows through
const glm::vec4 kBox{0.1f, 0.12f, 0.14f, 1.0f};
const glm::vec4 kTrack{0.2f, 0.22f, 0.25f, 1.0f};
const glm::vec4 kRow{0.14f, 0.17f, 0.2f, 0.9f};
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};
const glm::vec4 kGood{0.2f, 0.6f, 0.25f, 0.95f};
const glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f};
const glm::vec2 kBottom{0.5f, 1}, kBottomRight{1, 1};

// Prefixes for click bindings. The text before the dot names a component on the object passed to
// BindClick, so these two must be bound to the store's root, which carries both.
constexpr const char* kStore = "Store_ScreenUI.";
constexpr const char* kPages = "Store_Selection_Handler.";

// Gives callers a list to loop over even when the catalogue failed to load: the screens then come
// up without goods rows. Both results are static, so the returned reference stays valid.
const StoreCatalogue& Catalogue() {
  static const StoreCatalogue empty;
  const StoreCatalogue* c = GameStoreCatalogue();
  return c ? *c : empty;
}

Store_Inventroy* SceneWallet() {
  // A wallet of an unloaded scene tests false, so a registered one is this scene's.
  if (Store_Inventroy* registered = CurrentWallet()) return registered;
  // Covers a wallet that is in the scene but not registered as the current one. Building another
  // without this look would leave two wallets in the scene.
  if (GameObject* go = GameObject::Find("Store_Inventroy"))
    if (auto* wallet = go->GetComponent<Store_Inventroy>()) return wallet;
  return BuildWallet();
}

/// A dialog box over a dimmed screen; returns the box.
GameObject* DialogBox(GameObject* parent, const std::string& name, glm::vec2 size) {
  // The name goes to the dimming panel, not to the box. Callers that show or hide the dialog
  // therefore go through the box's parent; hiding just the box would leave the screen dimmed.
  GameObject* dim = FullPanel(parent, name, kDim);
  GameObject* box = Element(dim, "Box", kCentre, {0, 0}, size);
  box->AddComponent<ui::Image>()->color = kBox;
  return box;
}

/// A set of texts and buttons that fills a dialog box.
GameObject* Content(GameObject* box, const std::string& name, const std::string& heading,
                    const std::string& description) {
  // The zero size is a placeholder: Stretch makes the set fill its box, so two sets can share one
  // box and take turns being shown.
  GameObject* set = Element(box, name, kTopLeft, {0, 0}, {0, 0});
  set->GetComponent<ui::RectTransform>()->Stretch();
  Label(set, "Heading", kTop, {0, 24}, {520, 56}, heading, 34);
  Label(set, "Description", kTop, {0, 92}, {520, 40}, description, 20);
  return set;
}

/// One statistic: the panel is the bar's track; its child 0 is the bar, child 1 the label
/// above it.
GameObject* StatBar(GameObject* parent, const std::string& name, float y) {
  // The 26 units above the track leave room for the label, which is placed at -26 from it. With y
  // = 44 the label starts at 44 and the track at 70, ending at 84, which leaves 4 units before the
  // next statistic at 88.
  GameObject* stat = Element(parent, name, kTopLeft, {0, y + 26}, {520, 14});
  stat->AddComponent<ui::Image>()->color = kTrack;
  ui::Image* bar = Picture(stat, "Bar", kTopLeft, {0, 0}, {520, 14}, "", kAccent);
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = FillOrigin::Left;
  // Empty until a weapon's figures are applied.
  bar->set_fillAmount(0.0f);
  bar->raycastTarget = false;
  Label(stat, "Label", kTopLeft, {0, -26}, {520, 24}, "", 18, ui::TextAnchor::MiddleLeft);
  return stat;
}

void TopBar(GameObject* root, Store_ScreenUI* store, Store_Selection_Handler* pages) {
  // Below the menu's own top bar, which is drawn over the screens.
  GameObject* bar = Element(root, "StoreTopBar", kTopLeft, {0, 88}, {1280, 64});
  bar->AddComponent<ui::Image>()->color = kPanel;
  Label(bar, "Title", kTopLeft, {40, 4}, {300, 56}, "STORE", 36, ui::TextAnchor::MiddleLeft);
  GameObject* go = root;
  // A tab click makes two calls: Store_ScreenUI gets the category number and
  // Store_Selection_Handler gets the page name. Both are needed, since each component keeps its
  // own idea of the page showing.
  ui::Button* medikits = MakeButton(bar, "MedikitTab", kTopLeft, {380, 4}, {220, 56}, "MEDIKITS");
  medikits->BindClick(go, std::string(kStore) + "ButtonClicked(0)")
      .BindClick(go, std::string(kPages) + "Clicks_Handler(Medikit)");
  ui::Button* weapons = MakeButton(bar, "WeaponTab", kTopLeft, {620, 4}, {220, 56}, "WEAPONS");
  weapons->BindClick(go, std::string(kStore) + "ButtonClicked(1)")
      .BindClick(go, std::string(kPages) + "Clicks_Handler(Weapon)");
  // The page showing has its tab greyed out (not pressable): that state wears the highlight.
  for (ui::Button* tab : {medikits, weapons}) {
    // A white image leaves the tab's appearance to the state colours set below.
    tab->gameObject()->GetComponent<ui::Image>()->color = glm::vec4(1.0f);
    tab->normalColor = glm::vec4(0.15f, 0.18f, 0.2f, 1.0f);
    tab->pressedColor = glm::vec4(0.2f, 0.24f, 0.28f, 1.0f);
    tab->disabledColor = glm::vec4(0.25f, 0.36f, 0.5f, 1.0f);
  }
  // Same order as ref_Pannles and as the numbers in the ButtonClicked bindings: medikits 0,
  // weapons 1.
  store->ref_Btns = {medikits->gameObject(), weapons->gameObject()};
  store->topBar = bar;
  pages->topBar = bar;
}

// Builds a row for each medikit pack and the owned count below them. It adds to the handler's
// medikit list as it goes, so it should run once per handler.
GameObject* MedikitPanel(GameObject* root, Store_Selection_Handler* pages,
                         Store_Inventroy* wallet) {
  GameObject* panel = Element(root, "MedikitPanel", kTopLeft, {40, 160}, {440, 550});
  const auto& medikits = Catalogue().medikits;
  for (size_t i = 0; i < medikits.size(); ++i) {
    const StoreItemData& m = medikits[i];
    const int n = static_cast<int>(i);
    // Rows are 70 tall at steps of 78, leaving a gap of 8.
    ui::Button* b = MakeButton(panel, "Medikit" + std::to_string(n), kTopLeft, {0, 78.0f * n},
                               {440, 70}, "", "", kRow);
    b->BindClick(root, std::string(kPages) + "click_Medikit(" + std::to_string(n) + ")");
    ui::Image* picture =
        Picture(b->gameObject(), "Picture", {0, 0.5f}, {10, 0}, {56, 56}, m.sprite);
    // The picture lies on top of the button, so it must let touches through or taps on it would
    // miss the row.
    picture->raycastTarget = false;
    Label(b->gameObject(), "Name", {0, 0.5f}, {80, 0}, {240, 60}, m.name, 22,
          ui::TextAnchor::MiddleLeft);
    Label(b->gameObject(), "Amount", {1, 0.5f}, {-16, 0}, {100, 60},
          "x" + std::to_string(m.quantity), 22, ui::TextAnchor::MiddleRight);
    // Appended in loop order, so entry n belongs to the row whose click passes n. The picture
    // pointer refers to this row's own element.
    pages->ref_Medikit_Details.push_back({m.name, n, m.price, m.sprite, picture});
  }
  // Placed 10 below the space taken by the rows. Six packs, the most the catalogue accepts, put it
  // at 478 and its end at 518, inside the panel's 550; more packs would push it out.
  ui::Text* owned = Label(panel, "Owned", kTopLeft, {0, 78.0f * medikits.size() + 10}, {440, 40},
                          "", 22, ui::TextAnchor::MiddleLeft);
  GameObject* count = owned->gameObject();
  // The caption is a child of the count and shares its strip: the word stands at the left, and the
  // number is moved to the right so that the two do not overlap.
  Label(count, "Caption", kTopLeft, {0, 0}, {200, 40}, "OWNED", 22, ui::TextAnchor::MiddleLeft);
  owned->alignment = ui::TextAnchor::MiddleRight;
  // Shows the current count straight away; the wallet also receives the label in the next step.
  owned->text = std::to_string(wallet->Get_Madikit());
  wallet->ref_Madikit_Text = owned;
  return panel;
}

// Builds a row for each store weapon and records in the handler what the showcase needs to present
// it.
GameObject* WeaponPanel(GameObject* root, Store_Selection_Handler* pages) {
  GameObject* panel = Element(root, "WeaponPanel", kTopLeft, {40, 160}, {440, 550});
  const auto& weapons = Catalogue().weapons;
  for (size_t i = 0; i < weapons.size(); ++i) {
    const StoreItemData& w = weapons[i];
    const int n = static_cast<int>(i);
    // Seven weapons at steps of 78 put the last row at 468, ending at 540 in a panel 550 tall. An
    // eighth would not fit without a smaller step.
    ui::Button* b = MakeButton(panel, "Weapon" + std::to_string(n), kTopLeft, {0, 78.0f * n},
                               {440, 72}, "", "", kRow);
    b->BindClick(root, std::string(kPages) + "Click_weapon(" + std::to_string(n) + ")");
    // A light halo behind the picture: black (not owned), grey (owned) and white (chosen)
    // all stand out from the dark row.
    Picture(b->gameObject(), "Halo", {0, 0.5f}, {4, 0}, {162, 68}, w.sprite,
            glm::vec4(0.78f, 0.8f, 0.84f, 0.55f))
        ->raycastTarget = false;
    ui::Image* picture =
        Picture(b->gameObject(), "Picture", {0, 0.5f}, {10, 0}, {150, 60}, w.sprite);
    picture->raycastTarget = false;
    Label(b->gameObject(), "Name", {0, 0.5f}, {180, -12}, {250, 34}, w.name, 22,
          ui::TextAnchor::MiddleLeft);
    // Joins the catalogue's data with the row's own picture and status text, so the handler can
    // restyle a row without searching for it.
    weapons_Details d;
    d.ref_weapon_name = w.name;
    d.ref_weapon_id = n;  // the id is the list index
    d.ref_price = w.price;
    d.ref_weapon_sprite = w.sprite;
    d.ref_weapon_image = picture;
    d.ref_status_text = Label(b->gameObject(), "Status", {0, 0.5f}, {180, 16}, {250, 26}, "", 17,
                              ui::TextAnchor::MiddleLeft, glm::vec4(1.0f, 0.84f, 0.4f, 1.0f));
    // These five are percentages from 0 to 100, not the gun's real figures; the bars' fill amount
    // runs from 0 to 1.
    d.ref_weapon_Ammo = w.stats.ammo;
    d.ref_weapon_Range = w.stats.range;
    d.ref_weapon_FireRate = w.stats.fireRate;
    d.ref_weapon_Damange = w.stats.damage;
    d.ref_weapon_ClipSize = w.stats.clipSize;
    pages->ref_weapons_Details.push_back(d);
  }
  return panel;
}

// Builds the large view of the selected item. Name, picture, price and bars start out blank, and
// the handler is given pointers to them to fill in.
void Showcase(GameObject* root, Store_ScreenUI* store, Store_Selection_Handler* pages) {
  GameObject* show = Element(root, "Showcase", kTopLeft, {520, 160}, {720, 550});
  show->AddComponent<ui::Image>()->color = kPanel;
  pages->Object_name = Label(show, "Name", kTop, {0, 10}, {680, 46}, "", 32);
  // The size is read from the handler here, so a change to imageResolution after this point does
  // not resize the picture by itself.
  pages->Object_Image = Picture(show, "Picture", kTop, {0, 60}, pages->imageResolution, "");
  pages->Object_Image->raycastTarget = false;

  GameObject* features = Element(show, "Features", kTopLeft, {100, 235}, {520, 220});
  pages->ammo = StatBar(features, "Ammo", 0);
  pages->range = StatBar(features, "Range", 44);
  pages->fireRate = StatBar(features, "FireRate", 88);
  pages->damange = StatBar(features, "Damange", 132);
  pages->clipSize = StatBar(features, "ClipSize", 176);
  // The parent of all five bars, so they can be hidden together for goods without statistics, such
  // as medikits.
  pages->weaponFeatures = features;

  ui::Button* buy = MakeButton(show, "Buy", kBottom, {-130, -16}, {240, 64}, "", "", kAccent);
  buy->BindClick(root, std::string(kPages) + "Buy_Click()");
  Picture(buy->gameObject(), "Coin", {0, 0.5f}, {14, 0}, {44, 44}, "coin")->raycastTarget = false;
  Label(buy->gameObject(), "Caption", {0, 0.5f}, {66, 0}, {70, 60}, "BUY", 26,
        ui::TextAnchor::MiddleLeft);
  pages->object_price = Label(buy->gameObject(), "Price", {1, 0.5f}, {-14, 0}, {100, 60}, "", 26,
                              ui::TextAnchor::MiddleRight);
  pages->Buy_Objects = buy->gameObject();

  ui::Button* go =
      MakeButton(show, "Continue", kBottom, {130, -16}, {240, 64}, "CONTINUE", "", kGood);
  go->BindClick(root, std::string(kStore) + "continueBtn()");
  // Both components hold the same button, so a change one makes to it is seen by the other.
  store->Continue_Btn = go->gameObject();
  pages->Continue_Btn = go->gameObject();
}

// One dialog serves both outcomes of a purchase: its box holds a success set and a not-enough-cash
// set, and the store is given each of them along with the dialog.
void PurchaseDialog(GameObject* root, Store_ScreenUI* store) {
  GameObject* box = DialogBox(root, "PurchaseDialog", {580, 280});
  const std::string cancel = std::string(kStore) + "BasicButtonClicked(Cancel)";
  GameObject* congrats = Content(box, "Congrats", "Congratulations!", "Purchase Successful");
  MakeButton(congrats, "OK", kBottom, {0, -24}, {200, 64}, "OK", "", kAccent)
      ->BindClick(root, cancel);
  GameObject* poor =
      Content(box, "NotEnoughCash", "Not Enough Cash", "You Dont Have Enough Cash To Buy!");
  ui::Button* video =
      MakeButton(poor, "FreeGold", kBottom, {-130, -24}, {240, 64}, "FREE 500 GOLD", "", kAccent);
  // One click makes two calls to the store: the first earns the coins and the second reports which
  // dialog button was pressed.
  video->BindClick(root, std::string(kStore) + "EarnCoins()")
      .BindClick(root, std::string(kStore) + "BasicButtonClicked(Video)");
  MakeButton(poor, "Cancel", kBottom, {130, -24}, {200, 64}, "CANCEL")->BindClick(root, cancel);
  // The box's parent is the dimming panel, which is the whole dialog.
  store->IsPurchaseSuccessDialouge = box->transform()->parent()->gameObject();
  store->congrats_Dialouge_Btns = congrats;
  store->not_Enough_Cash_Dialouge_Btns = poor;
  store->videoBtn = video->gameObject();
  // Everything starts hidden, so showing the dialog takes two steps: the panel and one of the two
  // sets. Switching on the panel alone would give an empty box.
  congrats->SetActive(false);
  poor->SetActive(false);
  store->IsPurchaseSuccessDialouge->SetActive(false);
}

// Builds the weapon page's own purchase popup, with a set for success and one for too little gold,
// and the video offer that the second one leads to.
void WeaponBuyPopup(GameObject* root, Store_Selection_Handler* pages) {
  GameObject* box = DialogBox(root, "WeaponBuyPopup", {580, 280});
  GameObject* popup = box->transform()->parent()->gameObject();
  // Closing re-applies the weapon page (the bought weapon now shows as owned).
  auto close = [&](ui::Button* b) {
    b->BindClick(popup, "GameObject.SetActive(false)")
        .BindClick(root, std::string(kStore) + "BasicButtonClicked(Cancel)");
  };
  GameObject* bought = Content(box, "Bought", "Congratulations!", "Weapon Unlocked");
  // OK and CANCEL close the popup in the same way. FREE GOLD is left out of this because it opens
  // the video offer instead.
  close(MakeButton(bought, "OK", kBottom, {0, -24}, {200, 64}, "OK", "", kAccent));
  GameObject* poor = Content(box, "NoGold", "Not Enough Cash", "You Dont Have Enough Cash To Buy!");
  ui::Button* free =
      MakeButton(poor, "FreeGold", kBottom, {-130, -24}, {240, 64}, "FREE GOLD", "", kAccent);
  close(MakeButton(poor, "Cancel", kBottom, {130, -24}, {200, 64}, "CANCEL"));
  pages->ref_buy_Popup = popup;
  pages->ref_comp_buy_Popup = bought;
  pages->ref_fail_buy_Popup = poor;

  // The video screen needs the popup, and the FREE GOLD button needs the video screen, so the
  // button is made first and gets its click last. The parent must be the store's root: that is how
  // the video screen finds the store and adds its WATCH button.
  GameObject* video = BuildVideoScreen(root, popup);
  free->BindClick(video, "GameObject.SetActive(true)");
}

}  // namespace

// Builds the whole store under parent and returns its root. The two components go on before any
// helper runs, because the helpers store references in them and the video screen looks for
// Store_ScreenUI on the root.
GameObject* BuildStoreScreen(GameObject* parent, GameObject* loadingScreen) {
  Store_Inventroy* wallet = SceneWallet();
  GameObject* root = FullPanel(parent, "Store_ScreenUI", kBackground);
  // The pages first: they are set up before the frame opens on the weapon category.
  auto* pages = root->AddComponent<Store_Selection_Handler>();
  auto* store = root->AddComponent<Store_ScreenUI>();
  pages->ref_store_Setting = wallet;

  // The position in this list is the category number that the tabs pass to ButtonClicked, so
  // medikits must stay first. Braces also guarantee that the panels are built from left to right.
  store->ref_Pannles = {MedikitPanel(root, pages, wallet), WeaponPanel(root, pages)};
  TopBar(root, store, pages);
  Showcase(root, store, pages);
  PurchaseDialog(root, store);
  WeaponBuyPopup(root, pages);
  store->LoadingScreen = loadingScreen;
  return root;
}

// Builds the video offer in two forms. Under a store it has WATCH and BACK; elsewhere it has BACK
// alone, since there is no Store_ScreenUI to credit the coins. The dialog is returned hidden, and
// the caller decides what opens it.
GameObject* BuildVideoScreen(GameObject* parent, GameObject* buyPopUps) {
  GameObject* box = DialogBox(parent, "VideoScreen", {580, 280});
  GameObject* dialog = box->transform()->parent()->gameObject();
  auto* screen = dialog->AddComponent<Video_Screen>();
  screen->buy_PopUps = buyPopUps;
  GameObject* text = Content(box, "Offer", "Free Gold", "Watch a video to earn 500 gold");
  screen->Congrats_Text = text;
  Store_ScreenUI* store = parent->GetComponentInParent<Store_ScreenUI>();
  // Beside WATCH the button moves 130 to the right; on its own it stays centred.
  ui::Button* back =
      MakeButton(box, "BACK", kBottom, {store ? 130.0f : 0.0f, -24}, {200, 64}, "BACK");
  back->BindClick(dialog, "Video_Screen.ButtonClicked(BACK)");
  if (store) {
    // The store's cancel brings its top bar back and refreshes the weapon page.
    GameObject* s = store->gameObject();
    back->BindClick(s, std::string(kStore) + "BasicButtonClicked(Cancel)");
    // WATCH earns the coins, then closes the offer with the same two calls BACK makes. A change to
    // how BACK closes the dialog should be repeated here.
    MakeButton(box, "Watch", kBottom, {-130, -24}, {200, 64}, "WATCH", "", kAccent)
        ->BindClick(s, std::string(kStore) + "EarnCoins()")
        .BindClick(dialog, "Video_Screen.ButtonClicked(BACK)")
        .BindClick(s, std::string(kStore) + "BasicButtonClicked(Cancel)");
  }
  dialog->SetActive(false);
  return dialog;
}

// Builds a simpler weapons list with a BUY button on every row and no selection step. It shares
// the catalogue with the store but uses its own component, Weapons_Screen, and does not touch the
// wallet here.
GameObject* BuildWeaponsScreen(GameObject* parent) {
  GameObject* root = FullPanel(parent, "WeaponsScreen", kBackground);
  auto* screen = root->AddComponent<Weapons_Screen>();
  Label(root, "Title", kTop, {0, 92}, {600, 60}, "WEAPONS", 40);
  const auto& weapons = Catalogue().weapons;
  for (size_t i = 0; i < weapons.size(); ++i) {
    const StoreItemData& w = weapons[i];
    const int n = static_cast<int>(i);
    // Rows start at 160, below the title, which ends at 152. The seventh begins at 160 + 78 * 6 =
    // 628 and ends at 700.
    GameObject* row =
        Element(root, "Weapon" + std::to_string(n), kTop, {0, 160 + 78.0f * n}, {900, 72});
    row->AddComponent<ui::Image>()->color = kRow;
    Picture(row, "Picture", {0, 0.5f}, {12, 0}, {150, 60}, w.sprite)->raycastTarget = false;
    Label(row, "Name", {0, 0.5f}, {190, 0}, {300, 60}, w.name, 24, ui::TextAnchor::MiddleLeft);
    Label(row, "Price", {1, 0.5f}, {-230, 0}, {160, 60}, std::to_string(w.price), 24,
          ui::TextAnchor::MiddleRight);
    MakeButton(row, "Buy", {1, 0.5f}, {-12, 0}, {180, 58}, "BUY", "", kAccent)
        ->BindClick(root, "Weapons_Screen.ButtonClicked(" + std::to_string(n) + ")");
    // The record is added in the same pass as the button, so the n passed to ButtonClicked is this
    // entry's index.
    screen->ref_Weapons_Meta.push_back({w.name, n, w.price, w.sprite});
  }
  GameObject* box = DialogBox(root, "Dialog", {580, 260});
  GameObject* dialog = box->transform()->parent()->gameObject();
  // Heading and description start empty because one dialog serves every message; the screen writes
  // its text into them.
  screen->DialougeHeadingText = Label(box, "Heading", kTop, {0, 24}, {520, 56}, "", 34);
  screen->DialougeDescriptionText = Label(box, "Description", kTop, {0, 92}, {520, 40}, "", 20);
  // OK first reports to the screen and then hides the dialog, which is the dimming panel and not
  // just the box.
  MakeButton(box, "OK", kBottom, {0, -24}, {200, 64}, "OK", "", kAccent)
      ->BindClick(root, "Weapons_Screen.BasicButtonClicked(0)")
      .BindClick(dialog, "GameObject.SetActive(false)");
  screen->IsPurchaseSuccesDialouge = dialog;
  dialog->SetActive(false);
  return root;
}

}  // namespace rl
