// The small menu pieces: the carousel, the title by language, hold-to-scroll, the level
// marker, and button routines that outlive or wait out their moment.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "engine/core/world.h"
#include "menus/change_mission_sprites.h"
#include "menus/level_selection_ui.h"
#include "menus/main_menu_ui.h"
#include "menus/scroll_rect_script.h"
#include "menus/tittle_change_sprite.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/core/core_fixture.h"

namespace rl {
namespace {

namespace keys = pref_keys;
// Puts single menu components on bare objects, without the built menu scene, and steps the world
// frame by frame. Where a component reads its setup on waking, its object is kept inactive until
// the fields and prefs are in place; otherwise one frame is run to start it. Results are read from
// active flags, sprites, the scroll position and the level selected in Game_Controller.
constexpr double kFrame = 1.0 / 60;

class MenuPartsTest : public test::CoreTest {
 protected:
  MenuPartsTest() {}
  // The time scale is global and one test stops it, so it is restored here for whichever test runs
  // next.
  ~MenuPartsTest() override { Time::set_timeScale(1.0f); }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.05 s gives 3 frames and 0.1 s gives 6.
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) world.Frame(kFrame);
  }

  /// A carousel over `n` panels, started.
  change_Mission_Sprites* Carousel(int n) {
    auto* c = GameObject::Create("Carousel")->AddComponent<change_Mission_Sprites>();
    for (int i = 0; i < n; ++i) {
      GameObject* p = GameObject::Create("P" + std::to_string(i));
      // Every panel starts hidden, so whichever one shows later was shown by the carousel.
      p->SetActive(false);
      c->mission_Sprites.push_back(p);
    }
    // The carousel starts in this frame, after its list is filled, and shows the first panel.
    world.Frame(kFrame);
    return c;
  }
  static std::vector<bool> Shown(const change_Mission_Sprites* c) {
    std::vector<bool> out;
    for (const auto& p : c->mission_Sprites) out.push_back(p->activeSelf());
    return out;
  }
};

TEST_F(MenuPartsTest, CarouselWrapsBothWays) {
  change_Mission_Sprites* c = Carousel(3);
  EXPECT_EQ(Shown(c), (std::vector<bool>{true, false, false}));
  // Going back from index 0 wraps to the last panel, 2; the next press forward wraps to 0 again.
  c->Back_button();
  EXPECT_EQ(c->btn_index, 2);
  EXPECT_EQ(Shown(c), (std::vector<bool>{false, false, true}));
  c->Next_button();
  EXPECT_EQ(c->btn_index, 0);
  EXPECT_EQ(Shown(c), (std::vector<bool>{true, false, false}));
  c->Next_button();
  EXPECT_EQ(Shown(c), (std::vector<bool>{false, true, false}));
}

// With a single panel the one to hide and the one to show are the same object, so a wrong order of
// the two steps would leave the screen blank.
TEST_F(MenuPartsTest, CarouselWithOnePanelKeepsItShowing) {
  change_Mission_Sprites* c = Carousel(1);
  c->Next_button();
  EXPECT_EQ(Shown(c), std::vector<bool>{true});
  c->Back_button();
  EXPECT_EQ(Shown(c), std::vector<bool>{true});
  EXPECT_EQ(c->btn_index, 0);
}

TEST_F(MenuPartsTest, TitlePictureFollowsTheStoredLanguageExactly) {
  struct Case {
    const char* stored;
    int index;
  };
  // Unknown and differently cased names fall back to picture 0, the same one English uses.
  for (Case c : {Case{"", 0}, Case{"English", 0}, Case{"english", 0}, Case{"Klingon", 0},
                 Case{"Chinese", 1}, Case{"Dutch", 2}, Case{"Japanese", 3}, Case{"Portuguese", 4},
                 Case{"French", 5}, Case{"Arabic", 6}}) {
    Prefs::SetString(keys::kSetLanguage, c.stored);
    GameObject* go = GameObject::Create("Title");
    // Kept inactive so that the image and the sprite list are set before the component wakes. No
    // frame runs before the check, so the picture has to be chosen on activation.
    go->SetActive(false);
    auto* title = go->AddComponent<tittle_Change_Sprite>();
    title->Tittle_Image = go->AddComponent<ui::Image>();
    for (int i = 0; i < 7; ++i) title->tittle_Sprites.push_back("t" + std::to_string(i));
    go->SetActive(true);
    EXPECT_EQ(title->Tittle_Image->sprite, "t" + std::to_string(c.index)) << c.stored;
    GameObject::DestroyNow(go);
  }
}

TEST_F(MenuPartsTest, HeldArrowScrollsOneStepPerFrame) {
  GameObject* go = GameObject::Create("View");
  auto* view = go->AddComponent<ui::ScrollRect>();
  auto* arrows = go->AddComponent<ScrollRectScript>();
  view->set_horizontalNormalizedPosition(0.5f);
  world.Frame(kFrame);
  arrows->RightDown();
  for (int i = 0; i < 10; ++i) world.Frame(kFrame);
  // Ten frames at 0.005 each move the view from 0.5 to 0.55.
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.55f, 1e-4);
  arrows->RightUp();
  arrows->LeftDown();
  // Four steps back of 0.005 give 0.53. Scaling by frame time would have moved it three times as
  // far, to 0.49.
  for (int i = 0; i < 4; ++i) world.Frame(kFrame * 3);  // longer frames, the same steps
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.53f, 1e-4);
  arrows->LeftUp();
  world.Frame(kFrame);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.53f, 1e-4);
}

TEST_F(MenuPartsTest, LevelMarkerPastTheLastLevelMarksTheLast) {
  GameObject* go = GameObject::Create("Levels");
  // The level list and the stored count must be in place before the component wakes, so the object
  // is activated only after both are set.
  go->SetActive(false);
  auto* levels = go->AddComponent<Level_SelectionUI>();
  levels->ClickedSprite = "star";
  for (int i = 0; i < 3; ++i) {
    Levels_Meta m;
    m.ref_level = GameObject::Create("L" + std::to_string(i));
    m.ref_SelectedImg = GameObject::Create("M" + std::to_string(i));
    m.ref_SelectedImg->AddComponent<ui::Image>();
    m.ref_SelectedImg->SetActive(false);
    levels->ref_total_levels.push_back(m);
  }
  // Videos can open more levels than the mission has: the preselection stays on a real one.
  Prefs::SetInt(keys::MissionLevelsKey(1), 7);
  go->SetActive(true);
  world.Frame(kFrame);
  // Seven open levels are cut to the three that exist. selected_Level counts from 1, so level 3 is
  // entry 2 of the list.
  EXPECT_EQ(Game_Controller::Instance()->selected_Level, 3);
  EXPECT_TRUE(levels->ref_total_levels[2].ref_SelectedImg->activeSelf());
  levels->changeSprite(1);
  // Nine is past the three entries and ends on the last one, leaving the first unmarked.
  levels->changeSprite(9);
  EXPECT_FALSE(levels->ref_total_levels[0].ref_SelectedImg->activeSelf());
  EXPECT_TRUE(levels->ref_total_levels[2].ref_SelectedImg->activeSelf());
  EXPECT_EQ(levels->ref_total_levels[2].ref_SelectedImg->GetComponent<ui::Image>()->sprite, "star");
}

TEST_F(MenuPartsTest, LevelPressWaitsForGameTimeAndDiesWithItsScreen) {
  GameObject* go = GameObject::Create("Levels");
  auto* levels = go->AddComponent<Level_SelectionUI>();
  world.Frame(kFrame);
  Game_Controller* gc = Game_Controller::Instance();
  // Time stopped: the press waits.
  Time::set_timeScale(0.0f);
  levels->ButtonClicked(2);
  // Sixty frames run, but with the time scale at 0 none of them counts towards the wait.
  Seconds(1.0);
  EXPECT_EQ(gc->selected_Level, 1);
  Time::set_timeScale(1.0f);
  Seconds(0.05);
  EXPECT_EQ(gc->selected_Level, 1);  // both sides of the 0.1 s wait
  // Together with the 0.05 s before, 0.15 s of game time has passed, beyond the 0.1 s wait.
  Seconds(0.1);
  EXPECT_EQ(gc->selected_Level, 2);
  // A press whose screen goes away before its wait ends does nothing.
  levels->ButtonClicked(3);
  GameObject::Destroy(go);
  // Three times the wait, so a press that had survived its screen would have taken effect by now.
  Seconds(0.3);
  EXPECT_EQ(gc->selected_Level, 2);
  // The stored level is checked too, since the press that did go through writes the pref as well
  // as the controller.
  EXPECT_EQ(Prefs::GetInt(keys::kLevelSelected, 0), 2);
}

}  // namespace
}  // namespace rl
