// Real frames of the fight, drawn by the GL renderer (SDL's offscreen driver unless
// RL_RENDER_TEST_DRIVER names another, such as x11 under Xvfb): the weapon in view per slot,
// the muzzle flash of a shot, a soldier at 20 m, an explosion, the red edge towards a shooter.
// RL_RENDER_TEST_SHOT_DIR keeps the pictures for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/soldier_look.h"
#include "controls/hurt_direction.h"
#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_view_model.h"
#include "kit/kit_hooks.h"
#include "platform/effects.h"
#include "platform/figures.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/engine/render/gl_test_window.h"

namespace rl::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr double kFrame = 1.0 / 60.0;

struct Box {
  int x0, y0, x1, y1;  // pixels, end exclusive
};
constexpr Box kWhole{0, 0, kWidth, kHeight};
constexpr Box kLowerRight{kWidth / 2, kHeight / 2, kWidth, kHeight};
constexpr Box kUpperLeft{0, 0, kWidth / 2, kHeight / 2};

const std::uint8_t* Pixel(const Image& im, int x, int y) {
  return &im.rgba[(static_cast<std::size_t>(y) * im.width + x) * 4];
}

/// Pixels of the box where the two pictures differ by more than a little.
int Changed(const Image& a, const Image& b, Box box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t *p = Pixel(a, x, y), *q = Pixel(b, x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++n;
    }
  return n;
}

/// Pixels of the box that are near white-yellow: a flash.
int Bright(const Image& im, Box box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* p = Pixel(im, x, y);
      if (p[0] > 240 && p[1] > 200) ++n;
    }
  return n;
}

/// Pixels of the box that turned clearly redder (red gained on green) from `a` to `b`.
int Reddened(const Image& a, const Image& b, Box box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t *p = Pixel(a, x, y), *q = Pixel(b, x, y);
      if ((q[0] - q[1]) - (p[0] - p[1]) > 40) ++n;
    }
  return n;
}

int Area(Box b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }

class FightScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!OpenTestGlWindow(kWidth, kHeight, window_, renderer_, error)) {
      NoGlWindow(error);
      return;
    }
    Prefs::SetStore(prefs_.get());
    KitHooks::Reset();
    KitHooks::Get().weaponOwned.Bind([](int) { return true; });
    world_.MakeCurrent();
    physics_ = InstallPhysics(world_);
    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    world_.AddService(scene_.get());
    Camera::set_screenSize({kWidth, kHeight});
    RenderSettings::Reset();
    effects::Clear();

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->set_eulerAngles({50, -30, 0});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->localScale = {200, 1, 200};
    auto* look = ground->AddComponent<MeshRenderer>();
    look->mesh = MeshKind::Plane;
    look->material.color = {0.36f, 0.42f, 0.3f, 1.0f};
    look->material.specular = 0.0f;
    ground->AddComponent<BoxCollider>()->size = {1, 0.02f, 1};
    rig_ = BuildPlayerRig({0, 0, 0});
    for (const auto& slot : rig_.weapons->weaponOrder)
      slot->GetComponent<WeaponBehavior>()->haveWeapon = true;
    rig_.weapons->Weapon(kGrenadeSlot)->ammo = 3;
    Frames(2);
  }
  void TearDown() override {
    ui_.reset();
    if (scene_) world_.RemoveService(scene_.get());
    scene_.reset();
    physics_.reset();
    renderer_.reset();
    window_.reset();
    KitHooks::Reset();
    Prefs::SetStore(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(kFrame);
  }
  Image Shot(const std::string& name) {
    Image image = renderer_->CaptureFrame();
    if (const std::string dir = EnvOr("RL_RENDER_TEST_SHOT_DIR", ""); !dir.empty())
      WritePng(dir + "/fight_" + name + ".png", image);
    return image;
  }
  void Select(int slot) {
    rig_.weapons->SelectWeapon(slot);
    Frames(40);
  }
  WeaponViewModel* ViewModel() const {
    return rig_.weapons->gameObject()->GetComponent<WeaponViewModel>();
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<PrefStore> prefs_ = OpenMemoryPrefStore();
  World world_;
  std::unique_ptr<PhysicsService> physics_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<ui::UiSystem> ui_;
  PlayerRig rig_;
};

TEST_F(FightScreenshot, EveryWeaponFillsTheLowerRightWithItsOwnPicture) {
  ViewModel()->set_enabled(false);
  Frames(1);
  const Image bare = Shot("bare");
  ViewModel()->set_enabled(true);
  std::vector<Image> shots;
  for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
    Select(slot);
    shots.push_back(Shot("slot" + std::to_string(slot)));
    const int lowerRight = Changed(bare, shots.back(), kLowerRight);
    EXPECT_GT(lowerRight, Area(kLowerRight) / 20) << "slot " << slot << " shows too little";
    EXPECT_LT(Changed(bare, shots.back(), kUpperLeft), Area(kUpperLeft) / 50)
        << "slot " << slot << " reaches into the upper left";
  }
  for (int a = 0; a < kWeaponSlotCount; ++a)
    for (int b = a + 1; b < kWeaponSlotCount; ++b)
      EXPECT_GT(Changed(shots[a], shots[b], kLowerRight), Area(kLowerRight) / 100)
          << "slots " << a << " and " << b << " look alike";
}

TEST_F(FightScreenshot, AShotShowsABrightMuzzleFlashInTheNextFrame) {
  Select(StoreWeaponSlot(1));
  const Image before = Shot("before_shot");
  ASSERT_TRUE(rig_.weapons->CurrentWeapon()->FireOneShot());
  Frames(1);
  const Image after = Shot("after_shot");
  EXPECT_GT(Bright(after, kWhole), Bright(before, kWhole) + 200);
  Frames(12);
  EXPECT_LT(Bright(Shot("flash_gone"), kWhole), Bright(before, kWhole) + 50);
}

TEST_F(FightScreenshot, ASoldierAtTwentyMetresCoversEnoughPixelsToRead) {
  ViewModel()->set_enabled(false);
  Frames(1);
  const Image empty = Shot("no_soldier");
  FigureOptions options;
  options.look = SoldierUniform("rain_withGreen", SoldierKind::Rifleman);
  FigureBuild soldier = BuildFigure(FigureKind::Soldier, nullptr, options);
  DressSoldier(soldier.root, *options.look);
  soldier.root->transform()->set_position({0, 0, 20});
  soldier.root->transform()->set_eulerAngles({0, 180, 0});
  Frames(2);
  const Image near = Shot("soldier_20m");
  // 1.8 m at 20 m is about 26 px tall in this 360 px view.
  EXPECT_GT(Changed(empty, near, kWhole), 120);
  soldier.root->transform()->set_position({0, 0, 4});
  Frames(1);
  Shot("soldier_4m");
  // The poses the enemy asks for, for a person to look at.
  for (const char* state : {"ShotRifle1", "CrouchShot 0", "RunCarryRifle", "ReloadAssaultRifle"}) {
    soldier.animator->Play(state);
    Frames(20);
    Shot(std::string("soldier_") + state);
  }
}

TEST_F(FightScreenshot, AnExplosionChangesTheFrameAroundIt) {
  ViewModel()->set_enabled(false);
  Frames(1);
  const Image calm = Shot("calm");
  effects::Explosion({0, 0, 12}, 4.0f);
  Frames(6);
  const Image blast = Shot("blast");
  const Box around{kWidth / 2 - 80, kHeight / 2 - 90, kWidth / 2 + 80, kHeight / 2 + 20};
  EXPECT_GT(Changed(calm, blast, around), Area(around) / 4);
  world_.RunFor(4.0, kFrame);
  Shot("after_blast");  // the smoke has risen and gone; the scorch mark stays
}

TEST_F(FightScreenshot, ABlowReddensTheScreenEdgeTowardsTheShooterAndNotTheOppositeOne) {
  ViewModel()->set_enabled(false);
  ui::SetScreenSize(kWidth, kHeight);
  ui_ = ui::InstallUi(world_, scene_.get(), renderer_.get());
  GameObject* hud = GameObject::Create("HUD");
  hud->AddComponent<ui::Canvas>()->expand = true;
  HurtDirection::Build(hud);
  Frames(2);
  const Image calm = Shot("hurt_calm");
  // Bands a tenth of the screen deep along the middle of each edge.
  constexpr Box kLeft{0, kHeight / 3, kWidth / 10, 2 * kHeight / 3};
  constexpr Box kRight{kWidth - kWidth / 10, kHeight / 3, kWidth, 2 * kHeight / 3};
  constexpr Box kTop{kWidth / 3, 0, 2 * kWidth / 3, kHeight / 10};
  constexpr Box kBottom{kWidth / 3, kHeight - kHeight / 10, 2 * kWidth / 3, kHeight};
  struct Case {
    const char* name;
    float degrees;  // where the shooter stands, clockwise from where the player looks
    Box toward, opposite;
  };
  // clang-format off
  const Case cases[] = {
      {"left", -90.0f, kLeft, kRight},
      {"right", 90.0f, kRight, kLeft},
      {"ahead", 0.0f, kTop, kBottom},
      {"behind", 180.0f, kBottom, kTop},
      {"behind_right", 150.0f, kBottom, kTop},
  };
  // clang-format on
  FPSPlayer* player = rig_.player;
  for (const Case& c : cases) {
    const float bearing = glm::radians(player->yaw() + c.degrees);
    const glm::vec3 from = player->transform()->position() +
                           15.0f * glm::vec3(std::sin(bearing), 0, std::cos(bearing));
    player->ApplyDamageFrom(1.0f, from);
    // Past the short all-round flash of the blow: what is left shows the side.
    world_.RunFor(0.4, kFrame);
    const Image hurt = Shot(std::string("hurt_") + c.name);
    EXPECT_GT(Reddened(calm, hurt, c.toward), Area(c.toward) / 2) << c.name << ": the edge towards";
    EXPECT_LT(Reddened(calm, hurt, c.opposite), Area(c.opposite) / 50)
        << c.name << ": the opposite edge";
    world_.RunFor(1.0, kFrame);  // the wash has faded: every edge is as it was
    const Image after = Shot(std::string("hurt_after_") + c.name);
    for (Box b : {kLeft, kRight, kTop, kBottom})
      EXPECT_LT(Reddened(calm, after, b), Area(b) / 50) << c.name << ": still red afterwards";
  }
  // Low on health every edge stays red, whatever the blow's side was.
  player->ApplyDamage(85.0f);
  world_.RunFor(1.5, kFrame);
  const Image low = Shot("hurt_low_health");
  for (Box b : {kLeft, kRight, kTop, kBottom})
    EXPECT_GT(Reddened(calm, low, b), Area(b) / 2) << "low health: an edge is not red";
}

}  // namespace
}  // namespace rl::test
