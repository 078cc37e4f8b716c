// The screen switcher: one screen at a time, a history that holds each screen once, and the
// event hub that reaches it by number.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_controller.h"
#include "engine/core/world.h"
#include "flow/action_handler.h"
#include "menus/ui_screens.h"
#include "platform/prefs.h"
#include "tests/core/core_fixture.h"

namespace rl {
namespace {

/// Counts how often its screen was enabled.
class EnableCounter : public Component {
  RL_COMPONENT(EnableCounter)
 public:
  // Counts the first activation too, so tests compare against an earlier reading instead of a
  // fixed number.
  int enabled = 0;
  void OnEnable() override { ++enabled; }
  static void Describe(TypeBuilder<EnableCounter>&) {}
};
RL_REGISTER(EnableCounter);

class UIScreensTest : public test::CoreTest {
 protected:
  // The flag is static and outlives each test's world, so it is cleared on both sides of a test to
  // keep one test from changing the next.
  UIScreensTest() { ActionHandler::showBtn = false; }
  ~UIScreensTest() override { ActionHandler::showBtn = false; }

  void Build(bool showLevelScreen = false) {
    // Set before the switcher exists, because the switcher reads the flag and clears it while
    // starting.
    Game_Controller::Instance()->showLevelScreen = showLevelScreen;
    {
      World::Batch batch(world);
      GameObject::Create("ActionHandler")->AddComponent<ActionHandler>();
      screens_ = GameObject::Create("Screens")->AddComponent<UIScreens>();
      for (int i = 0; i < 4; ++i) {
        GameObject* s = GameObject::Create("Screen" + std::to_string(i));
        counters_.push_back(s->AddComponent<EnableCounter>());
        // Only screen 0 starts active, which matches the screen the switcher takes as its first.
        s->SetActive(i == 0);
        screens_->ref_screens.push_back(s);
      }
    }
    world.Frame(1.0 / 60);
  }
  // Returns the index of the active screen, or -1 when none is. With two active it fails the test
  // and returns the later one.
  int Showing() const {
    int shown = -1;
    for (size_t i = 0; i < screens_->ref_screens.size(); ++i)
      if (screens_->ref_screens[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two screens showing";
        shown = static_cast<int>(i);
      }
    return shown;
  }

  UIScreens* screens_ = nullptr;
  std::vector<EnableCounter*> counters_;
};

TEST_F(UIScreensTest, HistoryHoldsEachScreenOnceInTheOrderFirstLeft) {
  Build();
  EXPECT_EQ(Game_Controller::Instance()->ref_UIScreens.get(), screens_);
  // Leaving a screen records it: 0 to 2 gives {0}, 2 to 3 gives {0, 2}, and 3 to 2 gives {0, 2,
  // 3}. Screen 2 is then current while its earlier entry stays in the list.
  for (int n : {2, 3, 2}) ActionHandler::setUIScreen(n);
  EXPECT_EQ(Showing(), 2);
  EXPECT_EQ(screens_->screenList, (std::vector<int>{0, 2, 3}));
  // Back takes the last entry each time, so {0, 2, 3} leads to 3, then 2, then 0.
  for (int expected : {3, 2, 0}) {
    screens_->BackPressed();
    EXPECT_EQ(Showing(), expected);
    EXPECT_EQ(screens_->current_Screen, expected);
  }
  EXPECT_TRUE(screens_->screenList.empty());
  // An empty history keeps the current screen.
  screens_->BackPressed();
  EXPECT_EQ(Showing(), 0);
}

TEST_F(UIScreensTest, SameScreenAgainRunsItsSetUpAndLeavesTheHistory) {
  Build();
  screens_->setScreen(1);
  // Read after the first switch, so only the repeated request is measured.
  const int before = counters_[1]->enabled;
  screens_->setScreen(1);
  EXPECT_EQ(Showing(), 1);
  EXPECT_EQ(counters_[1]->enabled, before + 1);
  EXPECT_EQ(screens_->screenList, std::vector<int>{0});
}

TEST_F(UIScreensTest, BackEndsPrePlayMode) {
  Build();
  screens_->setScreen(2);
  ActionHandler::showBtn = true;
  // The history is {0, 2} with 3 showing, so one step back must both return to 2 and clear the
  // flag.
  ActionHandler::setUIScreen(3);
  screens_->BackPressed();
  EXPECT_FALSE(ActionHandler::showBtn);
  EXPECT_EQ(Showing(), 2);
}

TEST_F(UIScreensTest, OpeningAfterALevelShowsLevelSelectionOverTheMainMenu) {
  Build(/*showLevelScreen=*/true);
  EXPECT_EQ(Showing(), 2);
  // Screen 0 is put in the history although the player never left it, so that Back has the main
  // menu to go to.
  EXPECT_EQ(screens_->screenList, std::vector<int>{0});
  // The request is used up by one start, otherwise the next visit to the menu would open on level
  // selection again.
  EXPECT_FALSE(Game_Controller::Instance()->showLevelScreen);
  screens_->BackPressed();
  EXPECT_EQ(Showing(), 0);
  EXPECT_TRUE(screens_->screenList.empty());
}

TEST_F(UIScreensTest, ScreenNumberWithoutAScreenKeepsTheCurrentOne) {
  Build();
  screens_->setScreen(1);
  // With four screens, 9 lies past the end and -1 before the start. A refused number must not
  // record screen 1 as left either, so the history stays {0}.
  screens_->setScreen(9);
  screens_->setScreen(-1);
  EXPECT_EQ(Showing(), 1);
  EXPECT_EQ(screens_->current_Screen, 1);
  EXPECT_EQ(screens_->screenList, std::vector<int>{0});
}

TEST_F(UIScreensTest, DisabledSwitcherNoLongerHearsRequests) {
  Build();
  screens_->set_enabled(false);
  ActionHandler::setUIScreen(2);
  EXPECT_EQ(Showing(), 0);
  // No listener may remain on the static event, since it would otherwise outlast the switcher.
  EXPECT_EQ(ActionHandler::ref_UIScreens.count(), 0);
}

TEST(ActionHandlerTest, LaterHandlerRemovesItsOwnObject) {
  // This test has no fixture, so it supplies its own store and world. The store is declared first
  // and so outlives the world.
  auto store = OpenMemoryPrefStore();
  Prefs::SetStore(store.get());
  World world;
  world.MakeCurrent();
  auto* first = GameObject::Create("First")->AddComponent<ActionHandler>();
  GameObject::Create("Second")->AddComponent<ActionHandler>();
  world.Frame(1.0 / 60);
  EXPECT_EQ(ActionHandler::instance.get(), first);
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  // Raising events nobody listens to does nothing.
  ActionHandler::setUIScreen(3);
  ActionHandler::Update_UI();
  EventManager::UIStatus(1);
  // Prefs was given a bare pointer, so it is detached before the store is freed at the end of the
  // test.
  Prefs::SetStore(nullptr);
}

}  // namespace
}  // namespace rl
