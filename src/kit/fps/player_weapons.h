#pragma once
// The player's weapon list: the weapon order with one weapon per slot, switching to the next
// owned weapon, the quick grenade throw, and weapon availability read from the game.
#include <vector>

#include "platform/component.h"

namespace rl {

class FPSPlayer;
class InputControl;
class WeaponBehavior;
class GameObject;

/// Slot layout of the weapon order.
inline constexpr int kUnarmedSlot = 0;     ///< empty hands, always owned
inline constexpr int kFirstStoreSlot = 1;  ///< store weapon n is slot n + 1
inline constexpr int kStoreWeaponCount = 7;
inline constexpr int kGrenadeSlot = 8;
inline constexpr int kKnifeSlot = 9;
inline constexpr int kWeaponSlotCount = 10;
/// Store weapon n's slot.
constexpr int StoreWeaponSlot(int storeIndex) { return storeIndex + kFirstStoreSlot; }

class PlayerWeapons : public Component {
  RL_COMPONENT(PlayerWeapons)
 public:
  /// One object per slot, each carrying a WeaponBehavior (see the slot layout above). Only the
  /// current weapon's object is shown.
  std::vector<Ref<GameObject>> weaponOrder;
  /// The slot drawn when the level starts (the next owned one when it is not owned).
  int firstWeapon = 1;
  /// The slot in hand.
  int currentWeapon = 0;
  /// Seconds a switch takes (the new weapon cannot fire until it is up).
  float switchTime = 0.4f;

  /// The weapon of a slot, or null.
  WeaponBehavior* Weapon(int slot) const;
  WeaponBehavior* CurrentWeapon() const { return Weapon(currentWeapon); }
  int slotCount() const { return static_cast<int>(weaponOrder.size()); }
  bool switching() const;
  /// Game time the weapon being drawn is up.
  double switchDoneAt() const { return switchDoneAt_; }

  /// Sets availability from the game: for every slot i + 1 that exists, store weapon i owned
  /// makes it owned; an active grenade pack puts 5 grenades in the grenade slot.
  void ApplyAvailability();
  /// The next owned slot after `from` in the direction (+1 or -1), wrapping; `from` itself when
  /// no other slot is owned.
  int NextOwnedSlot(int from, int direction) const;
  /// Puts the current weapon away and draws the slot's; false when the slot is not owned.
  bool SelectWeapon(int slot);
  /// Throws a grenade from the grenade slot's reserve; false with none left or one in the air
  /// within the throw's recovery time.
  bool ThrowGrenade();

  /// The player and input this list serves (found on the parents when unset).
  Ref<FPSPlayer> fpsPlayer;
  Ref<InputControl> input;

  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<PlayerWeapons>& t);

 private:
  void ShowOnly(int slot);
  bool SelectWeaponOp(int slot) { return SelectWeapon(slot); }

  double switchDoneAt_ = 0.0;
  double nextThrowAt_ = 0.0;
  bool wheelLatched_ = false;
  bool grenadeLatched_ = false;
};

}  // namespace rl
