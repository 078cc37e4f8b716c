/*
 * Checks which weapons a player starts with and how the one in hand changes. The tests bind the
 * hooks and store their settings first and call Build afterwards, because availability is read
 * while the rig is built and its first frame runs. From then on they set values on the rig's input
 * component and step frames to let the weapons react.
 */
#include <string>

#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit_fixture.h"

namespace rl::test {
namespace {

class WeaponsTest : public KitTest {
 protected:
  /// The game's side of availability, as the control panel fills it: the stored keys.
  void BindStoredAvailability() {
    KitHooks& h = KitHooks::Get();
    // A missing key reads as 0 and so as not owned. The store's number n belongs to slot n + 1,
    // since slot 0 holds the hands.
    h.weaponOwned.Bind(
        [](int n) { return Prefs::GetInt("Weapon_Sub_Item" + std::to_string(n), 0) == 1; });
    h.grenadePackActive.Bind([] { return Prefs::GetString("GernadePack3", "") == "active"; });
  }
  void Build() {
    Ground();
    rig = BuildPlayerRig({0, 0, 0});
    Frames(1);
  }
  std::vector<int> Owned() const {
    std::vector<int> out;
    for (int s = 0; s < rig.weapons->slotCount(); ++s)
      if (rig.weapons->Weapon(s)->haveWeapon) out.push_back(s);
    return out;
  }
  /// One push of the weapon-switch button (the panel holds 0.1 for a frame, then clears it).
  void Wheel(float value) {
    // The value has to return to zero for a frame before another push counts, so each call makes
    // one switch.
    rig.input->mouseWheel = value;
    Frames(1);
    rig.input->mouseWheel = 0.0f;
    Frames(1);
  }
  PlayerRig rig;
};

TEST_F(WeaponsTest, StoredWeaponNFillsSlotNPlusOne) {
  BindStoredAvailability();
  Prefs::SetInt("Weapon_Sub_Item0", 1);
  Prefs::SetInt("Weapon_Sub_Item3", 1);
  Prefs::SetInt("Weapon_Sub_Item4", 2);  // only 1 means owned
  Build();
  // Items 0 and 3 fill slots 1 and 4. Item 4 holds 2, so slot 5 stays empty, and slots 0 and 9
  // need no key.
  EXPECT_EQ(Owned(), (std::vector<int>{0, 1, 4, 9}));  // hands and knife come owned
  EXPECT_EQ(rig.weapons->currentWeapon, 1);
}

TEST_F(WeaponsTest, StoreIndicesReachOnlySlotsThatExist) {
  std::vector<int> asked;
  KitHooks::Get().weaponOwned.Bind([&asked](int n) {
    asked.push_back(n);
    return true;
  });
  Build();
  // Nine questions, in order, cover slots 1 to 9; asking for a tenth would point past the last
  // slot.
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

struct GrenadeCase {
  const char* stored;  // null: absent
  int grenades;
};
class GrenadePack : public WeaponsTest, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(GrenadePack, ActiveFillsTheGrenadeSlotWithFive) {
  BindStoredAvailability();
  // With a null case the key is never written, and the hook's default of an empty string gives the
  // same result as a stored empty one.
  if (GetParam().stored) Prefs::SetString("GernadePack3", GetParam().stored);
  Build();
  // The comparison is exact, so "Active" with a capital gives no grenades.
  EXPECT_EQ(rig.weapons->Weapon(kGrenadeSlot)->ammo, GetParam().grenades);
}

INSTANTIATE_TEST_SUITE_P(Keys, GrenadePack,
                         ::testing::Values(GrenadeCase{"active", 5}, GrenadeCase{"Active", 0},
                                           GrenadeCase{"", 0}, GrenadeCase{nullptr, 0}));

TEST_F(WeaponsTest, WithoutTheGameOnlyHandsAndKnifeAreOwned) {
  Build();
  EXPECT_EQ(Owned(), (std::vector<int>{0, 9}));
  EXPECT_EQ(rig.weapons->currentWeapon, 9);  // the first slot is not owned: the next one is
}

TEST_F(WeaponsTest, RegistersBeforeAvailabilityIsRead) {
  std::vector<std::string> calls;
  KitHooks::Get().weaponsStarted.Bind([&calls](PlayerWeapons&) { calls.push_back("register"); });
  KitHooks::Get().weaponOwned.Bind([&calls](int) {
    calls.push_back("owned?");
    return false;
  });
  Build();
  // Stops the test here if too few calls came, since calls[1] is read below.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "register");
  EXPECT_EQ(calls[1], "owned?");
}

TEST_F(WeaponsTest, SwitchingSkipsWeaponsNotOwnedAndWraps) {
  BindStoredAvailability();
  Prefs::SetInt("Weapon_Sub_Item0", 1);  // slot 1
  Prefs::SetInt("Weapon_Sub_Item4", 1);  // slot 5
  Build();
  ASSERT_EQ(rig.weapons->currentWeapon, 1);
  std::vector<int> visited;
  for (int i = 0; i < 4; ++i) {
    Wheel(0.1f);
    visited.push_back(rig.weapons->currentWeapon);
  }
  // Slots 0, 1, 5 and 9 are owned, so going up from 1 passes 5 and 9, wraps to the hands at 0 and
  // returns to 1.
  EXPECT_EQ(visited, (std::vector<int>{5, 9, 0, 1}));
  Wheel(-0.1f);
  EXPECT_EQ(rig.weapons->currentWeapon, 0);
  // Going down wraps as well, from 0 to 9.
  Wheel(-0.1f);
  EXPECT_EQ(rig.weapons->currentWeapon, 9);
}

TEST_F(WeaponsTest, AHeldSwitchButtonSwitchesOnce) {
  BindStoredAvailability();
  Prefs::SetInt("Weapon_Sub_Item0", 1);
  Prefs::SetInt("Weapon_Sub_Item1", 1);
  Build();
  rig.input->mouseWheel = 0.1f;
  // The value never returns to zero in these ten frames, so only the first of them switches, from
  // 1 to 2; a switch per frame would have gone on to 9 and beyond.
  Frames(10);
  EXPECT_EQ(rig.weapons->currentWeapon, 2);
}

TEST_F(WeaponsTest, OnlyTheWeaponInHandIsShown) {
  BindStoredAvailability();
  Prefs::SetInt("Weapon_Sub_Item0", 1);
  Build();
  Wheel(0.1f);
  for (int s = 0; s < rig.weapons->slotCount(); ++s)
    EXPECT_EQ(rig.weapons->weaponOrder[s]->activeSelf(), s == rig.weapons->currentWeapon) << s;
  // A refused selection returns false and leaves the knife in hand.
  EXPECT_FALSE(rig.weapons->SelectWeapon(3));  // not owned
  EXPECT_EQ(rig.weapons->currentWeapon, 9);
}

TEST_F(WeaponsTest, GrenadeThrownOnTheGrenadeButtonFromTheReserve) {
  BindStoredAvailability();
  Prefs::SetString("GernadePack3", "active");
  Build();
  rig.input->grenadeHold = true;
  Frames(1);
  rig.input->grenadeHold = false;
  Frames(1);
  EXPECT_EQ(rig.weapons->Weapon(kGrenadeSlot)->ammo, 4);
  GameObject* g = GameObject::Find("Grenade");
  ASSERT_NE(g, nullptr);
  const glm::vec3 start = g->transform()->position();
  Seconds(0.3);
  // g is a raw pointer, so the grenade is looked up again before its position is read.
  ASSERT_NE(GameObject::Find("Grenade"), nullptr);
  EXPECT_GT(g->transform()->position().z, start.z + 1.0f);  // flying the way the player looks
}

}  // namespace
}  // namespace rl::test
