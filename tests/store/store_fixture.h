#pragma once
// The store screen as the menu scene holds it: a canvas with a hidden container that holds
// the wallet's store, shown after one frame (so the wallet has started), on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/store_screens.h"
#include "content/wallet.h"
#include "core/constants.h"
#include "core/pref_keys.h"
#include "engine/core/world.h"
#include "flow/action_handler.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/store_inventory.h"
#include "store/store_screen_ui.h"
#include "store/store_selection_handler.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

class StoreTest : public CoreTest {
 protected:
  // 0.08 s is four frames. A hair over 0.02 s, because the clock adds frame steps as floats
  // and 0.02 as a float falls just short, which would make every wait one frame late.
  static constexpr double kFrame = 0.020001;

  StoreTest() {
    Constants::isValidPurchase = false;
    Constants::isDialougeScreen = false;
    ActionHandler::showBtn = false;
    Application::set_devMode(false);
  }
  ~StoreTest() override { ActionHandler::showBtn = false; }

  /// Builds the store hidden, runs a frame, then shows it (preplay: on the way into a level).
  void Open(bool preplay = false, bool withLoadingScreen = false) {
    {
      World::Batch batch(world);
      GameObject* canvas = GameObject::Create("Menu");
      canvas->AddComponent<ui::Canvas>();
      container = GameObject::Create("StoreContainer");
      container->transform()->SetParent(canvas->transform(), false);
      container->SetActive(false);
      wallet = BuildWallet();
      if (withLoadingScreen) {
        loading = GameObject::Create("Loading");
        loading->transform()->SetParent(canvas->transform(), false);
        loading->SetActive(false);
      }
      root = BuildStoreScreen(container, loading);
    }
    world.Frame(kFrame);
    ActionHandler::showBtn = preplay;
    container->SetActive(true);
    world.Frame(kFrame);
    screen = root->GetComponent<Store_ScreenUI>();
    pages = root->GetComponent<Store_Selection_Handler>();
  }

  GameObject* At(const std::string& path) const {
    Transform* t = root->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) const {
    GameObject* go = At(path);
    return go && go->shownInScene();
  }
  std::string TextOf(const std::string& path) const {
    GameObject* go = At(path);
    auto* text = go ? go->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<no text>";
  }
  /// Taps a button as a player would and lets its routines finish.
  void Tap(const std::string& path, double after = 0.2) {
    GameObject* go = At(path);
    ASSERT_TRUE(go && go->shownInScene()) << path << " is not showing";
    auto* b = go->GetComponent<ui::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    Seconds(after);
  }
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) world.Frame(kFrame);
  }
  static int Gold() { return Prefs::GetInt(pref_keys::kGold, 0); }
  static void SetGold(int g) { Prefs::SetInt(pref_keys::kGold, g); }

  GameObject* container = nullptr;
  GameObject* loading = nullptr;
  GameObject* root = nullptr;
  Store_Inventroy* wallet = nullptr;
  Store_ScreenUI* screen = nullptr;
  Store_Selection_Handler* pages = nullptr;
};

}  // namespace rl::test
