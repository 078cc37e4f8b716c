// The weapon in view and the fight's pooled effects, without a window: the zoom's field of
// view, the first-person layer per slot, the scope giving way to its overlay, and effect pools
// that stay the same size however long the fight goes on.
#include <set>

#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/kit_effects.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_pictures.h"
#include "kit/fps/weapon_view_model.h"
#include "kit_fixture.h"
#include "platform/effects.h"
#include "platform/rendering.h"

namespace rl::test {
namespace {

// Each test gets a fresh rig standing on the ground at the origin, with every weapon owned and one
// frame already run. The helpers drive it through the same input flags and weapon selection as
// play, then the checks read what the view model published to the shared PlayerViewModel.
class ViewModelTest : public KitTest {
 protected:
  ViewModelTest() {
    // Bound before the rig is built, so a question about ownership asked during building or in the
    // first frame already gets a yes.
    KitHooks::Get().weaponOwned.Bind([](int) { return true; });
    Ground();
    rig = BuildPlayerRig({0, 0, 0});
    for (const auto& slot : rig.weapons->weaponOrder)
      slot->GetComponent<WeaponBehavior>()->haveWeapon = true;
    Frames(1);
    view = rig.weapons->gameObject()->GetComponent<WeaponViewModel>();
  }
  void Select(int slot) {
    rig.weapons->SelectWeapon(slot);
    // Runs a little past the switch time, so the new weapon is in hand before a test reads the
    // layer or presses a button.
    Seconds(rig.weapons->switchTime + 0.1);
  }
  // A tap lasting one frame: both flags drop again afterwards. Zoom acts as a toggle here, so the
  // tests call this once to zoom in and once more to zoom out.
  void PressZoom() {
    rig.input->zoomPress = rig.input->zoomHold = true;
    Frames(1);
    rig.input->zoomPress = rig.input->zoomHold = false;
  }
  float Fov() const { return rig.camera->fieldOfView; }
  // Returns a reference to shared state that changes as frames run. A value to compare later must
  // be copied out first, as the shot tests do with the resting position.
  const ViewModelLayer& Layer() const { return PlayerViewModel::Get().layer; }

  PlayerRig rig;
  WeaponViewModel* view = nullptr;
};

TEST_F(ViewModelTest, ZoomTakesTheCameraToTheWeaponsZoomAndBack) {
  ASSERT_NE(view, nullptr);
  for (int slot :
       {StoreWeaponSlot(0), StoreWeaponSlot(1), StoreWeaponSlot(4), StoreWeaponSlot(5)}) {
    Select(slot);
    WeaponBehavior* w = rig.weapons->CurrentWeapon();
    ASSERT_TRUE(w->canZoom) << w->gameObject()->name();
    EXPECT_FLOAT_EQ(Fov(), rig.player->normalFov);
    PressZoom();
    Seconds(1.0);
    EXPECT_TRUE(w->zoomed());
    EXPECT_FLOAT_EQ(Fov(), w->zoomFov) << w->gameObject()->name();
    // The first-person layer keeps its own field of view while the camera zooms.
    EXPECT_FLOAT_EQ(Layer().fov_y_degrees, view->fieldOfView);
    PressZoom();
    Seconds(1.0);
    EXPECT_FALSE(w->zoomed());
    EXPECT_FLOAT_EQ(Fov(), rig.player->normalFov) << w->gameObject()->name();
  }
}

TEST_F(ViewModelTest, EverySlotShowsItsOwnModelAndTheScopeReplacesTheSnipers) {
  // A set keeps only distinct counts: two models with the same number of parts add one entry
  // between them.
  std::set<std::size_t> partCounts;
  for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
    Select(slot);
    EXPECT_EQ(view->shownSlot(), slot);
    EXPECT_TRUE(Layer().enabled);
    EXPECT_FALSE(Layer().instances.empty()) << "slot " << slot;
    // The frame stamp shows that the layer was filled in the latest frame, not left over from the
    // slot before.
    EXPECT_EQ(PlayerViewModel::Get().frame, Time::frameCount());
    partCounts.insert(ViewModelDesigns()[slot].parts.size());
  }
  EXPECT_GE(partCounts.size(), 8u) << "the models should not be near-copies of each other";

  Select(StoreWeaponSlot(4));  // the sniper rifle
  PressZoom();
  Seconds(1.0);
  EXPECT_TRUE(view->scopeShowing());
  EXPECT_TRUE(PlayerViewModel::Get().scope);
  // While the scope's overlay is up the weapon itself is not drawn, so the layer holds no
  // instances; they return once the zoom ends.
  EXPECT_TRUE(Layer().instances.empty());
  PressZoom();
  Seconds(1.0);
  EXPECT_FALSE(PlayerViewModel::Get().scope);
  EXPECT_FALSE(Layer().instances.empty());
}

TEST_F(ViewModelTest, TheWeaponIndicatorShowsThePictureOfTheSlotInHandAndNoneForEmptyHands) {
  GameObject* hud = GameObject::Create("WeaponPicture");
  auto* image = hud->AddComponent<ui::Image>();
  auto* indicator = hud->AddComponent<WeaponPictureIndicator>();
  indicator->weapons = rig.weapons;
  indicator->picture = image;
  for (int slot : {StoreWeaponSlot(0), StoreWeaponSlot(6), kKnifeSlot, kUnarmedSlot}) {
    Select(slot);
    EXPECT_EQ(image->enabled(), slot != kUnarmedSlot) << slot;
    if (slot != kUnarmedSlot) {
      EXPECT_EQ(image->sprite, WeaponPictureName(slot));
    }
  }
  // Goes from empty hands back to a weapon, so a picture that was hidden has to come on again with
  // the right sprite.
  Select(StoreWeaponSlot(3));
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(image->sprite, WeaponPictureName(StoreWeaponSlot(3)));
}

TEST_F(ViewModelTest, AShotKicksTheWeaponBackAndShowsAFlashThatGoes) {
  Select(StoreWeaponSlot(1));  // the assault rifle
  const std::size_t resting = Layer().instances.size();
  // Column 3 of a glm matrix is its translation. It is copied here because the next frame changes
  // the layer.
  const glm::vec3 restPlace(Layer().instances.front().world[3]);
  rig.input->fireHold = rig.input->firePress = true;
  Frames(1);
  rig.input->fireHold = rig.input->firePress = false;
  EXPECT_GT(Layer().instances.size(), resting);                          // the muzzle flash
  EXPECT_LT(Layer().instances.front().world[3].z, restPlace.z - 0.01f);  // kicked back
  Seconds(0.6);
  EXPECT_EQ(Layer().instances.size(), resting);
  EXPECT_NEAR(Layer().instances.front().world[3].z, restPlace.z, 0.01f);
}

// The flash's size and brightness scale its every piece: a softer flash is smaller and lets
// more of the view through; the weapon's kick scales the same way.
TEST_F(ViewModelTest, TheFlashAndTheKickFollowTheirScales) {
  Select(StoreWeaponSlot(1));
  const std::size_t resting = Layer().instances.size();
  struct Look {
    float size, alpha, kick;
  };
  // Fires one shot with the given scales and measures it. The wait comes first so that the
  // previous shot's flash and kick have gone before the resting depth is read. Instances from
  // index `resting` onward are taken as the flash, which relies on the flash being appended after
  // the weapon's own parts.
  auto shot = [&](float size, float brightness, float kick) {
    view->flashSize = size;
    view->flashBrightness = brightness;
    view->kickScale = kick;
    Seconds(0.6);
    const float restZ = Layer().instances.front().world[3].z;
    rig.input->fireHold = rig.input->firePress = true;
    Frames(1);
    rig.input->fireHold = rig.input->firePress = false;
    Look l{0, 0, restZ - Layer().instances.front().world[3].z};
    for (std::size_t i = resting; i < Layer().instances.size(); ++i) {
      // The length of column 0 is the piece's scale along its x axis; the largest piece stands for
      // the whole flash.
      l.size = std::max(l.size, glm::length(glm::vec3(Layer().instances[i].world[0])));
      l.alpha = std::max(l.alpha, Layer().instances[i].material.color.a);
    }
    return l;
  };
  // The two are initialised from left to right, so the full shot is fired and measured before the
  // soft one.
  const Look full = shot(1.0f, 1.0f, 1.0f), soft = shot(0.5f, 0.5f, 0.25f);
  ASSERT_GT(full.size, 0.0f);
  EXPECT_NEAR(soft.size, 0.5f * full.size, 1e-4f);
  EXPECT_NEAR(soft.alpha, 0.5f * full.alpha, 1e-4f);
  // The kick gets a wider margin than the flash: with a scale of 0.25, anything from 0.20 to 0.30
  // of the full kick passes.
  EXPECT_NEAR(soft.kick, 0.25f * full.kick, 0.05f * full.kick);
}

TEST_F(ViewModelTest, AReloadTakesTheMagazineOutAndBackOverTheReloadTime) {
  Select(StoreWeaponSlot(1));
  WeaponBehavior* w = rig.weapons->CurrentWeapon();
  const auto& design = ViewModelDesigns()[StoreWeaponSlot(1)];
  // Stays -1 if no part is marked as the magazine, which the assertion below catches before the
  // value is used as an index.
  int magazinePart = -1;
  for (std::size_t i = 0; i < design.parts.size(); ++i)
    if (design.parts[i].magazine) magazinePart = static_cast<int>(i);
  ASSERT_GE(magazinePart, 0);
  // Uses the design's part index on the layer's instances, so parts must be published in design
  // order.
  auto magazineY = [&] { return Layer().instances[magazinePart].world[3].y; };
  auto bodyY = [&] { return Layer().instances[0].world[3].y; };
  // Measured against part 0 rather than absolutely, so a movement shared by the whole weapon
  // cancels out and only the magazine's own travel counts.
  const float restGap = magazineY() - bodyY();
  w->bulletsLeft = 1;
  w->Reload();
  ASSERT_TRUE(w->reloading());
  Seconds(w->reloadTime * 0.5);
  EXPECT_LT(magazineY() - bodyY(), restGap - 0.1f);  // out, well below the weapon
  Seconds(w->reloadTime * 0.5 + 0.1);
  EXPECT_FALSE(w->reloading());
  EXPECT_NEAR(magazineY() - bodyY(), restGap, 0.01f);
}

TEST_F(ViewModelTest, PooledEffectsDoNotGrowOverAThousandShots) {
  // Stands ahead of the player, who faces +Z, so the shots have a surface to strike and leave
  // decals on.
  Box("Wall", {0, 1.6f, 12}, {20, 10, 1});
  Select(StoreWeaponSlot(2));  // the SMG: tracers, shells, impacts
  WeaponBehavior* w = rig.weapons->CurrentWeapon();
  w->effects = true;
  const int objectsBefore = static_cast<int>(detail::AllLiveObjects().size());
  const effects::PoolStats before = effects::Stats();
  std::vector<Particle> frame;
  glm::vec3 ambient(0.0f);
  std::size_t firstCapacity = 0;
  for (int shot = 0; shot < 1000; ++shot) {
    // Refilled before every shot; otherwise the clip would run dry and the assertion on firing
    // would stop the loop.
    w->bulletsLeft = w->bulletsPerClip;
    ASSERT_TRUE(w->FireOneShot());
    Frames(1);
    frame.clear();
    effects::AppendFrame(frame, ambient, glm::vec3(0.0f));
    // By shot 200 the list has had time to reach its working size. Since clear() keeps the
    // capacity, a different capacity at the end means that a later frame needed more room than any
    // before it.
    if (shot == 200) firstCapacity = frame.capacity();
  }
  const effects::PoolStats after = effects::Stats();
  // Over 1000 shots this asks for more than three spawned effects per shot on average.
  EXPECT_GT(after.spawned - before.spawned, 3000);  // every shot spawned its effects
  EXPECT_EQ(after.particleCapacity, before.particleCapacity);
  EXPECT_EQ(after.decalCapacity, before.decalCapacity);
  EXPECT_LE(after.particlesLive, after.particleCapacity);
  EXPECT_LE(after.decalsLive, after.decalCapacity);
  EXPECT_GT(after.decalsLive, 0);
  EXPECT_LE(frame.size(), static_cast<std::size_t>(after.particleCapacity + after.decalCapacity));
  EXPECT_EQ(frame.capacity(), firstCapacity) << "the frame's list stopped growing";
  EXPECT_LE(static_cast<int>(detail::AllLiveObjects().size()), objectsBefore)
      << "shots create no objects";
}

TEST_F(ViewModelTest, EffectsOffSpawnNothingAndABlastShakesTheViewByDistance) {
  // The switch is global, so it is turned back on before the blasts below, whose effects must
  // raise the spawn count.
  effects::SetEnabled(false);
  const auto spawned = effects::Stats().spawned;
  effects::Explosion({0, 0, 5}, 4.0f);
  EXPECT_EQ(effects::Stats().spawned, spawned);
  effects::SetEnabled(true);

  rig.player->AddShake(0.0f);
  // With a radius of 4, six radii are 24 units; this blast is 40 from the player at the origin.
  // The next two, at 12 and 3, are inside that reach.
  kit::SpawnBlast({0, 0, 40}, 4.0f);  // beyond six radii: felt not at all
  EXPECT_EQ(rig.player->shake(), 0.0f);
  kit::SpawnBlast({0, 0, 12}, 4.0f);
  const float far = rig.player->shake();
  // Lets the far blast's shake die away first, so the near one is compared on its own and not on
  // top of what was left.
  Seconds(1.0);
  kit::SpawnBlast({0, 0, 3}, 4.0f);
  EXPECT_GT(rig.player->shake(), far);
  EXPECT_GT(far, 0.0f);
  EXPECT_GT(effects::Stats().spawned, spawned);
  Seconds(1.0);
  EXPECT_EQ(rig.player->shake(), 0.0f);  // it dies away
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(ViewModelTest, ABlowMarksItsDirectionAndHealthAndAKillOutranksAHeadShot) {
  GameObject* right = GameObject::Create("Shooter");
  right->transform()->set_position({10, 0, 0});  // to the player's right (it faces +Z)
  rig.player->ApplyDamage(30.0f, right->transform());
  FightFeedback& fb = FightFeedback::Get();
  EXPECT_NEAR(fb.hurtAngle, 90.0f, 0.5f);
  // A blow of 30 leaves 0.7, so health is stored as a fraction of the full hit points, here 100.
  EXPECT_NEAR(fb.health, 0.7f, 1e-4f);
  EXPECT_DOUBLE_EQ(fb.hurtAt, Time::time());
  Seconds(0.5);                                   // past the blow's short invulnerability
  right->transform()->set_position({0, 0, -10});  // behind
  rig.player->ApplyDamage(10.0f, right->transform());
  // Directly behind may come out as +180 or -180, so only the size of the angle is checked.
  EXPECT_NEAR(std::abs(fb.hurtAngle), 180.0f, 0.5f);

  fb.MarkHit(FightFeedback::Hit::Kill);
  fb.MarkHit(FightFeedback::Hit::Head);  // the same moment: the kill stays
  EXPECT_EQ(fb.hit, FightFeedback::Hit::Kill);
  // Moves past the moment in which a kill outranks other marks, so the weaker body hit may replace
  // it.
  Seconds(0.5);
  fb.MarkHit(FightFeedback::Hit::Body);  // a new hit later shows as it is
  EXPECT_EQ(fb.hit, FightFeedback::Hit::Body);
}

}  // namespace
}  // namespace rl::test
