// The options as the level takes them: stored bindings, inverted look, field of view, the
// bindings' conflict rule, and the comfort options (reduced camera shake and flashes).
#include "controls/options_applier.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "../kit/kit_fixture.h"
#include "controls/auto_hide.h"
#include "controls/kit_bridge.h"
#include "controls/look.h"
#include "core/control_bindings.h"
#include "core/game_options.h"
#include "engine/ui/ui_system.h"
#include "kit/desktop/desktop_controls.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/kit_effects.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_view_model.h"
#include "platform/effects.h"
#include "platform/rendering.h"
#include "platform/ui.h"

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
  Prefs::SetInt(bindings::Key(DesktopAction::Use, Device::Gamepad), 77);  // damaged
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

/// Degrees the camera looks above the player's own pitch.
float CameraPitch(const PlayerRig& rig) {
  const glm::vec3 ahead = rig.camera->transform()->forward();
  return glm::degrees(std::asin(std::clamp(ahead.y, -1.0f, 1.0f)));
}

/// Where the newest bullet hole sits (a shot's end), or nothing.
std::optional<glm::vec3> NewestHole() {
  std::vector<Particle> frame;
  glm::vec3 ambient(0.0f);
  effects::AppendFrame(frame, ambient, glm::vec3(0.0f));
  std::optional<glm::vec3> at;
  for (const Particle& p : frame)
    if (p.shape == ParticleShape::Hole && (!at || p.position.y > at->y)) at = p.position;
  return at;
}

// Reduced shake shows a quarter of the kick: the camera and the weapon in view climb less, the
// spread cone is the weapon's own and the next shot lands exactly where it lands without it.
TEST_F(OptionsApplierTest, ReducedShakeDampsTheViewsKickButNotWhereTheShotsGo) {
  Box("Wall", {0, 1.6f, 15}, {40, 40, 1});
  for (const auto& slot : rig.weapons->weaponOrder)
    slot->GetComponent<WeaponBehavior>()->haveWeapon = true;
  rig.weapons->SelectWeapon(StoreWeaponSlot(1));  // the assault rifle
  Seconds(rig.weapons->switchTime + 0.1);
  WeaponBehavior* w = rig.weapons->CurrentWeapon();
  auto* view = rig.weapons->gameObject()->GetComponent<WeaponViewModel>();
  ASSERT_TRUE(w && view);
  w->effects = true;
  struct Result {
    float cameraKick, modelKick, spread, shake;
    glm::vec3 secondShot;
  };
  auto play = [&](int reduced) {
    options::Set(options::kReducedShake, reduced);
    Seconds(1.0);  // the last run's kick settles
    Result r{};
    r.spread = w->CurrentSpread(rig.player);
    const float spread = w->spread, moving = w->moveSpread;
    w->spread = w->moveSpread = 0.0f;  // every shot straight along the aim
    const float rest = CameraPitch(rig);
    const float restZ = PlayerViewModel::Get().layer.instances.front().world[3].z;
    effects::Clear();
    w->bulletsLeft = w->bulletsPerClip;
    EXPECT_TRUE(w->FireOneShot());
    Frames(1);
    r.cameraKick = CameraPitch(rig) - rest;
    r.modelKick = restZ - PlayerViewModel::Get().layer.instances.front().world[3].z;
    EXPECT_TRUE(w->FireOneShot());
    r.secondShot = NewestHole().value_or(glm::vec3(-999.0f));
    w->spread = spread, w->moveSpread = moving;
    // A blast at the player's feet: the largest turn the shake gives the view.
    Seconds(1.0);
    const glm::quat still = rig.camera->transform()->rotation();
    rig.player->AddShake(1.0f);
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      const glm::quat now = rig.camera->transform()->rotation();
      r.shake = std::max(r.shake, glm::degrees(glm::angle(glm::inverse(still) * now)));
    }
    return r;
  };
  const Result full = play(0), reduced = play(1);
  EXPECT_FLOAT_EQ(rig.player->viewKick, 0.25f);
  ASSERT_GT(full.cameraKick, 0.1f);
  EXPECT_NEAR(reduced.cameraKick, 0.25f * full.cameraKick, 0.02f * full.cameraKick);
  ASSERT_GT(full.modelKick, 0.005f);
  EXPECT_NEAR(reduced.modelKick, 0.25f * full.modelKick, 0.05f * full.modelKick);
  EXPECT_FLOAT_EQ(reduced.spread, full.spread);
  ASSERT_GT(full.secondShot.y, 0.0f) << "the second shot struck the wall";
  EXPECT_NEAR(reduced.secondShot.y, full.secondShot.y, 2e-3f);
  EXPECT_NEAR(reduced.secondShot.x, full.secondShot.x, 2e-3f);
  ASSERT_GT(full.shake, 0.5f);
  EXPECT_LT(reduced.shake, 0.4f * full.shake);
  EXPECT_GT(reduced.shake, 0.1f * full.shake);
  // Off again: the whole kick is back.
  options::Set(options::kReducedShake, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(rig.player->viewKick, 1.0f);
  EXPECT_FLOAT_EQ(view->kickScale, 1.0f);
}

// Reduced flashes: the weapon's flash in view smaller and fainter, the muzzle light dimmer, the
// pain overlay fainter and up for longer; off, everything as designed.
TEST_F(OptionsApplierTest, ReducedFlashesShrinkAndDimTheFlashesAndSoftenThePain) {
  auto* view = rig.weapons->gameObject()->GetComponent<WeaponViewModel>();
  ASSERT_NE(view, nullptr);
  GameObject* pain = GameObject::Create("Pain");
  auto* image = pain->AddComponent<ui::Image>();
  image->color = {0.8f, 0, 0, 0.18f};
  pain->AddComponent<AutoHide>()->flash = true;
  pain->SetActive(false);
  struct Case {
    int reduced;
    float strength, alpha;
    double upFor;
  } cases[] = {{0, 1.0f, 0.18f, 0.35}, {1, 0.5f, 0.18f * 0.35f, 1.0}, {0, 1.0f, 0.18f, 0.35}};
  for (const Case& c : cases) {
    options::Set(options::kReducedFlashes, c.reduced);
    Frames(1);
    EXPECT_FLOAT_EQ(view->flashSize, c.strength);
    EXPECT_FLOAT_EQ(view->flashBrightness, c.strength);
    EXPECT_FLOAT_EQ(kit::FlashStrength(), c.strength);
    // The muzzle's light on the surroundings, as the renderer adds it up.
    effects::Clear();
    kit::SpawnMuzzleGlow({0, 1, 0}, {0, 0, 1});
    std::vector<Particle> frame;
    glm::vec3 light(0.0f);
    effects::AppendFrame(frame, light, {0, 1, 0});
    EXPECT_NEAR(light.r, 0.22f * c.strength, 1e-4f) << "reduced " << c.reduced;
    // A blast: its light on the scene, and the red flash of the screen's edges on a blow.
    effects::Clear();
    kit::SpawnBlast({0, 0, 0}, 3.0f);
    light = glm::vec3(0.0f);
    frame.clear();
    effects::AppendFrame(frame, light, {0, 1, 0});
    EXPECT_GT(light.r, 0.0f);
    EXPECT_EQ(light.r < 0.5f, c.reduced == 1) << "blast light " << light.r;
    EXPECT_FLOAT_EQ(FightFeedback::Get().blowFlash, c.reduced ? 0.35f : 1.0f);
    pain->SetActive(true);
    EXPECT_FLOAT_EQ(image->color.a, c.alpha);
    Seconds(c.upFor - 0.1);
    EXPECT_TRUE(pain->activeSelf()) << "reduced " << c.reduced;
    Seconds(0.2);
    EXPECT_FALSE(pain->activeSelf()) << "reduced " << c.reduced;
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
