// The options as the level takes them: stored bindings, inverted look, field of view, and the
// bindings' conflict rule.
#include "controls/options_applier.h"

#include "../kit/kit_fixture.h"
#include "controls/kit_bridge.h"
#include "controls/look.h"
#include "core/control_bindings.h"
#include "core/game_options.h"
#include "engine/ui/ui_system.h"
#include "kit/desktop/desktop_controls.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "platform/rendering.h"

namespace rl::test {
namespace {

class OptionsApplierTest : public KitTest {
 protected:
  OptionsApplierTest() {
    options::Touch();
    KitHooks::Get().weaponOwned.Bind([](int) { return true; });
    Ground();
    rig = BuildPlayerRig({0, 0, 0});
    desk = rig.root->AddComponent<DesktopControls>();
    applier = rig.root->AddComponent<OptionsApplier>();
    Frames(1);
  }
  InputState& In() { return ui->input(); }
  std::unique_ptr<ui::UiSystem> ui = ui::InstallUi(world);
  PlayerRig rig;
  DesktopControls* desk = nullptr;
  OptionsApplier* applier = nullptr;
};

TEST_F(OptionsApplierTest, AStoredBindingDrivesTheActionInTheLevel) {
  bindings::Bind(DesktopAction::Jump, bindings::Device::Keyboard, static_cast<int>(KeyCode::J));
  Frames(1);
  In().InjectKey(KeyCode::J, true);
  Frames(1);
  EXPECT_TRUE(rig.input->jumpPress);
  In().InjectKey(KeyCode::J, false);
  Frames(2);
  In().InjectKey(KeyCode::Space, true);
  Frames(1);
  EXPECT_FALSE(rig.input->jumpPress);
}

TEST_F(OptionsApplierTest, ABindingTakenFromAnotherActionSwapsAndResetPutsAllBack) {
  using bindings::Device;
  const int space = static_cast<int>(KeyCode::Space), r = static_cast<int>(KeyCode::R);
  EXPECT_EQ(bindings::Conflict(DesktopAction::Reload, Device::Keyboard, space),
            DesktopAction::Jump);
  EXPECT_EQ(bindings::Bind(DesktopAction::Reload, Device::Keyboard, space), DesktopAction::Jump);
  EXPECT_EQ(bindings::Get(DesktopAction::Reload, Device::Keyboard), space);
  EXPECT_EQ(bindings::Get(DesktopAction::Jump, Device::Keyboard), r);
  // A code that is no key, and one of the other device, are refused and change nothing.
  EXPECT_EQ(bindings::Bind(DesktopAction::Jump, Device::Keyboard, 5000), std::nullopt);
  EXPECT_EQ(bindings::Bind(DesktopAction::Jump, Device::Gamepad, kMouseBind), std::nullopt);
  EXPECT_EQ(bindings::Get(DesktopAction::Jump, Device::Keyboard), r);
  PlayerPrefs::SetInt(bindings::Key(DesktopAction::Use, Device::Gamepad), 77);  // damaged
  EXPECT_EQ(bindings::Load(), [] {
    DesktopBindings b = DefaultDesktopBindings();
    b[static_cast<int>(DesktopAction::Reload)].key = static_cast<int>(KeyCode::Space);
    b[static_cast<int>(DesktopAction::Jump)].key = static_cast<int>(KeyCode::R);
    return b;
  }());
  bindings::ResetAll();
  EXPECT_EQ(bindings::Load(), DefaultDesktopBindings());
}

TEST_F(OptionsApplierTest, InvertYAndThePadSettingsReachTheDesktopControls) {
  options::Set(options::kInvertMouseY, 1);
  options::Set(options::kPadDeadZone, 20);
  options::Set(options::kZoomMode, 1);
  options::Set(options::kSprintMode, 1);
  Frames(1);
  EXPECT_TRUE(desk->invertMouseY);
  EXPECT_FALSE(desk->invertPadY);
  EXPECT_FLOAT_EQ(desk->padDeadZone, 0.2f);
  EXPECT_FALSE(desk->zoomToggle);
  EXPECT_TRUE(desk->sprintToggle);
  // And the look follows: moving the mouse up now turns the view down.
  In().InjectMouseMove({100, 100});
  Frames(1);
  const float pitch = rig.player->pitch();
  In().InjectMouseMove({100, 80});
  Frames(1);
  EXPECT_LT(rig.player->pitch(), pitch);
}

TEST_F(OptionsApplierTest, TheFieldOfViewChangesTheCameraAndTheScopeStillNarrowsIt) {
  Camera* cam = rig.player->camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  for (const int fov : {90, 100, 75}) {
    options::Set(options::kFieldOfView, fov);
    Frames(1);
    EXPECT_FLOAT_EQ(rig.player->normalFov, static_cast<float>(fov));
    EXPECT_FLOAT_EQ(cam->fieldOfView, static_cast<float>(fov));
  }
  In().InjectMouseButton(1, true);  // the scope
  Seconds(1.0);
  EXPECT_LT(cam->fieldOfView, 75.0f);
}

TEST_F(OptionsApplierTest, ReducedShakeStillsTheWalkingBobAndTurningItOffBringsItBack) {
  const float bob = rig.player->bobAmount;
  ASSERT_GT(bob, 0.0f);
  for (const int reduced : {1, 0}) {
    options::Set(options::kReducedShake, reduced);
    Frames(1);
    EXPECT_FLOAT_EQ(rig.player->bobAmount, reduced ? 0.0f : bob);
  }
}

TEST_F(OptionsApplierTest, InvertTouchYFlipsTheDragLook) {
  auto* bridge = GameObject::Create("Bridge")->AddComponent<KitBridge>();
  auto* area = bridge->gameObject()->AddComponent<TouchScreenVal>();
  area->AreaTouch = {0, 0, 1280, 720};
  bridge->lookArea = area;
  Frames(1);  // the kit asks for the drag, and the area starts tracking
  int finger = 1;
  for (const int invert : {0, 1}) {
    options::Set(options::kInvertTouchY, invert);
    In().InjectTouch(finger, TouchAction::Down, {900, 400});
    Frames(2);
    const float pitch = rig.player->pitch();
    In().InjectTouch(finger, TouchAction::Move, {900, 340});  // up the screen
    Frames(2);
    In().InjectTouch(finger, TouchAction::Up, {900, 340});
    Frames(2);
    EXPECT_EQ(rig.player->pitch() > pitch, invert == 0) << "inverted: " << invert;
    ++finger;
  }
}

}  // namespace
}  // namespace rl::test
