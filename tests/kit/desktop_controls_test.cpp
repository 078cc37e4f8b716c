/*
 * Feeds injected keyboard, mouse and gamepad input to a DesktopControls component on a full player
 * rig and reads the outcome back from the rig's input flags, the view angles, the weapons or the
 * bound hooks. The fixture builds the rig and runs one frame, so a test starts with the mouse
 * capture already requested. From there the pattern is to inject input, run one or more frames,
 * then check. Injected keys, buttons and axes keep their state until the test changes them, so
 * tests with several cases put them back before the next one.
 */
#include "kit/desktop/desktop_controls.h"

#include <functional>

#include "engine/ui/ui_system.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit_fixture.h"

namespace rl::test {
namespace {

// The UI system is a default member initialiser, so it exists before the constructor body runs the
// first frame, and it is destroyed before the world held by the base fixture.
class DesktopTest : public KitTest {
 protected:
  DesktopTest() {
    // Ownership is answered before the rig is built. The weapon switching test relies on this, as
    // it never calls ApplyAvailability itself.
    KitHooks::Get().weaponOwned.Bind([](int) { return true; });
    // Records each capture request in order, so back() is the latest state asked for. It has to be
    // bound before the first frame, where the initial capture happens.
    KitHooks::Get().mouseCapture.Bind([this](bool on) { captures.push_back(on); });
    Ground();
    rig = BuildPlayerRig({0, 0, 0});
    desk = rig.root->AddComponent<DesktopControls>();
    Frames(1);
  }
  InputState& In() { return ui->input(); }
  // Press and release arrive with no frame between them. A tap must therefore still be noticed by
  // the next frame although the key is already up by then.
  void Tap(KeyCode k) {
    In().InjectKey(k, true);
    In().InjectKey(k, false);
  }
  std::unique_ptr<ui::UiSystem> ui = ui::InstallUi(world);
  PlayerRig rig;
  DesktopControls* desk = nullptr;
  std::vector<bool> captures;
};

TEST_F(DesktopTest, KeysHoldTheMovementFlagsAndLetGoOfThemOnRelease) {
  In().InjectKey(KeyCode::W, true);
  In().InjectKey(KeyCode::LeftShift, true);
  In().InjectKey(KeyCode::A, true);
  Frames(1);
  EXPECT_TRUE(rig.input->forwardHold);
  EXPECT_TRUE(rig.input->sprintHold);
  EXPECT_TRUE(rig.input->leftHold);
  EXPECT_FALSE(rig.input->rightHold);
  In().InjectKey(KeyCode::W, false);
  In().InjectKey(KeyCode::LeftShift, false);
  In().InjectKey(KeyCode::A, false);
  Frames(1);
  EXPECT_FALSE(rig.input->forwardHold);
  EXPECT_FALSE(rig.input->sprintHold);
  EXPECT_FALSE(rig.input->leftHold);
}

// Only W is pressed and released here, so clearing flags on release must be limited to the flags
// the keys themselves raised. Writing every movement flag each frame would wipe the stick's
// backHold.
TEST_F(DesktopTest, AHoldTheKeysNeverSetIsLeftToTheStick) {
  rig.input->backHold = true;  // the movement stick
  In().InjectKey(KeyCode::W, true);
  Frames(1);
  In().InjectKey(KeyCode::W, false);
  Frames(2);
  EXPECT_TRUE(rig.input->backHold);
}

TEST_F(DesktopTest, WithoutAPanelButtonsPulseTheKitsOwnFlagsForOneFrame) {
  std::vector<bool> seen;
  // Space stays down through both frames. The second reading being false shows that the flag
  // follows the moment of pressing, not the held state.
  In().InjectKey(KeyCode::Space, true);  // held down
  Frames(1);
  seen.push_back(rig.input->jumpPress);
  Frames(1);
  seen.push_back(rig.input->jumpPress);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // The tap is over before the frame starts, yet grenadeHold must be up for that whole frame and
  // drop in the next one.
  Tap(KeyCode::G);
  Frames(1);
  EXPECT_TRUE(rig.input->grenadeHold);
  Frames(1);
  EXPECT_FALSE(rig.input->grenadeHold);
}

TEST_F(DesktopTest, ButtonsGoToThePanelsHandlersWhenTheGameTakesThem) {
  std::vector<std::pair<ControlButton, bool>> handled;
  // Returning true tells the controls that the game has taken the button. That is why reloadPress
  // has to stay false at the end.
  KitHooks::Get().controlButton.Bind([&handled](ControlButton b, bool down) {
    handled.push_back({b, down});
    return true;
  });
  In().InjectKey(KeyCode::R, true);
  Frames(1);
  In().InjectKey(KeyCode::R, false);
  Frames(1);
  Tap(KeyCode::H);
  Frames(2);
  Tap(KeyCode::Escape);
  Frames(2);
  // R is held across a frame while H and Escape are tapped within one, yet each gives exactly one
  // down followed by one up. The two frames after a tap leave room for the up to follow the down.
  EXPECT_EQ(handled, (std::vector<std::pair<ControlButton, bool>>{{ControlButton::Reload, true},
                                                                  {ControlButton::Reload, false},
                                                                  {ControlButton::Medikit, true},
                                                                  {ControlButton::Medikit, false},
                                                                  {ControlButton::Pause, true},
                                                                  {ControlButton::Pause, false}}));
  EXPECT_FALSE(rig.input->reloadPress);  // the kit wrote nothing of its own
}

TEST_F(DesktopTest, MouseMotionRightAfterTheCaptureIsNotALook) {
  // The jump of the pointer when play takes the mouse (and its way to the start button).
  In().InjectMouseMove({640, 700});
  // The constructor's frame took the capture, so this motion falls into the settling frames and is
  // dropped. The angles are compared exactly because not even a small turn may get through.
  Frames(1);
  EXPECT_EQ(rig.player->pitch(), 0.0f);
  EXPECT_EQ(rig.player->yaw(), 0.0f);
}

TEST_F(DesktopTest, MouseLooksOnlyWhileCapturedAndThePauseReleasesIt) {
  ASSERT_FALSE(captures.empty());
  EXPECT_TRUE(captures.back());
  Frames(3);  // the capture settles
  // Sets a known pointer position first. Looking works on the difference between positions, so the
  // next move counts as 20 to the right and 10 up.
  In().InjectMouseMove({100, 100});
  Frames(1);
  const float yaw0 = rig.player->yaw(), pitch0 = rig.player->pitch();
  In().InjectMouseMove({120, 90});  // right and up
  Frames(1);
  // 20 pixels at 0.15 give a yaw of 3. The pointer's y went from 100 to 90, and since screen y
  // grows downwards this raises the pitch by 1.5.
  EXPECT_NEAR(rig.player->yaw() - yaw0, 20.0f * 0.15f, 1e-3f);
  EXPECT_NEAR(rig.player->pitch() - pitch0, 10.0f * 0.15f, 1e-3f);

  // The zero time scale is the only sign of a pause the test gives. The controls must notice it by
  // themselves, release the mouse, and take it again once time runs.
  Time::set_timeScale(0.0f);  // paused
  Frames(1);
  EXPECT_FALSE(captures.back());
  EXPECT_FALSE(desk->mouseCaptured());
  Time::set_timeScale(1.0f);
  Frames(1);
  EXPECT_TRUE(captures.back());
}

TEST_F(DesktopTest, LeftButtonFiresWhileHeld) {
  In().InjectMouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(rig.input->fireHold);
  // The count is exactly one after one frame: the press must reach the weapon within the same
  // frame, without firing twice.
  EXPECT_EQ(rig.weapons->CurrentWeapon()->shotsFired(), 1);
  In().InjectMouseButton(0, false);
  Frames(1);
  EXPECT_FALSE(rig.input->fireHold);
}

// Traces the slot through 1, 2, 1, 2 and 5: wheel up and E step forward, Q steps back, and a digit
// goes straight to its slot. The neighbouring slots can be reached because the fixture reports
// every weapon as owned.
TEST_F(DesktopTest, WheelAndQEAndDigitsSwitchWeapons) {
  ASSERT_EQ(rig.weapons->currentWeapon, 1);
  In().InjectMouseWheel({0, 1});
  Frames(2);
  EXPECT_EQ(rig.weapons->currentWeapon, 2);
  Tap(KeyCode::Q);
  Frames(2);
  EXPECT_EQ(rig.weapons->currentWeapon, 1);
  Tap(KeyCode::E);
  Frames(2);
  EXPECT_EQ(rig.weapons->currentWeapon, 2);
  Tap(KeyCode::Alpha5);
  Frames(2);
  EXPECT_EQ(rig.weapons->currentWeapon, 5);
}

TEST_F(DesktopTest, GamepadSticksMoveAndLook) {
  In().SetGamepadConnected(true);
  // Both sticks stay deflected for the whole half second. The limits below are deliberately loose,
  // since they check direction and a clear effect rather than an exact speed.
  In().InjectGamepadAxis(GamepadAxis::LeftY, 1.0f);
  In().InjectGamepadAxis(GamepadAxis::RightX, 1.0f);
  const float z0 = rig.root->transform()->position().z;
  Seconds(0.5);
  EXPECT_GT(rig.root->transform()->position().z, z0 + 1.0f);
  EXPECT_GT(rig.player->yaw(), 10.0f);
}

TEST_F(DesktopTest, AReboundKeyDrivesItsActionAndTheOldKeyNoLonger) {
  // Bindings are indexed by the action's number and hold key and pad codes as plain integers,
  // hence the casts on both sides.
  desk->bindings[static_cast<int>(DesktopAction::Jump)].key = static_cast<int>(KeyCode::K);
  desk->bindings[static_cast<int>(DesktopAction::Forward)].key = static_cast<int>(KeyCode::I);
  desk->bindings[static_cast<int>(DesktopAction::Fire)].pad =
      static_cast<int>(GamepadButton::South);
  In().SetGamepadConnected(true);
  // Press and reading are stored as functions so that one loop can handle keys and pad buttons
  // alike.
  struct Case {
    const char* what;
    std::function<void(bool)> press;
    std::function<bool()> seen;
    bool expected;
  };
  // Captures k by value, because the returned lambda runs in the loop below, long after this
  // call's parameter is gone.
  auto key = [this](KeyCode k) { return [this, k](bool down) { In().InjectKey(k, down); }; };
  const Case cases[] = {
      {"K jumps", key(KeyCode::K), [this] { return rig.input->jumpPress; }, true},
      {"Space no longer jumps", key(KeyCode::Space), [this] { return rig.input->jumpPress; },
       false},
      {"I walks", key(KeyCode::I), [this] { return rig.input->forwardHold; }, true},
      {"W no longer walks", key(KeyCode::W), [this] { return rig.input->forwardHold; }, false},
      {"A (south) fires",
       [this](bool down) { In().InjectGamepadButton(GamepadButton::South, down); },
       [this] { return rig.input->fireHold; }, true},
  };
  for (const Case& c : cases) {
    c.press(true);
    // Exactly one frame, because jumpPress is a pulse and would be down again after a second.
    Frames(1);
    EXPECT_EQ(c.seen(), c.expected) << c.what;
    c.press(false);
    // Lets the pulse and the hold flags fall, so that a case expecting false cannot see what the
    // case before it left up.
    Frames(2);
  }
}

TEST_F(DesktopTest, InvertYFlipsTheMouseAndTheGamepadLookSeparately) {
  In().SetGamepadConnected(true);
  In().InjectMouseMove({100, 100});
  Frames(DesktopControls::kCaptureSettleFrames + 1);  // past the capture's own pointer jump
  struct Case {
    bool invertMouse, invertPad;
    // +1 means the pitch rises for an upward movement, -1 that it falls. The four cases cover each
    // combination, so a flag that also affected the other device would show.
    float mouseSign, padSign;  // of the pitch change for an upward movement
  };
  for (const Case c : {Case{false, false, 1, 1}, Case{true, false, -1, 1}, Case{false, true, 1, -1},
                       Case{true, true, -1, -1}}) {
    desk->invertMouseY = c.invertMouse;
    desk->invertPadY = c.invertPad;
    float pitch = rig.player->pitch();
    In().InjectMouseMove({100, 90});  // up
    Frames(1);
    EXPECT_EQ(rig.player->pitch() > pitch ? 1.0f : -1.0f, c.mouseSign) << c.invertMouse;
    // Returns the pointer to its starting place, so every case makes the same move of 10 upwards.
    In().InjectMouseMove({100, 100});
    Frames(1);
    // Read again after the pointer has moved back, so the mouse's share does not count towards the
    // gamepad's change.
    pitch = rig.player->pitch();
    In().InjectGamepadAxis(GamepadAxis::RightY, 0.5f);  // up
    Frames(3);
    // An axis keeps its injected value. Left at 0.5 it would go on turning the view during the
    // next case's mouse measurement.
    In().InjectGamepadAxis(GamepadAxis::RightY, 0.0f);
    Frames(1);
    EXPECT_EQ(rig.player->pitch() > pitch ? 1.0f : -1.0f, c.padSign) << c.invertPad;
  }
}

TEST_F(DesktopTest, TheDeadZoneKeepsASmallDeflectionFromTurning) {
  In().SetGamepadConnected(true);
  desk->padDeadZone = 0.3f;
  // 0.25 lies below the dead zone of 0.3, so five frames must leave the yaw exactly unchanged; 0.6
  // lies beyond it and turns the view.
  In().InjectGamepadAxis(GamepadAxis::RightX, 0.25f);
  const float yaw = rig.player->yaw();
  Frames(5);
  EXPECT_EQ(rig.player->yaw(), yaw);
  In().InjectGamepadAxis(GamepadAxis::RightX, 0.6f);
  Frames(5);
  EXPECT_GT(rig.player->yaw(), yaw);
}

TEST_F(DesktopTest, AHeldScopeGoesDownWithTheButtonAToggledOneStaysUp) {
  WeaponBehavior* gun = rig.weapons->CurrentWeapon();
  ASSERT_NE(gun, nullptr);
  // With the toggle on, one press and release leaves the scope up; with it off, the release lowers
  // it. So the expected state after the release equals the toggle value itself.
  for (const bool toggle : {true, false}) {
    desk->zoomToggle = toggle;
    In().InjectMouseButton(1, true);
    Frames(2);
    EXPECT_TRUE(gun->zoomed()) << toggle;
    In().InjectMouseButton(1, false);
    Frames(4);
    EXPECT_EQ(gun->zoomed(), toggle) << toggle;
    if (gun->zoomed()) {  // put the scope down again for the next case
      In().InjectMouseButton(1, true);
      Frames(1);
      In().InjectMouseButton(1, false);
      Frames(2);
    }
    // The next case needs the scope down, otherwise its first press could lower it instead of
    // raising it.
    ASSERT_FALSE(gun->zoomed());
  }
}

TEST_F(DesktopTest, ToggledSprintRunsAfterTheKeyIsLetGoUntilThePlayerStopsWalking) {
  desk->sprintToggle = true;
  In().InjectKey(KeyCode::W, true);
  Tap(KeyCode::LeftShift);
  Frames(3);
  EXPECT_TRUE(rig.input->sprintHold);
  In().InjectKey(KeyCode::W, false);
  Frames(1);
  EXPECT_FALSE(rig.input->sprintHold);
  // Walking again without touching Shift shows that the toggle itself was cleared when the player
  // stopped, not merely suppressed while standing.
  In().InjectKey(KeyCode::W, true);
  Frames(1);
  EXPECT_FALSE(rig.input->sprintHold);
}

}  // namespace
}  // namespace rl::test
