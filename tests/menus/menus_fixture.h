#pragma once
// A headless menu scene: the settings accessor, the sound controller on its music source with a
// click sound, the wallet, and the settings dialog and the daily reward as the menu builds them,
// under a canvas. The device clock is the test's own. OptionsScreenFixture adds the UI's input
// and opens the options screen from the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/menu_panels.h"
#include "content/ui_parts.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_options.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "flow/sound_controller.h"
#include "menus/daily_reward.h"
#include "menus/options_screen.h"
#include "menus/setting_screen.h"
#include "platform/device_clock.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/store_inventory.h"
#include "tests/core/core_fixture.h"
#include "tests/flow/sound_fixture.h"  // Clip

namespace rl::test {

class MenuPanelsTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  MenuPanelsTest() {
    SetAudioBackend(&heard_);
    DeviceClock::SetSource([this] { return now; });
  }
  ~MenuPanelsTest() override {
    DeviceClock::SetSource(nullptr);
    SetAudioBackend(nullptr);
  }

  /// Loads the scene as the menu builder would (again: a fresh scene) and runs one frame;
  /// `withWallet` false leaves the wallet out.
  void Build(bool withWallet = true) {
    world.ClearScenes();
    world.RegisterScene("Menu", [this, withWallet] {
      GameObject::Create("Constants")->AddComponent<Constants>();
      GameObject* sounds = GameObject::Create("Sounds");
      music = sounds->AddComponent<AudioSource>();
      music->clip = Clip("menu_music");
      music->loop = true;
      music->playOnAwake = false;
      auto* sc = sounds->AddComponent<Sound_Controller>();
      sc->ButtonSound = Clip("click");
      wallet = withWallet ? GameObject::Create("Wallet")->AddComponent<Store_Inventroy>() : nullptr;
      canvas = ui_parts::Canvas("MenuCanvas");
      settingsRoot = BuildSettingsDialog(canvas);
      rewardRoot = BuildDailyRewardPanel(canvas);
    });
    world.LoadSceneNow(0);
    settings = settingsRoot->GetComponent<Setting_Screen>();
    reward = rewardRoot->GetComponent<Daily_Reward>();
    world.Frame(kFrame);
  }

  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) world.Frame(kFrame);
  }

  /// Taps a button by its path below the canvas, then lets the click routine act.
  void Tap(const std::string& path) {
    ui::Button* b = ButtonAt(path);
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    Seconds(0.2);
  }

  GameObject* At(const std::string& path) const {
    Transform* t = canvas->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  ui::Button* ButtonAt(const std::string& path) const {
    GameObject* go = At(path);
    return go ? go->GetComponent<ui::Button>() : nullptr;
  }

  /// Clip names the music source heard, of one kind.
  std::vector<std::string> Heard(AudioPlayKind kind) const {
    std::vector<std::string> out;
    for (const AudioRecord& r : heard_.RecordsOf("Sounds"))
      if (r.kind == kind) out.push_back(r.clip);
    return out;
  }

  static int StoredInt(std::string_view key, int fallback = -99) {
    return Prefs::GetInt(key, fallback);
  }

  DateTime now = *DateTime::FromParts(2026, 12, 23, 8, 0, 0);
  RecordingAudioBackend heard_;
  GameObject* canvas = nullptr;
  AudioSource* music = nullptr;
  Store_Inventroy* wallet = nullptr;
  GameObject* settingsRoot = nullptr;
  GameObject* rewardRoot = nullptr;
  Setting_Screen* settings = nullptr;
  Daily_Reward* reward = nullptr;
};

/// The menu scene with the UI's input, for the options screen as the settings dialog opens it.
class OptionsScreenFixture : public MenuPanelsTest {
 protected:
  /// Counts the test's stored options as a change, builds the menu, shows the settings dialog
  /// and taps its "Options".
  void OpenOptions() {
    options::Touch();
    Build();
    settingsRoot->SetActive(true);
    world.Frame(kFrame);
    Tap("Setting_Screen/Window/Options");
    screenRoot = At("Setting_Screen/Options_Screen");
    ASSERT_NE(screenRoot, nullptr);
    screen = screenRoot->GetComponent<Options_Screen>();
  }
  /// A key pressed and released, a frame each.
  void Key(KeyCode k) {
    ui->input().InjectKey(k, true);
    world.Frame(kFrame);
    ui->input().InjectKey(k, false);
    world.Frame(kFrame);
  }

  std::unique_ptr<ui::UiSystem> ui = ui::InstallUi(world);
  GameObject* screenRoot = nullptr;
  Options_Screen* screen = nullptr;
};

}  // namespace rl::test
