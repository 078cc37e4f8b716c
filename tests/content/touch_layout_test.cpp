// The player's touch layout in the real level: with nothing stored the HUD stands exactly as
// built; a stored layout moves, sizes and fades the controls, and a finger finds a moved
// control at its new place and nothing at the old one; the left-handed layout puts the thumb
// controls on the other side; a layout saved or reset from the pause panel's options reaches
// the HUD at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/game_options.h"
#include "core/touch_layout.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/input_control.h"
#include "kit/kit_hooks.h"
#include "menus/options_screen.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/content/scene_fixture.h"

namespace rl {
namespace {

/// Where the HUD has always built its controls on a 1280 x 720 window.
struct Built {
  const char* path;
  Rect rect;
};
const Built kBuilt[] = {
    {"HUD/Fire", {1070, 510, 170, 170}},       {"HUD/Zoom", {954, 564, 96, 96}},
    {"HUD/Reload", {1124, 394, 96, 96}},       {"HUD/Jump", {850, 590, 90, 90}},
    {"HUD/Grenade", {979, 419, 86, 86}},       {"HUD/SwitchWeapon", {1134, 284, 86, 86}},
    {"HUD/SwitchCamera", {1024, 324, 76, 76}}, {"HUD/PickUp", {764, 404, 96, 96}},
    {"HUD/MovingPlayer", {60, 440, 230, 230}}, {"HUD/Medikit", {24, 64, 64, 64}},
    {"HUD/MedikitCount", {92, 80, 60, 32}},    {"HUD/AutoFire", {1106, 100, 150, 44}},
    {"HUD/Pause", {1192, 24, 64, 64}},         {"HUD/MovingPlayer/Knob", {125, 505, 100, 100}},
    {"HUD/Fire/Rim", {1070, 510, 170, 170}},
};

class TouchLayoutInLevel : public test::GameSceneTest {
 protected:
  TouchLayoutInLevel() : GameSceneTest(5) {
    options::Touch();
    ui::SetScreenSize(1280, 720);
    Camera::set_screenSize({1280, 720});
  }

  void Play() {
    Game_Controller* gc = Game_Controller::Instance();
    gc->selected_Mission = 1;
    gc->selected_Level = 1;
    world.LoadSceneNow(world.SceneIndex("GameePlay"));
    Frames(2);
    GameObject* skip = Find("HUD/Skip");
    ASSERT_NE(skip, nullptr);
    const glm::vec2 at = Centre("HUD/Skip");
    Down(at);
    Up(at);
    Frames(120);
    input_ = Game_Controls::Instance()->ref_input_Controller.get();
    ASSERT_NE(input_, nullptr);
  }

  Rect RectOf(const std::string& path) const { return ui::ComputeScreenRect(Find(path)); }
  glm::vec2 Centre(const std::string& path) const { return ui::RectCenter(RectOf(path)); }

  void Down(glm::vec2 at) {
    ui_->input().InjectTouch(3, TouchAction::Down, at);
    Frames(1);
  }
  void MoveTo(glm::vec2 at) {
    ui_->input().InjectTouch(3, TouchAction::Move, at);
    Frames(1);
  }
  void Up(glm::vec2 at) {
    ui_->input().InjectTouch(3, TouchAction::Up, at);
    Frames(1);
  }
  void ExpectBuilt() const {
    for (const Built& b : kBuilt) {
      const Rect r = RectOf(b.path);
      EXPECT_NEAR(r.x, b.rect.x, 1e-3f) << b.path;
      EXPECT_NEAR(r.y, b.rect.y, 1e-3f) << b.path;
      EXPECT_NEAR(r.w, b.rect.w, 1e-3f) << b.path;
      EXPECT_NEAR(r.h, b.rect.h, 1e-3f) << b.path;
    }
  }

  std::unique_ptr<ui::UiSystem> ui_ = ui::InstallUi(world);
  InputControl* input_ = nullptr;
};

TEST_F(TouchLayoutInLevel, NothingStoredLeavesEveryControlWhereItWasBuilt) {
  Play();
  ExpectBuilt();
  EXPECT_FLOAT_EQ(Find("HUD/Fire")->GetComponent<ui::Image>()->color.a, 0.7f);
}

TEST_F(TouchLayoutInLevel, AMovedControlIsHitAtItsNewPlaceAndNotAtItsOld) {
  Prefs::SetFloat("rl.touch.fire.x", -0.5f);
  Prefs::SetFloat("rl.touch.fire.y", -0.3f);
  Prefs::SetFloat("rl.touch.fire.scale", 0.8f);
  Prefs::SetFloat("rl.touch.fire.opacity", 0.5f);
  Prefs::SetFloat("rl.touch.medikit.x", 0.2f);
  Prefs::SetFloat("rl.touch.medikit.scale", 2.0f);
  Play();
  // The medikit's count goes with it, at twice the distance and twice the size.
  EXPECT_NEAR(RectOf("HUD/Medikit").x, 24 + 256 - 32, 1e-3f);
  EXPECT_NEAR(RectOf("HUD/MedikitCount").x, 24 + 256 - 32 + 2 * (92 - 24), 1e-3f);
  EXPECT_EQ(Find("HUD/MedikitCount")->GetComponent<ui::Text>()->fontSize, 48);
  const glm::vec2 old{1155, 595};
  const touch::Box want =
      touch::Placed(*touch::FindControl("Fire"), touch::Load().places[0], false, {1280, 720});
  EXPECT_NEAR(Centre("HUD/Fire").x, want.centre.x, 1e-3f);
  EXPECT_NEAR(Centre("HUD/Fire").x, 1155 - 640, 1e-3f);
  EXPECT_NEAR(Centre("HUD/Fire").y, 595 - 216, 1e-3f);
  EXPECT_NEAR(RectOf("HUD/Fire").w, 136, 1e-3f);
  EXPECT_NEAR(RectOf("HUD/Fire/Rim").w, 136, 1e-3f);  // what is inside sizes with it
  EXPECT_FLOAT_EQ(Find("HUD/Fire")->GetComponent<ui::Image>()->color.a, 0.35f);

  Down(old);
  EXPECT_FALSE(input_->fireHold) << "the old place still fires";
  Up(old);
  Down(Centre("HUD/Fire"));
  EXPECT_TRUE(input_->fireHold);
  Up(Centre("HUD/Fire"));
  EXPECT_FALSE(input_->fireHold);
  // The others stay where they were.
  EXPECT_NEAR(RectOf("HUD/Jump").x, 850, 1e-3f);
}

TEST_F(TouchLayoutInLevel, TheLeftHandedLayoutMovesTheThumbControlsToTheOtherSide) {
  Prefs::SetInt(options::kTouchMirror, 1);
  Play();
  EXPECT_NEAR(RectOf("HUD/Fire").x, 40, 1e-3f);
  EXPECT_NEAR(RectOf("HUD/MovingPlayer").x, 1280 - 60 - 230, 1e-3f);
  EXPECT_NEAR(RectOf("HUD/Medikit").x, 24, 1e-3f);  // the top row stays
  EXPECT_NEAR(RectOf("HUD/Pause").x, 1192, 1e-3f);
  // The stick works where it now stands: pushed up, the player walks forwards.
  const glm::vec2 stick = Centre("HUD/MovingPlayer");
  Down(stick);
  MoveTo(stick + glm::vec2(0, -80));
  EXPECT_TRUE(input_->forwardHold);
  Up(stick + glm::vec2(0, -80));
  EXPECT_FALSE(input_->forwardHold);
  Down(Centre("HUD/Fire"));
  EXPECT_TRUE(input_->fireHold);
  Up(Centre("HUD/Fire"));
}

TEST_F(TouchLayoutInLevel, ALayoutSavedOrResetFromThePausePanelReachesTheHudAtOnce) {
  Play();
  Down(Centre("HUD/Pause"));
  Up(Centre("HUD/Pause"));
  Frames(10);
  ASSERT_EQ(Time::timeScale(), 0.0f);
  touch::Layout l = touch::Load();
  l.places[3] = {{-0.2f, -0.1f}, 1.5f, 0.5f};  // jump
  touch::Save(l);
  Frames(1);
  EXPECT_NEAR(RectOf("HUD/Jump").w, 135, 1e-3f);
  EXPECT_NEAR(Centre("HUD/Jump").x, 895 - 256, 1e-3f);
  auto* options = Find("Panels/PausePanel/Options_Screen")->GetComponent<Options_Screen>();
  ASSERT_NE(options, nullptr);
  options->ResetTouchLayout();
  Frames(1);
  ExpectBuilt();
}

}  // namespace
}  // namespace rl
