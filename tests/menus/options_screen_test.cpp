// The options screen, reached from the settings dialog: the mouse, the keyboard alone and the
// gamepad change options, bind keys and leave; every change is stored at once.
#include "menus/options_screen.h"

#include "core/control_bindings.h"
#include "core/game_options.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "menus_fixture.h"

namespace rl::test {
namespace {

class OptionsScreenTest : public OptionsScreenFixture {
 protected:
  void Open() {
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    ASSERT_TRUE(screenRoot->shownInScene());
  }
  void Pad(GamepadButton b) {
    ui->input().InjectGamepadButton(b, true);
    world.Frame(kFrame);
    ui->input().InjectGamepadButton(b, false);
    world.Frame(kFrame);
  }
  const std::string& FocusedKey() const { return screen->rows[screen->focused()].key; }
};

TEST_F(OptionsScreenTest, TheKeyboardAloneMovesTheFocusChangesValuesAndLeaves) {
  Open();
  EXPECT_EQ(FocusedKey(), options::kMasterVolume);
  Key(KeyCode::DownArrow);
  EXPECT_EQ(FocusedKey(), options::kMusicVolume);
  Key(KeyCode::LeftArrow);
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(StoredInt(options::kMusicVolume), 90);
  Key(KeyCode::E);  // the next tab: controls
  EXPECT_EQ(screen->page(), 1);
  EXPECT_EQ(FocusedKey(), options::kInvertMouseY);
  Key(KeyCode::Return);
  EXPECT_EQ(StoredInt(options::kInvertMouseY), 1);
  Key(KeyCode::Escape);
  EXPECT_FALSE(screenRoot->activeSelf());
  EXPECT_TRUE(settingsRoot->activeSelf());  // back on the settings dialog
}

TEST_F(OptionsScreenTest, TheGamepadWorksTheScreenToo) {
  Open();
  ui->input().SetGamepadConnected(true);
  Pad(GamepadButton::RightShoulder);
  Pad(GamepadButton::RightShoulder);
  Pad(GamepadButton::RightShoulder);  // display
  EXPECT_EQ(screen->page(), 3);
  EXPECT_EQ(FocusedKey(), options::kFieldOfView);
  Pad(GamepadButton::DPadRight);
  Pad(GamepadButton::DPadRight);
  EXPECT_EQ(StoredInt(options::kFieldOfView), 70);
  Pad(GamepadButton::East);
  EXPECT_FALSE(screenRoot->activeSelf());
}

TEST_F(OptionsScreenTest, PressToBindShowsAndResolvesAConflictAndResetRestoresTheDefaults) {
  Open();
  screen->ShowPage(2);
  // The first line is "Move forward" on the keyboard; bind it to Space, which jump had.
  Key(KeyCode::Return);
  EXPECT_TRUE(screen->binding());
  Key(KeyCode::Space);
  EXPECT_FALSE(screen->binding());
  EXPECT_EQ(bindings::Get(DesktopAction::Forward, bindings::Device::Keyboard),
            static_cast<int>(KeyCode::Space));
  EXPECT_EQ(bindings::Get(DesktopAction::Jump, bindings::Device::Keyboard),
            static_cast<int>(KeyCode::W));
  EXPECT_EQ(screen->status->text, "Move forward: Space; Jump moved to W");
  // Shown in the player's language, the actions' names translated inside the message.
  ASSERT_TRUE(ui::SetLanguage("fr"));
  EXPECT_EQ(ui::TranslatedText(*screen->status), "Avancer : Space ; Sauter déplacé sur W");
  ui::SetLanguage("");
  // Escape while binding gives up the binding and keeps the screen open.
  Key(KeyCode::Return);
  Key(KeyCode::Escape);
  EXPECT_FALSE(screen->binding());
  EXPECT_TRUE(screenRoot->activeSelf());
  EXPECT_EQ(bindings::Get(DesktopAction::Forward, bindings::Device::Keyboard),
            static_cast<int>(KeyCode::Space));
  screen->ResetBindings();
  EXPECT_EQ(bindings::Load(), DefaultDesktopBindings());
}

TEST_F(OptionsScreenTest, TheGameRowsFlipThePhoneGamesOwnSwitches) {
  Open();
  screen->ShowPage(5);
  Key(KeyCode::DownArrow);  // automatic fire
  EXPECT_EQ(FocusedKey(), "AutoFireStatus");
  Key(KeyCode::Return);
  EXPECT_EQ(StoredInt("AutoFireStatus"), 1);
  Key(KeyCode::RightArrow);
  EXPECT_EQ(StoredInt("AutoFireStatus"), 0);
}

TEST_F(OptionsScreenTest, EveryRowLiesOnItsPageClearOfTheBackButton) {
  Open();
  const Rect back = ui::ComputeScreenRect(At("Setting_Screen/Options_Screen/Window/Back"));
  for (std::size_t p = 0; p < screen->pages.size(); ++p) {
    screen->ShowPage(static_cast<int>(p));
    world.Frame(kFrame);
    const Rect page = ui::ComputeScreenRect(screen->pages[p].get());
    for (const Options_Screen::Row& row : screen->rows) {
      if (row.page != static_cast<int>(p) || !row.object) continue;
      const Rect r = ui::ComputeScreenRect(row.object.get());
      SCOPED_TRACE(row.key);
      EXPECT_GE(r.y, page.y - 0.5f);
      EXPECT_LE(r.y + r.h, page.y + page.h + 0.5f);
      EXPECT_LE(r.y + r.h, back.y);  // the Back button sits below the last row
    }
  }
}

}  // namespace
}  // namespace rl::test
