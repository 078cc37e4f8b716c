/*
 * Checks the gun in the player's hand from the trigger to the hooks: when it fires, what a shot
 * reaches, and how magazine, reserve and reload share the ammunition. The fixture builds a rig
 * that owns its weapons and takes the spread off the pistol. The tests then set input flags, step
 * frames for the gun to read them, and look at the recorded hook calls and the gun's counters.
 */
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit_fixture.h"

namespace rl::test {
namespace {

class WeaponTest : public KitTest {
 protected:
  WeaponTest() {
    // Bound before the rig is built, because availability is read during the build.
    KitHooks::Get().weaponOwned.Bind([](int) { return true; });
    // The setting is read at each call, so a test can still change it after the rig is built. A
    // missing key or 0 allows automatic reload.
    KitHooks::Get().autoReloadAllowed.Bind(
        [] { return Prefs::GetInt("AutoReloadStatus", 0) == 0; });
    Ground();
    rig = BuildPlayerRig({0, 0, 0});
    Frames(1);
    gun = rig.weapons->CurrentWeapon();  // the pistol
    // Without spread a shot runs straight along +Z and meets boxes centred at a height of 1.6.
    gun->spread = gun->moveSpread = 0.0f;
    gun->effects = false;
  }
  /// Presses fire as the panel's fire button does (both flags, kept until release).
  void Fire(bool on) { rig.input->fireHold = rig.input->firePress = on; }
  // Taking a pointer to member lets one helper push any button: one frame down, then one frame up
  // so that the release is seen.
  void Press(bool InputControl::*flag) {
    rig.input->*flag = true;
    Frames(1);
    rig.input->*flag = false;
    Frames(1);
  }
  PlayerRig rig;
  WeaponBehavior* gun = nullptr;
};

TEST_F(WeaponTest, AShotOnLayer13ReachesTheHookWithItsDamage) {
  RecordHits();
  Box("Zone", {0, 1.6f, 10}, {1, 1, 1}, kNpcHitLayer);
  Fire(true);
  Frames(1);
  Fire(false);
  ASSERT_EQ(weaponHits.size(), 1u);
  EXPECT_EQ(weaponHits[0].object, "Zone");
  EXPECT_FLOAT_EQ(weaponHits[0].amount, gun->damageAmt);
  EXPECT_FLOAT_EQ(weaponHits[0].amount, 25.0f);
  EXPECT_TRUE(rig.player->hitMarkerShowing());
  // One round has left the full magazine of 12.
  EXPECT_EQ(gun->bulletsLeft, 11);
}

TEST_F(WeaponTest, AShotTellsWhereItStrikesAndWhichWayBeforeItsDamage) {
  RecordHits();
  Box("Zone", {0, 1.6f, 10}, {1, 1, 1}, kNpcHitLayer);
  Box("Crate", {3, 1.6f, 10}, {1, 1, 1}, 0);
  Fire(true);
  Frames(1);
  Fire(false);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].object, "Zone");
  // The zone is centred at z = 10 and 1 m deep, so its near face is at 9.5. Crate stands 3 m to
  // the side and adds no strike.
  EXPECT_NEAR(strikes[0].point.z, 9.5f, 0.05f) << "on the zone's near face";
  EXPECT_NEAR(strikes[0].direction.z, 1.0f, 1e-3f) << "along the shot";
  EXPECT_EQ(hookOrder, (std::vector<std::string>{"struck Zone", "hit Zone"}));
}

TEST_F(WeaponTest, AShotOnAnotherLayerDoesNotReachTheHook) {
  RecordHits();
  Box("Crate", {0, 1.6f, 10}, {1, 1, 1}, 0);
  Fire(true);
  Frames(1);
  EXPECT_TRUE(weaponHits.empty());
  EXPECT_FALSE(rig.player->hitMarkerShowing());
  // The shot was fired; it just isn't reported for an object on layer 0.
  EXPECT_EQ(gun->shotsFired(), 1);
}

TEST_F(WeaponTest, AZoneBehindAWallIsNotHit) {
  RecordHits();
  // The wall's near face at z = 4.9 stops the shot before it gets to the zone at 9.5.
  Box("Wall", {0, 1.6f, 5}, {4, 4, 0.2f});
  Box("Zone", {0, 1.6f, 10}, {1, 1, 1}, kNpcHitLayer);
  Fire(true);
  Frames(1);
  EXPECT_TRUE(weaponHits.empty());
  EXPECT_EQ(gun->shotsFired(), 1);
}

TEST_F(WeaponTest, AShotReachesAsFarAsTheWeaponsRange) {
  RecordHits();
  // The near face lies 1.5 m beyond the range; after the move below it lies 2.5 m inside it.
  GameObject* zone = Box("Zone", {0, 1.6f, gun->range + 2.0f}, {1, 1, 1}, kNpcHitLayer);
  Fire(true);
  Frames(1);
  Fire(false);
  EXPECT_TRUE(weaponHits.empty());
  zone->transform()->set_position({0, 1.6f, gun->range - 2.0f});
  // Lets the interval after the first shot run out, so that the next press can fire.
  Seconds(0.5);
  Fire(true);
  Frames(1);
  EXPECT_EQ(weaponHits.size(), 1u);
}

TEST_F(WeaponTest, NoZoneOnTheObjectMeansNoHitMarker) {
  // The handler's answer decides about the marker: false means that the game found nothing to
  // hurt.
  KitHooks::Get().weaponHit.Bind([](GameObject&, float) { return false; });
  Box("Zone", {0, 1.6f, 10}, {1, 1, 1}, kNpcHitLayer);
  Fire(true);
  Frames(1);
  EXPECT_FALSE(rig.player->hitMarkerShowing());
}

TEST_F(WeaponTest, HeldFireIsAutomaticAtTheFireRate) {
  gun->fireRate = 0.1f;
  gun->bulletsLeft = gun->bulletsPerClip = 100;
  Fire(true);
  Seconds(1.0);
  Fire(false);
  // One shot per 0.1 s makes about 10 in a second; the margin of 1 allows for frame steps.
  EXPECT_NEAR(gun->shotsFired(), 10, 1);
  Seconds(0.5);
  EXPECT_NEAR(gun->shotsFired(), 10, 1);
}

TEST_F(WeaponTest, BurstFireFiresItsBurstPerPress) {
  gun->fireRate = 0.1f;
  gun->bulletsLeft = gun->bulletsPerClip = 100;
  gun->burstFire = true;
  gun->burstShots = 3;
  Fire(true);
  Seconds(1.0);
  // The trigger is held long enough for about 10 shots, but the burst ends at 3 until fire is
  // pressed anew.
  EXPECT_EQ(gun->shotsFired(), 3);
  Fire(false);
  // The gun needs a frame with fire released, or the second press would look like the first one
  // still held.
  Frames(1);
  Fire(true);
  Seconds(1.0);
  EXPECT_EQ(gun->shotsFired(), 6);
}

TEST_F(WeaponTest, WithAutomaticReloadOffAnEmptiedWeaponStaysEmpty) {
  Prefs::SetInt("AutoReloadStatus", 1);
  gun->bulletsLeft = 3;
  gun->fireRate = 0.1f;
  const int reserve = gun->ammo;
  Fire(true);
  // Three rounds last about 0.3 s, so the trigger is held on an empty magazine for most of this
  // second.
  Seconds(1.0);
  Fire(false);
  EXPECT_EQ(gun->bulletsLeft, 0);
  Seconds(gun->reloadTime * 3);
  EXPECT_EQ(gun->bulletsLeft, 0);
  EXPECT_EQ(gun->ammo, reserve);
  EXPECT_FALSE(gun->reloading());
  EXPECT_FALSE(WeaponBehavior::showVideoScreen);  // a reserve is left: no video offer

  Press(&InputControl::reloadPress);  // the reload button still works
  Seconds(gun->reloadTime + 0.1);
  EXPECT_EQ(gun->bulletsLeft, gun->bulletsPerClip);
  EXPECT_EQ(gun->ammo, reserve - gun->bulletsPerClip);
}

TEST_F(WeaponTest, WithAutomaticReloadOnTheMagazineRefillsAfterTheReloadTime) {
  gun->bulletsLeft = 1;
  gun->reloadTime = 1.0f;
  Fire(true);
  Frames(1);
  Fire(false);
  ASSERT_EQ(gun->bulletsLeft, 0);
  // The last round leaves in the frame before, and the reload has begun by the end of this one.
  Frames(1);
  EXPECT_TRUE(gun->reloading());
  Seconds(0.9);
  EXPECT_EQ(gun->bulletsLeft, 0);
  // Together the waits come to about 1.07 s, just past the 1 s reload, and 12 rounds move from the
  // reserve of 60, leaving 48.
  Seconds(0.15);
  EXPECT_EQ(gun->bulletsLeft, 12);
  EXPECT_EQ(gun->ammo, 48);
}

TEST_F(WeaponTest, ReloadTakesOnlyWhatTheReserveHolds) {
  gun->bulletsLeft = 2;
  gun->ammo = 5;
  Press(&InputControl::reloadPress);
  Seconds(gun->reloadTime + 0.1);
  // The magazine has room for 10, but the reserve holds 5, so 2 + 5 = 7.
  EXPECT_EQ(gun->bulletsLeft, 7);
  EXPECT_EQ(gun->ammo, 0);
}

TEST_F(WeaponTest, AnEmptyGunWithNoReserveOffersTheVideoOnce) {
  int offers = 0;
  KitHooks::Get().showVideoPanel.Bind([&offers] { ++offers; });
  gun->ammo = 0;
  gun->bulletsLeft = 1;
  Fire(true);
  Seconds(0.5);
  EXPECT_EQ(gun->bulletsLeft, 0);
  EXPECT_TRUE(WeaponBehavior::showVideoScreen);
  EXPECT_EQ(offers, 1);
  Seconds(0.5);
  EXPECT_EQ(offers, 1);                     // still up: not offered again
  WeaponBehavior::showVideoScreen = false;  // the game closed it (TakeDelay)
  Frames(2);
  // The trigger is still held on the empty gun, so clearing the flag brings the offer back once,
  // and the flag then blocks it again.
  EXPECT_EQ(offers, 2);
}

TEST_F(WeaponTest, NothingFiresWhileThePauseHoldsTheGame) {
  Time::set_timeScale(0.0f);
  Fire(true);
  Frames(10);
  EXPECT_EQ(gun->shotsFired(), 0);
  Time::set_timeScale(1.0f);
  Frames(1);
  // The trigger was held through the pause, so the first frame of running time fires.
  EXPECT_EQ(gun->shotsFired(), 1);
}

TEST_F(WeaponTest, AMeleeWeaponNeverOffersTheVideo) {
  int offers = 0;
  KitHooks::Get().showVideoPanel.Bind([&offers] { ++offers; });
  ASSERT_TRUE(rig.weapons->SelectWeapon(kKnifeSlot));
  Seconds(0.5);
  Fire(true);
  Seconds(1.0);
  EXPECT_EQ(offers, 0);
}

TEST_F(WeaponTest, TheAmmunitionHookFollowsTheWeaponInHandEveryFrame) {
  std::vector<std::pair<float, float>> counts;
  KitHooks::Get().ammoCount.Bind([&counts](float a, float b) { counts.push_back({a, b}); });
  Frames(3);
  ASSERT_EQ(counts.size(), 3u);
  // The reserve comes first and the rounds in the magazine second.
  EXPECT_EQ(counts.back(), (std::pair<float, float>{60.0f, 12.0f}));
  Fire(true);
  Frames(1);
  EXPECT_EQ(counts.back().second, 11.0f);
}

TEST_F(WeaponTest, ShotgunPelletsEachCarryTheirDamage) {
  RecordHits();
  ASSERT_TRUE(rig.weapons->SelectWeapon(StoreWeaponSlot(3)));
  WeaponBehavior* shotgun = rig.weapons->CurrentWeapon();
  // The fixture took the spread off the pistol only, so the shotgun needs the same for its pellets
  // to meet the zone.
  shotgun->spread = shotgun->moveSpread = 0.0f;
  Box("Zone", {0, 1.6f, 5}, {2, 2, 1}, kNpcHitLayer);
  Seconds(0.5);
  Fire(true);
  Frames(1);
  // Each pellet makes its own hook call with 15 damage, while the whole shot costs a single round.
  ASSERT_EQ(weaponHits.size(), static_cast<size_t>(shotgun->projectileCount));
  for (const HookHit& h : weaponHits) EXPECT_FLOAT_EQ(h.amount, 15.0f);
  EXPECT_EQ(shotgun->bulletsLeft, shotgun->bulletsPerClip - 1);
}

}  // namespace
}  // namespace rl::test
