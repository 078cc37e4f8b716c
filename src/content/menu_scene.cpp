/*
 * Builds the menu scene in one pass: BuildMenuScene loads the level catalogue and menu data,
 * creates the scene-wide objects, and then fills seven full-size screens, a top bar, the dialogs
 * and a loading panel under one canvas. The helpers above it each fill one of these parts and
 * connect it to a menu component in two ways. Buttons are bound by text such as
 * "UIScreens.setScreen(5)", and the widgets a component works on are stored in its fields or
 * lists. Screens are known by their position in one list, and missions, levels and languages by
 * their order, so those orders must agree throughout. Missing data leads to smaller counts or
 * blank cards, and the menu is still built.
 */
#include "content/menu_scene.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/my_ads_manager.h"
#include "content/data_reader.h"
#include "content/front_scenes.h"
#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/menu_data.h"
#include "content/menu_panels.h"
#include "content/mission_pictures.h"
#include "content/more_games_builder.h"
#include "content/sound_rig.h"
#include "content/store_screens.h"
#include "content/ui_parts.h"
#include "content/wallet.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "flow/action_handler.h"
#include "menus/change_mission_sprites.h"
#include "menus/language_selection.h"
#include "menus/level_selection_ui.h"
#include "menus/main_menu_ui.h"
#include "menus/mission_selection_ui.h"
#include "menus/scroll_rect_script.h"
#include "menus/tittle_change_sprite.h"
#include "menus/top_bar_ui.h"
#include "menus/ui_screens.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "store/store_inventory.h"

namespace rl {

namespace {

using namespace ui_parts;

const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.65f};
const glm::vec4 kPanel{0.08f, 0.1f, 0.12f, 1.0f};  // opaque: nothing behind shows through
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};
// Anchors are fractions of the parent, with y growing downwards: 0 is the top edge and 1 the
// bottom. Offsets follow the same direction, so elements at the bottom or right use negative
// offsets to move inwards.
const glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f};
const glm::vec2 kBottom{0.5f, 1}, kBottomLeft{0, 1}, kBottomRight{1, 1};

// Must equal the number of names below. Extra names do not compile, but too few leave null
// entries, which BuildMenuScene would still pass on as names.
constexpr int kScreenCount = 7;
// The position of a name is its screen number: the setScreen bindings and the fixed indices in
// BuildMenuScene both depend on this order.
const char* const kScreenNames[kScreenCount] = {
    "MainMenu",      "MissionSelection", "LevelSelection", "StoreScreen",
    "WeaponsScreen", "MoreGamesScreen",  "LanguageScreen"};
// This order is shared by the underline colours, the title sprite list, the native names and the
// language buttons. A language added or moved here must be added or moved in each of them, and the
// plate loop's limit of 7 changed to match.
const char* const kLanguages[] = {"English",    "Chinese", "Dutch", "Japanese",
                                  "Portuguese", "French",  "Arabic"};

// Looks up a descendant by a path of names separated by slashes and gives null when there is none.
// The parent itself must not be null.
GameObject* Find(GameObject* parent, const std::string& path) {
  Transform* t = parent->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

/// The title plates, one per language: a dark plate with an underline in the language's colour.
void RegisterTitlePlates() {
  // One colour per entry of kLanguages, in the same order.
  const glm::vec3 underline[] = {{0.85f, 0.55f, 0.15f}, {0.8f, 0.15f, 0.15f}, {0.95f, 0.45f, 0.1f},
                                 {0.9f, 0.9f, 0.9f},    {0.1f, 0.6f, 0.25f},  {0.2f, 0.35f, 0.8f},
                                 {0.1f, 0.5f, 0.35f}};
  constexpr int kW = 64, kH = 16;
  for (int l = 0; l < 7; ++l) {
    rl::Image plate;
    plate.width = kW;
    plate.height = kH;
    // Four bytes per pixel, so 64 x 16 pixels need 4096 bytes.
    plate.rgba.resize(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Rows 14 and 15 of the 16 take the language's colour and the rest the dark plate colour.
        const bool line = y >= kH - 2;
        const glm::vec3 c = line ? underline[l] : glm::vec3(0.2f, 0.23f, 0.26f);
        // Pixels are stored row by row: the first underline pixel, x 0 and y 14, starts at byte
        // (14 * 64 + 0) * 4 = 3584.
        std::uint8_t* px = &plate.rgba[(y * kW + x) * 4];
        // Colours are fractions from 0 to 1 scaled to bytes, with the remainder dropped: 0.85
        // becomes 216.
        px[0] = static_cast<std::uint8_t>(c.r * 255);
        px[1] = static_cast<std::uint8_t>(c.g * 255);
        px[2] = static_cast<std::uint8_t>(c.b * 255);
        px[3] = 255;
      }
    // Title builds the same "title_" names when it fills its sprite list, so the prefix must stay
    // equal in both places.
    ui::RegisterSprite(std::string("title_") + kLanguages[l], plate);
  }
}

/// The title picture in the stored language, with the game's name over it.
void Title(GameObject* parent, glm::vec2 position) {
  ui::Image* picture =
      Picture(parent, "Tittle", kTop, position, {640, 110}, "title_English", glm::vec4(1.0f));
  // The component gets the picture and the sprite names in kLanguages order. The English plate set
  // above is only the starting picture.
  auto* title = picture->gameObject()->AddComponent<tittle_Change_Sprite>();
  title->Tittle_Image = picture;
  for (const char* language : kLanguages)
    title->tittle_Sprites.push_back(std::string("title_") + language);
  Label(picture->gameObject(), "Name", kCentre, {0, 0}, {640, 110}, "RIDGELINE", 72);
}

// Lays out the main menu's buttons from a table and binds them all to the one ButtonClicked
// handler on the menu's object.
void MainMenuScreen(GameObject* screen, MainMenuUI* menu) {
  GameObject* go = menu->gameObject();
  Title(screen, {0, 90});
  struct Entry {
    const char* name;
    const char* caption;
    glm::vec2 position;
    glm::vec2 size;
  };
  // The first field is both the object's name and the argument sent to ButtonClicked, so renaming
  // an entry also changes what the handler receives. Only the caption can be changed freely.
  const Entry entries[] = {{"Play", "PLAY", {0, 40}, {380, 96}},
                           {"Setting", "SETTINGS", {-200, 170}, {180, 64}},
                           {"Language", "LANGUAGE", {0, 170}, {180, 64}},
                           {"Daily_Reward", "DAILY", {200, 170}, {180, 64}},
                           {"RateUs", "RATE US", {-200, 250}, {180, 56}},
                           {"MoreApps", "MORE GAMES", {0, 250}, {180, 56}},
                           {"Game_Featured", "FEATURED", {200, 250}, {180, 56}}};
  // "Play" is picked out by its name to get the accent colour; the other entries share the dark
  // one.
  for (const Entry& e : entries)
    MakeButton(screen, e.name, kCentre, e.position, e.size, e.caption, "",
               std::string(e.name) == "Play" ? kAccent : glm::vec4(0.15f, 0.18f, 0.2f, 0.9f))
        ->BindClick(go, std::string("MainMenuUI.ButtonClicked(") + e.name + ")");
}

/// The main screen's ways to the game list of the cross-promotion feed (screen 5) and to the
/// plain weapon list (screen 4), in its bottom-right corner.
void ScreenShortcuts(GameObject* mainScreen, GameObject* screensObject) {
  MakeButton(mainScreen, "HotGames", kBottomRight, {-20, -20}, {200, 56}, "HOT GAMES")
      ->BindClick(screensObject, "UIScreens.setScreen(5)");
  // Placed 68 units above the other shortcut: its height of 56 and a gap of 12.
  MakeButton(mainScreen, "Weapons", kBottomRight, {-20, -88}, {200, 56}, "WEAPONS")
      ->BindClick(screensObject, "UIScreens.setScreen(4)");
}

/// A dialog box with a heading, a message and an OK button bound to `ok`.
GameObject* Popup(GameObject* parent, const std::string& name, GameObject* target,
                  const std::string& ok, ui::Text** heading, ui::Text** message) {
  // The dimmed panel covers the whole parent, and the box with the texts and button sits on it.
  // Both texts start empty, and the caller receives them through the two pointers to store where
  // its component can fill them.
  GameObject* popup = FullPanel(parent, name, kDim);
  GameObject* box = Element(popup, "Box", kCentre, {0, 0}, {600, 280});
  box->AddComponent<ui::Image>()->color = kPanel;
  *heading = Label(box, "Heading", kTop, {0, 24}, {560, 60}, "", 36);
  *message = Label(box, "Message", kTop, {0, 100}, {560, 80}, "", 22);
  MakeButton(box, "OK", kBottom, {0, -24}, {200, 64}, "OK", "", kAccent)->BindClick(target, ok);
  // Hidden only once the contents are in place; the owner of the popup shows it when there is
  // something to say.
  popup->SetActive(false);
  return popup;
}

/// The mission carousel: one card per mission with its lock and price; arrows step through.
void MissionScreen(GameObject* screen, Mission_SelectionUI* missions, const MenuData* data,
                   int missionCount) {
  GameObject* go = missions->gameObject();
  Label(screen, "Heading", kTop, {0, 100}, {800, 60}, "SELECT MISSION", 44);
  constexpr glm::vec2 kCard{520, 360};
  GameObject* cards = Element(screen, "Missions", kCentre, {0, 20}, kCard);
  // The carousel sits on the parent of the cards, so the arrow buttons below must be bound to that
  // object and not to the one holding Mission_SelectionUI.
  auto* carousel = cards->AddComponent<change_Mission_Sprites>();
  // Missions count from 1 in names, captions and click arguments, while the lists count from 0:
  // mission 3 reads entry 2 of the menu data.
  for (int n = 1; n <= missionCount; ++n) {
    // Null when there is no menu data or it describes fewer missions than the game has. With 4
    // descriptions and 5 missions, card 5 gets an empty name and "-" as its price.
    const MissionCard* card =
        data && n <= static_cast<int>(data->missions.size()) ? &data->missions[n - 1] : nullptr;
    GameObject* panel = Element(cards, "Mission" + std::to_string(n), kCentre, {0, 0}, kCard);
    ui::Button* button = MakeButton(panel, "Button", kCentre, {0, 0}, kCard, "", "",
                                    glm::vec4(0.2f, 0.26f, 0.3f, 0.95f));
    button->BindClick(go, "Mission_SelectionUI.ButtonClicked(" + std::to_string(n) + ")");
    Label(panel, "Number", kTop, {0, 10}, {500, 38}, "MISSION " + std::to_string(n), 26);
    // The mission's world, drawn from its first level at start-up, framed by the card.
    Picture(panel, "World", kTop, {0, 52},
            {static_cast<float>(kMissionPictureSize.x), static_cast<float>(kMissionPictureSize.y)},
            MissionPictureName(n))
        ->raycastTarget = false;
    Label(panel, "Name", kTop, {0, 216}, {500, 56}, card ? card->name : "", 38);
    // The lock row and the "OPEN" label below share the same place on the card, so only one of
    // them should show at a time.
    GameObject* lock = Element(panel, "Lock", kBottom, {0, -10}, {500, 70});
    // The pictures on the card are not raycast targets, so a click on them still reaches the
    // card's button beneath.
    Picture(lock, "Icon", {0, 0.5f}, {60, 0}, {64, 64}, "lock")->raycastTarget = false;
    Picture(lock, "Coin", {0, 0.5f}, {200, 0}, {48, 48}, "coin")->raycastTarget = false;
    Label(lock, "Price", {0, 0.5f}, {260, 0}, {220, 60}, card ? std::to_string(card->price) : "-",
          34, ui::TextAnchor::MiddleLeft);
    Missions_Meta meta;
    meta.ref_mission = button->gameObject();
    meta.ref_lockImg = lock;
    meta.ref_openImg = Label(panel, "Open", kBottom, {0, -10}, {500, 70}, "OPEN", 34,
                             ui::TextAnchor::MiddleCenter, glm::vec4(0.55f, 0.9f, 0.55f, 1.0f))
                           ->gameObject();
    // A card starts out looking locked: the lock row is left showing and "OPEN" is hidden.
    meta.ref_openImg->SetActive(false);
    // Without menu data a locked mission cannot be bought (its price is out of reach).
    meta.price = card ? card->price : INT_MAX;
    // Both lists are filled once per pass, so a mission has the same index in the selection
    // component and in the carousel.
    missions->ref_total_missions.push_back(meta);
    carousel->mission_Sprites.push_back(panel);
    // The cards lie on top of each other at the same place, so only the first starts visible.
    panel->SetActive(n == 1);
  }
  MakeButton(screen, "Previous", kCentre, {-340, 20}, {96, 96}, "", "arrow_left", glm::vec4(1.0f))
      ->BindClick(cards, "change_Mission_Sprites.Back_button()");
  MakeButton(screen, "Next", kCentre, {340, 20}, {96, 96}, "", "arrow_right", glm::vec4(1.0f))
      ->BindClick(cards, "change_Mission_Sprites.Next_button()");
  ui::Text *heading = nullptr, *message = nullptr;
  // The popup's OK calls back into the mission component, which also keeps the popup's root and
  // its two texts.
  missions->ref_popUP =
      Popup(screen, "PopUp", go, "Mission_SelectionUI.Disable_POPUP()", &heading, &message);
  missions->ref_heading = heading;
  missions->ref_msg = message;
}

/// The level list: a scrolled row of level buttons with locks and the selection marker.
void LevelScreen(GameObject* screen, Level_SelectionUI* levels, GameObject* screensObject,
                 int levelCount) {
  GameObject* go = levels->gameObject();
  // The chosen level wears an accent frame; a star marks only the levels already completed.
  levels->ClickedSprite = "checkbox";
  Label(screen, "Heading", kTop, {0, 100}, {800, 60}, "SELECT LEVEL", 44);

  GameObject* view = Element(screen, "Levels", kCentre, {0, 10}, {940, 200});
  view->AddComponent<ui::Image>()->color = glm::vec4(0, 0, 0, 0.25f);
  // Limits the row to the view's rectangle, since the content can be much wider than the 940 units
  // shown.
  view->AddComponent<ui::Mask>();
  auto* scroll = view->AddComponent<ui::ScrollRect>();
  view->AddComponent<ScrollRectScript>();
  // A button's width of 150 plus a gap of 30.
  const float step = 180.0f;
  // Never narrower than the view. Five levels need 180 * 5 + 40 = 940 and just fill it; ten need
  // 1840 and have to scroll.
  GameObject* content = Element(view, "Content", {0, 0.5f}, {0, 0},
                                {std::max(940.0f, step * levelCount + 40.0f), 200});
  scroll->content = content->GetComponent<ui::RectTransform>();
  for (int n = 1; n <= levelCount; ++n) {
    const std::string number = std::to_string(n);
    // Placed from the content's left edge: level 1 at 30, level 2 at 210. Of ten levels the last
    // stands at 1650 and ends at 1800, which leaves a margin of 40.
    ui::Button* button =
        MakeButton(content, "Level" + number, {0, 0.5f}, {30 + step * (n - 1), 0}, {150, 150},
                   number, "rounded_rect", glm::vec4(0.25f, 0.32f, 0.36f, 1.0f));
    button->BindClick(go, "Level_SelectionUI.ButtonClicked(" + number + ")");
    Levels_Meta meta;
    meta.ref_level = button->gameObject();
    ui::Image* selected =
        Picture(button->gameObject(), "Selected", kCentre, {0, 0}, {166, 166}, "", kAccent);
    selected->raycastTarget = false;
    // The frame and the star start hidden while the padlock starts visible, so until the component
    // updates it a level looks locked, unselected and not completed.
    selected->gameObject()->SetActive(false);
    meta.ref_SelectedImg = selected->gameObject();
    // The padlock sits under the number, not over it.
    ui::Image* lock = Picture(button->gameObject(), "Lock", kBottom, {0, -8}, {44, 44}, "lock",
                              glm::vec4(1, 1, 1, 0.8f));
    lock->raycastTarget = false;
    meta.ref_lockImg = lock->gameObject();
    ui::Image* done = Picture(button->gameObject(), "Done", kTopRight, {-8, 8}, {36, 36}, "star",
                              glm::vec4(1, 0.85f, 0.2f, 1));
    done->raycastTarget = false;
    done->gameObject()->SetActive(false);
    meta.ref_doneImg = done->gameObject();
    // Added in level order, so level n is entry n - 1.
    levels->ref_total_levels.push_back(meta);
  }
  ui::Button* left = MakeButton(screen, "ScrollLeft", kCentre, {-540, 10}, {80, 80}, "",
                                "arrow_left", glm::vec4(1));
  // The arrows send press and release as two separate calls to the script on the view. Both must
  // stay bound, or the script would not learn that the button was let go.
  left->BindDown(view, "ScrollRectScript.LeftDown()").BindUp(view, "ScrollRectScript.LeftUp()");
  ui::Button* right = MakeButton(screen, "ScrollRight", kCentre, {540, 10}, {80, 80}, "",
                                 "arrow_right", glm::vec4(1));
  right->BindDown(view, "ScrollRectScript.RightDown()").BindUp(view, "ScrollRectScript.RightUp()");

  // The three reward lines start empty and are handed to the level component; they stand 36 units
  // apart, which is their own height.
  levels->Level_Gold_Reward = Label(screen, "GoldReward", kCentre, {0, 140}, {600, 36}, "", 24);
  levels->Level_Cash_Reward = Label(screen, "CashReward", kCentre, {0, 176}, {600, 36}, "", 24);
  levels->Level_Reward_Description =
      Label(screen, "RewardDescription", kCentre, {0, 212}, {600, 36}, "", 20);

  MakeButton(screen, "Missions", kBottomLeft, {40, -40}, {240, 80}, "MISSIONS")
      ->BindClick(screensObject, "UIScreens.setScreen(1)");
  // The 500 is only caption text: no amount is passed to EarnCoins, so changing the caption does
  // not change the reward.
  ui::Button* video = MakeButton(screen, "FreeGold", kBottom, {0, -40}, {280, 80}, "FREE 500 GOLD");
  video->BindClick(go, "Level_SelectionUI.EarnCoins()");
  levels->ref_unlock_levelBtn = video->gameObject();
  MakeButton(screen, "Next", kBottomRight, {-40, -40}, {240, 80}, "NEXT", "", kAccent)
      ->BindClick(go, "Level_SelectionUI.BasicButtonClick(Next)");
}

// Builds one button per language and hands their images to the LanguageSelection component, which
// has to exist first because the buttons take their colour from it.
void LanguageScreen(GameObject* screen) {
  auto* languages = screen->AddComponent<LanguageSelection>();
  Title(screen, {0, 90});
  // Each language also by its own name, which reads the same whatever language is shown.
  const char* const native[] = {"English",
                                "\u4e2d\u6587",
                                "Nederlands",
                                "\u65e5\u672c\u8a9e",
                                "Portugu\u00eas",
                                "Fran\u00e7ais",
                                "\u0627\u0644\u0639\u0631\u0628\u064a\u0629"};
  int i = 0;
  for (const char* language : kLanguages) {
    // Four buttons to a row, with the whole-number division i / 4 choosing the row. The columns
    // are at -360, -120, 120 and 360; the fifth language, i = 4, starts the second row at x -360,
    // y 90.
    const glm::vec2 at{(i % 4 - 1.5f) * 240.0f, -20.0f + (i / 4) * 110.0f};
    ui::Button* button =
        MakeButton(screen, language, kCentre, at, {220, 80}, language, "", languages->plainColour);
    button->BindClick(languages->gameObject(),
                      std::string("LanguageSelection.ButtonClicked(") + language + ")");
    GameObject* go = button->gameObject();
    // Depends on MakeButton naming its caption child "Text", as the result is used without a
    // check.
    auto* caption = Find(go, "Text")->GetComponent<ui::RectTransform>();
    // The caption takes the upper band of the button, from 0.06 to 0.56 of its height, and the
    // native name the lower one, from 0.52 to 0.94.
    caption->anchorMin = {0.0f, 0.06f};
    caption->anchorMax = {1.0f, 0.56f};
    Find(go, "Text")->GetComponent<ui::Text>()->fontSize = 24;
    ui::Text* own = Label(go, "Native", kCentre, {0, 0}, {220, 40}, native[i], 20,
                          ui::TextAnchor::MiddleCenter, glm::vec4(0.85f, 0.88f, 0.9f, 1.0f));
    auto* ownRect = own->gameObject()->GetComponent<ui::RectTransform>();
    // Stretch has to come before the anchors, which then narrow the label to its band.
    ownRect->Stretch();
    ownRect->anchorMin = {0.0f, 0.52f};
    ownRect->anchorMax = {1.0f, 0.94f};
    // Kept in kLanguages order, the same order as the title sprites.
    languages->Language_Buttons.push_back(go->GetComponent<ui::Image>());
    ++i;
  }
}

// Fills the bar with the gold count, the store button and a corner button that is either Back or
// Exit.
void TopBar(TopBarUI* bar) {
  GameObject* go = bar->gameObject();
  go->AddComponent<ui::Image>()->color = glm::vec4(0, 0, 0, 0.45f);
  Picture(go, "Coin", kTopRight, {-300, 18}, {48, 48}, "coin")->raycastTarget = false;
  bar->Gold_text =
      Label(go, "Gold", kTopRight, {-130, 18}, {160, 48}, "0", 34, ui::TextAnchor::MiddleLeft);
  MakeButton(go, "Store", kTopRight, {-20, 14}, {100, 56}, "STORE", "", kAccent)
      ->BindClick(go, "TopBarUI.ButtonClicked(Store)");
  // Back and Exit have the same place and size, so only one may show. Exit is the one visible at
  // first, which suits the main menu the scene opens on.
  ui::Button* back = MakeButton(go, "Back", kTopLeft, {20, 14}, {120, 56}, "BACK");
  back->BindClick(go, "TopBarUI.ButtonClicked(Back)");
  back->gameObject()->SetActive(false);
  bar->BackButton = back->gameObject();
  ui::Button* exit = MakeButton(go, "Exit", kTopLeft, {20, 14}, {120, 56}, "EXIT");
  exit->BindClick(go, "TopBarUI.ButtonClicked(Exit)");
  bar->ExitButton = exit->gameObject();
}

}  // namespace

// The order of steps matters: data is read before the screens that need its counts, title plates
// are registered before the titles that name them, and the loading panel is built before the store
// that shows it.
void BuildMenuScene() {
  RenderSettings::Reset();
  Game_Controller* gc = Game_Controller::Instance();
  GameObject::Create("Constants")->AddComponent<Constants>();
  GameObject::Create("ActionHandler")->AddComponent<ActionHandler>();
  BuildSoundController("music_menu");
  // Registered at once (not at its start) so that no screen builds a second wallet.
  gc->ref_Store_Inventory = BuildWallet();

  // May be null, so each use below checks it first.
  const LevelCatalogue* levels = GameLevels();
  std::string error;
  std::optional<MenuData> data = LoadMenuData(error);
  if (!data) LogDataError(error, "locked missions cannot be bought");
  // The level catalogue decides how many missions there are; without it the menu data does, and
  // without both a single card is built.
  int missionCount = levels ? static_cast<int>(levels->missions.size())
                            : (data ? static_cast<int>(data->missions.size()) : 1);
  if (data && levels && data->missions.size() != levels->missions.size())
    log::Warnf(Scenes::Current().name, ": ", AssetPath("data/menu.json"), " describes ",
               data->missions.size(), " missions, ", AssetPath("data/levels.json"), " holds ",
               levels->missions.size(), "; missions without a description cannot be bought");
  // Every mission of the game has as many levels as the first; the level screen shows them.
  const int levelCount =
      levels && !levels->missions.empty() ? static_cast<int>(levels->missions[0].levels.size()) : 1;

  // Needed before the main menu and language screens, whose titles refer to these sprites by name.
  RegisterTitlePlates();
  GameObject* canvas = Canvas("Menu");
  WorldBackdrop(FullPanel(canvas, "Background", {0.07f, 0.09f, 0.11f, 1.0f}));
  GameObject* screensObject = Element(canvas, "Screens", kCentre, {0, 0}, {1280, 720});
  screensObject->GetComponent<ui::RectTransform>()->Stretch();
  auto* screens = screensObject->AddComponent<UIScreens>();
  std::vector<GameObject*> screen;
  // The screens are created in kScreenNames order and added to ref_screens in that order, which is
  // what gives setScreen(n) its meaning.
  for (int i = 0; i < kScreenCount; ++i) {
    screen.push_back(FullPanel(screensObject, kScreenNames[i], kClear));
    // The panels are transparent and fill the canvas, so they must not catch clicks meant for what
    // lies behind them.
    screen.back()->GetComponent<ui::Image>()->raycastTarget = false;
    screens->ref_screens.push_back(screen.back());
  }
  auto* menu = screen[0]->AddComponent<MainMenuUI>();
  MainMenuScreen(screen[0], menu);
  ScreenShortcuts(screen[0], screensObject);
  // The menu data is a local variable of this function, so the mission screen may use the pointer
  // only during this call and must not keep it.
  MissionScreen(screen[1], screen[1]->AddComponent<Mission_SelectionUI>(), data ? &*data : nullptr,
                missionCount);
  LevelScreen(screen[2], screen[2]->AddComponent<Level_SelectionUI>(), screensObject, levelCount);
  // Screens 3 (store), 4 (weapons) and 5 (more games) are built below, once the loading panel
  // exists.
  LanguageScreen(screen[6]);

  GameObject* barObject = Element(canvas, "TopBar", kTop, {0, 0}, {1280, 84});
  {  // the bar spans the window, however wide: its buttons keep to the corners
    auto* rt = barObject->GetComponent<ui::RectTransform>();
    // With anchors at the left and right edges, a width of 0 in sizeDelta means exactly the
    // parent's width: on a canvas 1600 wide the bar is 1600 by 84.
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 0.0f};
    rt->sizeDelta = {0.0f, 84.0f};
  }
  TopBar(barObject->AddComponent<TopBarUI>());

  // Dialogs over the screens, each built into its container.
  GameObject* dialogs = FullPanel(canvas, "Dialogs", kClear);
  dialogs->GetComponent<ui::Image>()->raycastTarget = false;
  GameObject* settings = FullPanel(dialogs, "Settings", kClear);
  GameObject* exitDialog = FullPanel(dialogs, "ExitDialouge", kDim);
  GameObject* daily = FullPanel(dialogs, "Daily", kClear);
  // These two containers stay in place over the screens, so they must let clicks through. The exit
  // panel is left out because it is itself the dimmed backdrop of a dialog.
  for (GameObject* d : {settings, daily}) d->GetComponent<ui::Image>()->raycastTarget = false;
  BuildSettingsDialog(settings);
  BuildDailyRewardPanel(daily);
  // Found by name, so the menu opens whichever settings and daily panels are built in.
  GameObject* settingScreen = Find(settings, "Setting_Screen");
  // Falls back to the bare container when the panel has no child of that name, so the menu always
  // has an object to show.
  menu->SettingDialouge = settingScreen ? settingScreen : settings;
  menu->ExitDialouge = exitDialog;
  GameObject* dailyDialog = Find(daily, "Daily_Reward/Daily_Bonus_Dialouge");
  // Without the inner dialog the container itself is what the menu opens, so it has to start
  // hidden. When the dialog is found the container stays active, because the countdown on the
  // panel's root must keep running.
  if (!dailyDialog) daily->SetActive(false);
  menu->Daily_Panel = dailyDialog ? dailyDialog : daily;

  GameObject* loading = BuildLoadingScreen(canvas, kGameplayScene);
  // The level screen was built before the loading panel existed, so it gets its reference here.
  screen[2]->GetComponent<Level_SelectionUI>()->LoadingScreen = loading;
  // The store's continue button (on the way into a level) shows the loading panel.
  BuildStoreScreen(screen[3], loading);
  BuildWeaponsScreen(screen[4]);
  // Loaded once and used for both the more games screen and the exit dialog.
  const MoreGamesTable games = LoadMoreGames();
  BuildMoreGamesScreen(screen[5], games);
  BuildExitDialog(exitDialog, games);

  // Screens are hidden only after all of them are built, starting at 1 so that the main menu stays
  // visible.
  for (int i = 1; i < kScreenCount; ++i) screen[i]->SetActive(false);

  // The menus show the smart banner (play does not), and the privacy button on the main screen
  // reopens the consent dialog.
  GameObject::Create("AdsManager")->AddComponent<MyAdsManager>();
  BuildConsentDialog(screen[0]);
}

}  // namespace rl
