// The menu scene as the player meets it: the screens, the top bar, mission and level selection
// and the way on to the level, driven through the buttons' recorded bindings.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "content/menu_data.h"
#include "content/mission_pictures.h"
#include "content/scenes.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/ui/input_state.h"
#include "engine/ui/queries.h"
#include "flow/action_handler.h"
#include "kit/ads/ads_plugin.h"
#include "menus/language_selection.h"
#include "menus/level_selection_ui.h"
#include "menus/main_menu_ui.h"
#include "menus/mission_selection_ui.h"
#include "menus/top_bar_ui.h"
#include "menus/ui_screens.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/store_inventory.h"
#include "tests/core/core_fixture.h"

namespace rl {
namespace {

namespace keys = pref_keys;

// Fixture that drives the menu by looking up controls through their recorded call, such as
// MainMenuUI.ButtonClicked(Play), and stepping the world a frame at a time. The flags, language
// and audio backend it touches are global and outlive a single test, so the destructor puts them
// back. Stored preferences have to be written before OpenMenu, because the scene reads them as it
// starts.
class MenuSceneTest : public test::CoreTest {
 protected:
  // One simulated step. Seconds turns its argument into a whole number of these, so tests run on
  // simulated time and not on the clock.
  static constexpr double kFrame = 1.0 / 60;

  // The recorder goes in before a scene loads, so the menu's first sounds are heard too.
  // RegisterScenes has to run before the SceneIndex lookups that OpenMenu makes.
  MenuSceneTest() {
    SetAudioBackend(&heard_);
    ActionHandler::showBtn = false;
    Constants::isDialougeScreen = false;
    Application::ResetForTests();
    RegisterScenes(world);
  }
  // heard_ is destroyed after this body and before the base fixture, so the backend must be
  // detached here; otherwise the base's teardown could still reach a dead recorder.
  ~MenuSceneTest() override {
    ui::SetLanguage("");
    ActionHandler::showBtn = false;
    Constants::isDialougeScreen = false;
    SetAudioBackend(nullptr);
  }

  /// Opens the menu scene and lets everything start.
  void OpenMenu() {
    // Loading the same scene again replaces the menu objects. Tests use a second OpenMenu to stand
    // for the next visit, with preferences kept.
    world.LoadSceneNow(world.SceneIndex("Main_MenuS2"));
    Seconds(0.1);
  }
  // Rounds to the nearest whole frame: 0.1 s gives 6 frames, 0.2 s gives 12. Without the added
  // half, a quotient such as 5.9999 would be cut to 5.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) world.Frame(kFrame);
  }
  /// Taps the button that makes this call, as the driver does, and lets its routine finish.
  void Tap(const std::string& action) {
    // The cast gives null both when no control was found and when the control found is not a
    // Button, so the assertion below covers both cases.
    auto* button = dynamic_cast<ui::Button*>(ui::FindControlByAction(action, true));
    // A fatal assertion leaves only this helper. The calling test runs on, so the checks after a
    // failed Tap usually fail as well; the first message is the one to read.
    ASSERT_NE(button, nullptr) << "no shown, responding button calls " << action;
    button->Click();
    Seconds(0.2);
  }
  // Accepts a control of whatever type, while Tap insists on a Button. It neither clicks nor
  // advances time, so it can be asked repeatedly.
  bool CanTap(const std::string& action) const {
    return ui::FindControlByAction(action, true) != nullptr;
  }
  // The recorder keeps sounds for the whole test, so the total only means something against an
  // earlier reading. Callers store a count first and compare afterwards.
  int Clicks() const {
    int n = 0;
    for (const AudioRecord& r : heard_.RecordsOf("Sound_Controller"))
      if (r.clip == "button_click") ++n;
    return n;
  }

  // Asked anew on each call, so no pointer is held across a scene load. Tests also set its fields
  // before OpenMenu and expect the menu to see them, so the controller has to outlive the load.
  Game_Controller* gc() { return Game_Controller::Instance(); }
  UIScreens* screens() { return gc()->ref_UIScreens.get(); }
  // Paths are relative to the Menu root, which must already be loaded because its transform is
  // used at once. A missing child gives null.
  GameObject* Object(const std::string& path) {
    Transform* t = GameObject::Find("Menu")->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // A missing object counts as not shown. A negative check therefore passes on a misspelt path
  // too, so pair it with a positive check of the same path where possible.
  bool Shown(const std::string& path) {
    GameObject* go = Object(path);
    return go && go->shownInScene();
  }
  // The placeholder keeps a missing object or component distinct from an empty text, and makes the
  // failed comparison readable.
  std::string Text(const std::string& path) {
    GameObject* go = Object(path);
    auto* text = go ? go->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }

  // Handed to the audio system by address, so it has to stay in place until the destructor
  // detaches it.
  RecordingAudioBackend heard_;
};

TEST_F(MenuSceneTest, BothMenuScenesHoldTheMenuOnItsMainScreen) {
  for (const char* name : {"Main_MenuS", "Main_MenuS2"}) {
    // Loads by name because OpenMenu only ever opens the second of the two scenes.
    world.LoadSceneNow(world.SceneIndex(name));
    Seconds(0.1);
    EXPECT_EQ(world.activeScene().name, name);
    ASSERT_NE(screens(), nullptr) << name;
    EXPECT_EQ(screens()->current_Screen, 0);
    EXPECT_TRUE(Shown("Screens/MainMenu"));
    EXPECT_TRUE(CanTap("MainMenuUI.ButtonClicked(Play)"));
  }
}

// The menus stand over a picture of the game's world, veiled so that white text reads at AA
// contrast over anything the picture holds, even snow at full white; each mission card shows
// its own world's picture, and none of it catches a finger.
TEST_F(MenuSceneTest, TheMenusStandOverTheWorldAndEachCardShowsItsMission) {
  OpenMenu();
  GameObject* menu = GameObject::Find("Menu");
  ASSERT_NE(menu, nullptr);
  // Returns null when the object or its Image is missing, so the assertions can report it before a
  // field is read.
  auto image = [&](const std::string& path) {
    Transform* t = menu->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<ui::Image>() : nullptr;
  };
  const ui::Image* world = image("Background/World");
  const ui::Image* veil = image("Background/Veil");
  ASSERT_NE(world, nullptr);
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(world->sprite, kBackdropPictureName);
  EXPECT_FALSE(world->raycastTarget || veil->raycastTarget);
  // Turns an sRGB channel from 0 to 1 into linear light, as the WCAG luminance formula requires;
  // the small values follow the straight part of the curve.
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  // Lays the veil over pure white, the worst case: each channel becomes (1 - a) + veil * a. A
  // black veil at alpha 0.6 would leave 0.4, at alpha 0.5 it would leave 0.5.
  const glm::vec3 brightest = glm::mix(glm::vec3(1.0f), glm::vec3(veil->color), veil->color.a);
  const float l =
      0.2126f * linear(brightest.r) + 0.7152f * linear(brightest.g) + 0.0722f * linear(brightest.b);
  // White text has luminance 1, hence 1.05 on top, and AA asks 4.5 for normal text, so l may reach
  // about 0.183. A black veil at alpha 0.6 would give l near 0.133 and a contrast of 5.7, while
  // alpha 0.5 would give 0.214 and only 4.0.
  EXPECT_GE(1.05f / (l + 0.05f), 4.5f);
  // The main menu is the current screen here, so the lookup has to reach cards on a screen that is
  // not open.
  for (int n = 1; n <= 3; ++n) {
    const ui::Image* card =
        image("Screens/MissionSelection/Missions/Mission" + std::to_string(n) + "/World");
    ASSERT_NE(card, nullptr) << n;
    EXPECT_EQ(card->sprite, MissionPictureName(n));
    EXPECT_FALSE(card->raycastTarget);
  }
}

TEST_F(MenuSceneTest, FreshInstallOpensMissionOneLevelOneOnly) {
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  // Play goes straight to level selection (2) and skips mission selection (1), which the test then
  // opens by its own button.
  EXPECT_EQ(screens()->current_Screen, 2);
  Level_SelectionUI* levels = gc()->ref_Level_SelectionUI.get();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(gc()->selected_Level, 1);
  EXPECT_EQ(levels->current_level_Cliked, 1);
  EXPECT_TRUE(Shown("Screens/LevelSelection/Levels/Content/Level1/Selected"));
  EXPECT_TRUE(CanTap("Level_SelectionUI.ButtonClicked(1)"));
  EXPECT_FALSE(Shown("Screens/LevelSelection/Levels/Content/Level1/Lock"));
  // The bound comes from the screen's own list, so added levels are checked without changing the
  // test.
  for (int n = 2; n <= static_cast<int>(levels->ref_total_levels.size()); ++n) {
    EXPECT_FALSE(CanTap("Level_SelectionUI.ButtonClicked(" + std::to_string(n) + ")")) << n;
    EXPECT_TRUE(Shown("Screens/LevelSelection/Levels/Content/Level" + std::to_string(n) + "/Lock"));
  }

  Tap("UIScreens.setScreen(1)");
  Mission_SelectionUI* missions = gc()->ref_Mission_SelectionUI.get();
  ASSERT_NE(missions, nullptr);
  EXPECT_EQ(gc()->totalMissions, 3);
  EXPECT_TRUE(missions->ref_total_missions[0].is_Available);
  EXPECT_FALSE(missions->ref_total_missions[1].is_Available);
  EXPECT_FALSE(missions->ref_total_missions[0].ref_lockImg->activeSelf());
  EXPECT_TRUE(missions->ref_total_missions[1].ref_lockImg->activeSelf());
}

TEST_F(MenuSceneTest, TheWayIntoALevelSelectsItAndGoesThroughTheStore) {
  // Four open levels mean that 1 to 3 are played through, 4 is next and 5 onward are locked. The
  // checks below rest on this split.
  Prefs::SetInt(keys::MissionLevelsKey(1), 4);
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("UIScreens.setScreen(1)");
  Tap("Mission_SelectionUI.ButtonClicked(1)");
  EXPECT_EQ(screens()->current_Screen, 2);
  EXPECT_EQ(gc()->selected_Mission, 1);
  // The highest open level is preselected; a locked one cannot be picked.
  EXPECT_EQ(gc()->selected_Level, 4);
  EXPECT_FALSE(CanTap("Level_SelectionUI.ButtonClicked(5)"));
  Tap("Level_SelectionUI.ButtonClicked(3)");
  EXPECT_EQ(gc()->selected_Level, 3);
  // The choice must be stored as well as held in the controller.
  EXPECT_EQ(Prefs::GetInt(keys::kLevelSelected, 0), 3);
  EXPECT_TRUE(Shown("Screens/LevelSelection/Levels/Content/Level3/Selected"));
  EXPECT_FALSE(Shown("Screens/LevelSelection/Levels/Content/Level4/Selected"));
  // Stars only on the levels played through (1 to 3), the padlock only on the locked ones.
  for (int n = 1; n <= 6; ++n) {
    // Level 4 is the case between the two: open but not yet finished, it shows neither stars nor
    // padlock.
    const std::string level = "Screens/LevelSelection/Levels/Content/Level" + std::to_string(n);
    EXPECT_EQ(Shown(level + "/Done"), n <= 3) << level;
    EXPECT_EQ(Shown(level + "/Lock"), n >= 5) << level;
  }

  Tap("Level_SelectionUI.BasicButtonClick(Next)");
  // Next marks the store as a stop on the way into a level, which is different from opening the
  // store through the top bar.
  EXPECT_TRUE(ActionHandler::showBtn);
  EXPECT_EQ(screens()->current_Screen, 3);
  EXPECT_TRUE(Shown("Screens/StoreScreen"));

  // The store's continue button shows the loading panel, which starts the level.
  Object("LoadingScreen")->SetActive(true);
  // The panel works over simulated time, so the frames have to run before the scene changes. The
  // chosen mission and level must survive that change.
  world.RunFor(2.5);
  EXPECT_EQ(world.activeScene().name, "GameePlay");
  EXPECT_EQ(gc()->selected_Mission, 1);
  EXPECT_EQ(gc()->selected_Level, 3);
  EXPECT_NE(GameObject::Find("GameManager"), nullptr);
}

TEST_F(MenuSceneTest, ComingBackFromALevelOpensLevelSelectionWithTheMainMenuBehind) {
  Prefs::SetInt(keys::MissionLevelsKey(1), 3);
  // A one-shot request: the menu acts on it while starting and clears it, so a later visit opens
  // on the main screen again.
  gc()->showLevelScreen = true;
  gc()->selected_Level = 2;  // the level just played
  OpenMenu();
  EXPECT_FALSE(gc()->showLevelScreen);
  EXPECT_EQ(screens()->current_Screen, 2);
  // The history is seeded with the main menu although the player never passed through it on this
  // visit. Without that entry Back would have nowhere to go.
  EXPECT_EQ(screens()->screenList, std::vector<int>{0});
  // The highest open level, 3, replaces the level just played, 2, so the player is offered the
  // next one.
  EXPECT_EQ(gc()->selected_Level, 3);
  EXPECT_TRUE(Shown("TopBar/Back"));
  EXPECT_FALSE(Shown("TopBar/Exit"));
  Tap("TopBarUI.ButtonClicked(Back)");
  EXPECT_EQ(screens()->current_Screen, 0);
  EXPECT_TRUE(screens()->screenList.empty());
  EXPECT_TRUE(Shown("TopBar/Exit"));
  EXPECT_FALSE(Shown("TopBar/Back"));
}

TEST_F(MenuSceneTest, PrePlayModeLastsUntilABack) {
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("Level_SelectionUI.BasicButtonClick(Next)");
  ASSERT_TRUE(ActionHandler::showBtn);
  Tap("TopBarUI.ButtonClicked(Back)");
  // Back must clear the flag, or the store opened from the top bar afterwards would still behave
  // as a step into a level.
  EXPECT_FALSE(ActionHandler::showBtn);
  EXPECT_EQ(screens()->current_Screen, 2);
  Tap("TopBarUI.ButtonClicked(Store)");
  EXPECT_EQ(screens()->current_Screen, 3);
  EXPECT_FALSE(ActionHandler::showBtn);
}

// The back key (and the pad's Start) is the top bar's Back: it walks the history back and does
// nothing on the main menu, where the bar shows Exit.
TEST_F(MenuSceneTest, TheBackKeyGoesBackAsTheTopBarsBackDoes) {
  OpenMenu();
  // One full press and release, by pad or keyboard. The release matters as much as the press: a
  // key still held would not count as newly pressed the next time.
  auto press = [this](bool pad) {
    // This local hides the keys namespace alias inside the lambda.
    InputState& keys = InputState::Current();
    pad ? keys.InjectGamepadButton(GamepadButton::Start, true)
        : keys.InjectKey(KeyCode::Escape, true);
    // Takes the injected state in before the world's frame reads it.
    keys.BeginFrame();
    world.Frame(kFrame);
    pad ? keys.InjectGamepadButton(GamepadButton::Start, false)
        : keys.InjectKey(KeyCode::Escape, false);
    keys.BeginFrame();
    Seconds(0.2);
  };
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("Level_SelectionUI.BasicButtonClick(Next)");
  // The history now holds the main menu and level selection beneath the store, so exactly two
  // presses have somewhere to go and the third must do nothing.
  ASSERT_EQ(screens()->current_Screen, 3);
  press(false);
  EXPECT_EQ(screens()->current_Screen, 2);
  EXPECT_FALSE(ActionHandler::showBtn);
  press(true);
  EXPECT_EQ(screens()->current_Screen, 0);
  const int clicks = Clicks();
  press(false);
  EXPECT_EQ(screens()->current_Screen, 0);
  EXPECT_EQ(Clicks(), clicks) << "no Back on the main menu, nothing pressed";
  EXPECT_FALSE(Shown("Dialogs/ExitDialouge"));
}

TEST_F(MenuSceneTest, LockedMissionOpensForGoldWhenThereIsEnough) {
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("UIScreens.setScreen(1)");
  Mission_SelectionUI* missions = gc()->ref_Mission_SelectionUI.get();
  // Read from the loaded missions, so the test still holds when the price is changed.
  const int price = missions->ref_total_missions[1].price;
  Tap("change_Mission_Sprites.Next_button()");  // the carousel shows one mission at a time
  // With a price of 0 the first case would store -1 gold and could not stand for a player who is
  // just short.
  ASSERT_GT(price, 0);
  struct Case {
    int gold;
    bool opens;
  };
  // The order matters: the refused purchase must leave the mission locked for the second case. One
  // coin short and the exact price test both sides of the limit.
  for (Case c : {Case{price - 1, false}, Case{price, true}}) {
    Prefs::SetInt(keys::kGold, c.gold);
    Tap("Mission_SelectionUI.ButtonClicked(2)");
    EXPECT_EQ(screens()->current_Screen, 1) << "buying never switches the screen";
    EXPECT_TRUE(Shown("Screens/MissionSelection/PopUp"));
    EXPECT_EQ(missions->ref_total_missions[1].is_Available, c.opens);
    EXPECT_EQ(missions->ref_total_missions[1].ref_lockImg->activeSelf(), !c.opens);
    EXPECT_EQ(missions->ref_total_missions[1].ref_openImg->activeSelf(), c.opens);
    EXPECT_TRUE(missions->ref_total_missions[0].ref_openImg->activeSelf()) << "mission 1 is open";
    if (c.opens) {
      EXPECT_EQ(Text("Screens/MissionSelection/PopUp/Box/Heading"), "Congratulation");
      EXPECT_EQ(Text("Screens/MissionSelection/PopUp/Box/Message"),
                "You have successfully unlocked the next Mission.");
      // The default of -1 tells a stored 0 from a missing key.
      EXPECT_EQ(Prefs::GetInt(keys::kGold, -1), 0);
      EXPECT_EQ(Prefs::GetInt(keys::kUnlockedMissions, 1), 2);
      EXPECT_EQ(Text("TopBar/Gold"), "0");
    } else {
      EXPECT_EQ(Text("Screens/MissionSelection/PopUp/Box/Heading"), "Not enough Coins");
      EXPECT_EQ(Text("Screens/MissionSelection/PopUp/Box/Message"),
                "Go to sotre and purchase some Coins.");
      EXPECT_EQ(Prefs::GetInt(keys::kGold, -1), c.gold);
      EXPECT_EQ(Prefs::GetInt(keys::kUnlockedMissions, 1), 1);
    }
    // The pop-up is closed so that the next round proves it opens again.
    Tap("Mission_SelectionUI.Disable_POPUP()");
    EXPECT_FALSE(Shown("Screens/MissionSelection/PopUp"));
  }
  // A second press on the opened mission leads on to its levels.
  Tap("Mission_SelectionUI.ButtonClicked(2)");
  EXPECT_EQ(screens()->current_Screen, 2);
  EXPECT_EQ(gc()->selected_Mission, 2);
}

TEST_F(MenuSceneTest, AnotherMissionNeverKeepsALevelThatIsLockedThere) {
  Prefs::SetInt(keys::kUnlockedMissions, 2);
  Prefs::SetInt(keys::MissionLevelsKey(1), 5);
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  // Level 5 is now selected in the shared controller, which is the value that must not carry over.
  // Mission 2 has no stored progress, so only its level 1 is open and the selection falls back to
  // 1.
  EXPECT_EQ(gc()->selected_Level, 5);
  Tap("UIScreens.setScreen(1)");
  Tap("change_Mission_Sprites.Next_button()");
  Tap("Mission_SelectionUI.ButtonClicked(2)");
  EXPECT_EQ(gc()->selected_Mission, 2);
  EXPECT_EQ(gc()->selected_Level, 1);
  EXPECT_TRUE(Shown("Screens/LevelSelection/Levels/Content/Level1/Selected"));
  EXPECT_FALSE(Shown("Screens/LevelSelection/Levels/Content/Level5/Selected"));
  EXPECT_FALSE(CanTap("Level_SelectionUI.ButtonClicked(2)"));
}

TEST_F(MenuSceneTest, BuyingALaterMissionOpensTheOnesBeforeItNextTime) {
  Prefs::SetInt(keys::kGold, 100000);
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("UIScreens.setScreen(1)");
  Tap("change_Mission_Sprites.Back_button()");  // from the first mission round to the last
  Tap("Mission_SelectionUI.ButtonClicked(3)");
  // Progress is stored as one number, the highest mission opened, not as a flag for each mission.
  EXPECT_EQ(Prefs::GetInt(keys::kUnlockedMissions, 1), 3);
  // The purchase opens only the bought mission in the running scene. Mission 2 follows on reload,
  // when the stored 3 opens missions 1 to 3.
  EXPECT_FALSE(gc()->ref_Mission_SelectionUI->ref_total_missions[1].is_Available);
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("UIScreens.setScreen(1)");
  for (const Missions_Meta& m : gc()->ref_Mission_SelectionUI->ref_total_missions)
    EXPECT_TRUE(m.is_Available);
}

TEST_F(MenuSceneTest, TopBarGoldFollowsTheWalletAndVideos) {
  Prefs::SetInt(keys::kGold, 250);
  OpenMenu();
  EXPECT_EQ(Text("TopBar/Gold"), "250");
  // Despite its name this adds to the wallet: 250 + 1000 = 1250.
  gc()->ref_Store_Inventory->Set_Total_Gold(1000);
  EXPECT_EQ(Text("TopBar/Gold"), std::to_string(Prefs::GetInt(keys::kGold, 0)));
  EXPECT_EQ(Text("TopBar/Gold"), "1250");
  // Without an ad layer the level screen's video pays at once.
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("Level_SelectionUI.EarnCoins()");
  // A video pays 500, so 1250 becomes 1750.
  EXPECT_EQ(Prefs::GetInt(keys::kGold, 0), 1750);
  EXPECT_EQ(Text("TopBar/Gold"), "1750");
}

TEST_F(MenuSceneTest, StoredValuesOutsideTheirMeaningShowTheNearestMeaningfulOne) {
  struct Case {
    std::string key;
    int stored;
  };
  for (const Case& c :
       {Case{"Mission1Levels", 0}, Case{"Mission1Levels", -5}, Case{"UnlockedMissions", 0},
        Case{"UnlockedMissions", INT_MIN}, Case{"Gold", -300}}) {
    // Removes the previous case's keys, so that only one value is out of range at a time.
    store_->Clear();
    // Warnings are remembered between loads. Mission1Levels appears twice in the list, and its
    // second case would stay silent without this.
    stored_counts::ForgetWarnings();
    Prefs::SetInt(c.key, c.stored);
    // Must exist before the menu loads, since that is when the stored values are first read.
    log::Capture capture;
    OpenMenu();
    Tap("MainMenuUI.ButtonClicked(Play)");
    const std::string what = c.key + " " + std::to_string(c.stored);
    // Level 1 of mission 1 is open and selected, and the gold is never below 0.
    EXPECT_TRUE(CanTap("Level_SelectionUI.ButtonClicked(1)")) << what;
    EXPECT_FALSE(CanTap("Level_SelectionUI.ButtonClicked(2)")) << what;
    EXPECT_EQ(gc()->selected_Level, 1) << what;
    EXPECT_EQ(Text("TopBar/Gold"), "0") << what;
    Tap("UIScreens.setScreen(1)");
    EXPECT_TRUE(gc()->ref_Mission_SelectionUI->ref_total_missions[0].is_Available) << what;
    EXPECT_FALSE(gc()->ref_Mission_SelectionUI->ref_total_missions[1].is_Available) << what;
    // One warning names the key; the stored value waits for the game's next write.
    int naming = 0;
    // Adds 1 for each matching line. The quotes around the key keep a longer key that contains it
    // from matching.
    for (const std::string& line : capture.lines())
      naming += line.find("\"" + c.key + "\" holds") != std::string::npos;
    EXPECT_EQ(naming, 1) << what;
    // Reading must not repair the store. The default 12345 would show up if the key had been
    // removed.
    EXPECT_EQ(Prefs::GetInt(c.key, 12345), c.stored) << what;
  }
}

TEST_F(MenuSceneTest, VideoGoldNearTheLimitStopsThere) {
  // 500 more would pass INT_MAX by 300 and overflow a signed int, so the sum has to be capped and
  // not wrap to a negative amount.
  Prefs::SetInt(keys::kGold, INT_MAX - 200);
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  Tap("Level_SelectionUI.EarnCoins()");
  EXPECT_EQ(Prefs::GetInt(keys::kGold, 0), INT_MAX);
  EXPECT_EQ(Text("TopBar/Gold"), "2147483647");
}

TEST_F(MenuSceneTest, LevelSelectionPaysForEveryVideoWatchedWhileItShows) {
  // Created before the menu so that level selection finds an ad layer, and it has to survive the
  // scene load, which the assertion below confirms.
  GameObject::Create("Ads")->AddComponent<AdsPlugin>();
  world.Frame(kFrame);
  OpenMenu();
  ASSERT_NE(AdsPlugin::Instance(), nullptr);
  Tap("MainMenuUI.ButtonClicked(Play)");
  // Raises the completion event directly, without playing a video. Two events at 500 each give
  // 1000, so the handler must stay attached after the first.
  AdsPlugin::onCompleteRewardedVideo().Invoke();
  AdsPlugin::onCompleteRewardedVideo().Invoke();
  EXPECT_EQ(Prefs::GetInt(keys::kGold, 0), 1000);
  EXPECT_EQ(Text("TopBar/Gold"), "1000");
  // Once the screen is left, its handler is gone.
  Tap("UIScreens.setScreen(1)");
  // Paying here would mean that the closed screen was still listening; after several visits one
  // video would then pay several times.
  AdsPlugin::onCompleteRewardedVideo().Invoke();
  EXPECT_EQ(Prefs::GetInt(keys::kGold, 0), 1000);
}

TEST_F(MenuSceneTest, TopBarIgnoresEveryPressWhileAStoreDialogIsOpen) {
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Play)");
  const int clicks = Clicks();
  // The buttons can still be found and clicked, so Tap succeeds. The refusal comes from the top
  // bar's handler, which must return before it plays the click sound.
  Constants::isDialougeScreen = true;
  Tap("TopBarUI.ButtonClicked(Back)");
  Tap("TopBarUI.ButtonClicked(Store)");
  EXPECT_EQ(screens()->current_Screen, 2);
  EXPECT_EQ(Clicks(), clicks);
  Constants::isDialougeScreen = false;
  Tap("TopBarUI.ButtonClicked(Store)");
  EXPECT_EQ(screens()->current_Screen, 3);
  EXPECT_GT(Clicks(), clicks);
}

TEST_F(MenuSceneTest, BarExitClicksOnceAndOpensTheExitDialog) {
  OpenMenu();
  EXPECT_FALSE(Shown("Dialogs/ExitDialouge"));
  const int clicks = Clicks();
  Tap("TopBarUI.ButtonClicked(Exit)");
  EXPECT_TRUE(Shown("Dialogs/ExitDialouge"));
  // Exactly one more, so that the button and its handler do not both play the sound.
  EXPECT_EQ(Clicks(), clicks + 1);
  // Its "NO" closes it again.
  GameObject* no = Object("Dialogs/ExitDialouge/Box/NO");
  ASSERT_NE(no, nullptr);
  no->GetComponent<ui::Button>()->Click();
  Seconds(0.3);
  EXPECT_FALSE(Shown("Dialogs/ExitDialouge"));
}

TEST_F(MenuSceneTest, DailyRewardOpensByItselfOnTheFirstRunOnly) {
  OpenMenu();
  EXPECT_TRUE(Shown("Dialogs/Daily/Daily_Reward/Daily_Bonus_Dialouge"));
  EXPECT_TRUE(gc()->ref_MainMenuUI->Daily_Panel->activeSelf());
  // The stored 1 is what keeps the second visit from opening the panel. The button below still
  // opens it by hand.
  EXPECT_EQ(Prefs::GetInt(keys::kShowDailyReward, 0), 1);
  OpenMenu();
  EXPECT_FALSE(gc()->ref_MainMenuUI->Daily_Panel->activeSelf());
  Tap("MainMenuUI.ButtonClicked(Daily_Reward)");
  EXPECT_TRUE(gc()->ref_MainMenuUI->Daily_Panel->activeSelf());
}

TEST_F(MenuSceneTest, SettingsAndDailyRewardOpenTheirDialogs) {
  // Marks the first run as past, otherwise the daily dialog would already be open and the later
  // check would prove nothing.
  Prefs::SetInt(keys::kShowDailyReward, 1);
  OpenMenu();
  EXPECT_FALSE(Shown("Dialogs/Settings/Setting_Screen"));
  EXPECT_FALSE(Shown("Dialogs/Daily/Daily_Reward/Daily_Bonus_Dialouge"));
  Tap("MainMenuUI.ButtonClicked(Setting)");
  EXPECT_TRUE(Shown("Dialogs/Settings/Setting_Screen"));
  Tap("MainMenuUI.ButtonClicked(Daily_Reward)");
  EXPECT_TRUE(Shown("Dialogs/Daily/Daily_Reward/Daily_Bonus_Dialouge"));
}

TEST_F(MenuSceneTest, MenuLinksOpenTheConfiguredPages) {
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(RateUs)");
  Tap("MainMenuUI.ButtonClicked(MoreApps)");
  Tap("MainMenuUI.ButtonClicked(Game_Featured)");
  // Fatal on purpose: with an empty list the loop below would pass without checking a link.
  ASSERT_EQ(Application::openedUrls().size(), 3u);
  // rfind with position 0 can only match at the start, so this is a prefix test.
  for (const std::string& url : Application::openedUrls()) EXPECT_EQ(url.rfind("https://", 0), 0u);
}

TEST_F(MenuSceneTest, LanguageChoiceChangesTheTitlePicture) {
  OpenMenu();
  Tap("MainMenuUI.ButtonClicked(Language)");
  EXPECT_EQ(screens()->current_Screen, 6);
  Tap("LanguageSelection.ButtonClicked(French)");
  EXPECT_EQ(Prefs::GetString(keys::kSetLanguage, ""), "French");
  EXPECT_EQ(screens()->current_Screen, 0);
  EXPECT_EQ(Object("Screens/MainMenu/Tittle")->GetComponent<ui::Image>()->sprite, "title_French");
}

TEST_F(MenuSceneTest, LanguageChoiceShowsTheTextsInItAndIsMarked) {
  OpenMenu();
  const ui::Text* play = Object("Screens/MainMenu/Play/Text")->GetComponent<ui::Text>();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(ui::TranslatedText(*play), "PLAY");
  Tap("MainMenuUI.ButtonClicked(Language)");
  auto* chooser = Object("Screens/LanguageScreen")->GetComponent<LanguageSelection>();
  ASSERT_NE(chooser, nullptr);
  // Fatal, since the checks below index into the list: 0 is English and 1 is Chinese.
  ASSERT_EQ(chooser->Language_Buttons.size(), 7u);
  EXPECT_EQ(chooser->Language_Buttons[0]->color, chooser->markedColour) << "English at first";
  Tap("LanguageSelection.ButtonClicked(Chinese)");
  EXPECT_EQ(ui::Language(), "zh");
  EXPECT_EQ(ui::TranslatedText(*play), "\u5f00\u59cb");  // 开始
  // Translation happens on the way to the screen and leaves the stored text alone, so lookups by
  // English text work in each language.
  EXPECT_EQ(ui::ShownText(play->gameObject()), "PLAY") << "the driver reads the English text";
  EXPECT_EQ(chooser->Language_Buttons[1]->color, chooser->markedColour);
  EXPECT_EQ(chooser->Language_Buttons[0]->color, chooser->plainColour);

  // A name that is no language changes nothing; the choice holds in the next scene.
  chooser->ButtonClicked("Klingon");
  Seconds(0.2);
  EXPECT_EQ(Prefs::GetString(keys::kSetLanguage, ""), "Chinese");
  // Clears the language in use, so that only the saved choice can bring Chinese back when the
  // scene loads.
  ui::SetLanguage("");
  // The play and chooser pointers belong to the scene replaced here and must not be used beyond
  // this point.
  OpenMenu();
  EXPECT_EQ(ui::Language(), "zh");
  Tap("MainMenuUI.ButtonClicked(Language)");
  Tap("LanguageSelection.ButtonClicked(English)");
  EXPECT_EQ(ui::Language(), "");
  EXPECT_EQ(Prefs::GetString(keys::kSetLanguage, ""), "English");
}

// Needs no world or scene, so it runs without the fixture.
TEST(MenuData, ShippedFileIsSoundAndDamagedOnesNameEntryAndField) {
  std::string error;
  std::optional<MenuData> shipped = LoadMenuData(error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_EQ(shipped->missions.size(), 3u);
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text breaks one rule, and the expected message names the file, then the entry and field,
  // then the problem. The entry index counts from 0 while mission numbers count from 1, so
  // missions[0] must hold mission 1.
  const Case cases[] = {
      {"{", "m.json: the file: is not valid JSON (line 1, column 2)"},
      {"{\"missions\":[]}", "m.json: missions: needs 1 to 10 entries, has 0"},
      {"{\"missions\":[{\"mission\":2,\"name\":\"A\",\"price\":0}]}",
       "m.json: missions[0].mission: missions must be numbered 1, 2, ... in order"},
      {"{\"missions\":[{\"mission\":1,\"price\":0}]}", "m.json: missions[0].name: missing"},
      {"{\"missions\":[{\"mission\":1,\"name\":\"A\",\"price\":-5}]}",
       "m.json: missions[0].price: must be between 0 and 1000000000, is -5"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseMenuData(c.text, "m.json", error)) << c.text;
    // The same string is reused for all cases and compared whole, so a failed parse has to replace
    // the earlier message, not append to it.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace rl
