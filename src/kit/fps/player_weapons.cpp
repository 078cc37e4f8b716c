/*
 * Tracks which weapon slot is in hand and handles switching, availability and grenade throws.
 * Start applies what the game says is owned and picks the first weapon; after that Update turns
 * wheel and grenade input into single switches and throws. SelectWeapon stows the old weapon,
 * shows the new one and starts a timer that WeaponBehavior checks through switching() before it
 * fires. ThrowGrenade serves both the quick-throw button and a grenade weapon in hand, so the two
 * share one reserve and one recovery time.
 */
#include "kit/fps/player_weapons.h"

#include "kit/fps/explosive_object.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "platform/game_object.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

namespace {
/// Grenades in the grenade slot when the game's grenade pack is active.
constexpr int kGrenadePackAmmo = 5;
/// Seconds after a throw before the next one can leave the hand.
constexpr double kThrowRecovery = 0.8;
}  // namespace

// Gives null for a slot out of range, an empty reference or an object without a WeaponBehavior, so
// callers must check the result.
WeaponBehavior* PlayerWeapons::Weapon(int slot) const {
  if (slot < 0 || slot >= slotCount()) return nullptr;
  GameObject* go = weaponOrder[static_cast<size_t>(slot)].get();
  return go ? go->GetComponent<WeaponBehavior>() : nullptr;
}

// Measured in game time, so slowing or pausing the game stretches the switch with it.
bool PlayerWeapons::switching() const { return Time::time() < switchDoneAt_; }

void PlayerWeapons::Start() {
  if (!fpsPlayer) fpsPlayer = gameObject()->GetComponentInParent<FPSPlayer>();
  if (!input) input = gameObject()->GetComponentInParent<InputControl>();
  if (!input && fpsPlayer) input = fpsPlayer->input;

  // The hook runs before availability and the choice of the first weapon, so both see whatever it
  // changes in the list.
  KitHooks::Get().weaponsStarted(*this);
  ApplyAvailability();

  if (WeaponBehavior* hands = Weapon(kUnarmedSlot)) hands->haveWeapon = true;
  int first = firstWeapon;
  WeaponBehavior* w = Weapon(first);
  // With only the hands and the knife owned and firstWeapon at 1, the search passes slots 2 to 8
  // and settles on the knife in slot 9.
  if (!w || !w->haveWeapon) first = NextOwnedSlot(first, +1);
  currentWeapon = Weapon(first) && Weapon(first)->haveWeapon ? first : kUnarmedSlot;
  ShowOnly(currentWeapon);
}

// Only ever grants ownership; a weapon already owned stays owned when the game answers false. With
// ten slots i runs from 0 to 8, so the grenade and knife slots are asked about too.
void PlayerWeapons::ApplyAvailability() {
  const KitHooks& hooks = KitHooks::Get();
  // Store weapon i fills slot i + 1, for every slot that has a predecessor.
  for (int i = 0; i + 1 < slotCount(); ++i) {
    if (hooks.weaponOwned.CallOr(false, i))
      if (WeaponBehavior* w = Weapon(i + 1)) w->haveWeapon = true;
  }
  // Sets the reserve instead of adding to it, so a repeated call refills it to 5. Ownership is
  // untouched, and the quick throw needs only the reserve.
  if (hooks.grenadePackActive.CallOr(false))
    if (WeaponBehavior* g = Weapon(kGrenadeSlot)) g->ammo = kGrenadePackAmmo;
}

int PlayerWeapons::NextOwnedSlot(int from, int direction) const {
  const int n = slotCount();
  if (n == 0) return from;
  const int step = direction < 0 ? -1 : 1;
  for (int k = 1; k < n; ++k) {
    // The second modulo is needed because % keeps the sign in C++: from slot 0 going back with n =
    // 10, -1 % 10 is -1, and adding 10 gives slot 9.
    int slot = ((from + step * k) % n + n) % n;
    WeaponBehavior* w = Weapon(slot);
    if (w && w->haveWeapon) return slot;
  }
  return from;
}

bool PlayerWeapons::SelectWeapon(int slot) {
  WeaponBehavior* next = Weapon(slot);
  if (!next || !next->haveWeapon) return false;
  // Choosing the weapon already in hand counts as success, but neither cancels its reload nor
  // restarts the switch timer.
  if (slot == currentWeapon) return true;
  // Must come before currentWeapon changes, since CurrentWeapon() looks the old weapon up through
  // it.
  if (WeaponBehavior* old = CurrentWeapon()) old->Holster();
  currentWeapon = slot;
  ShowOnly(slot);
  switchDoneAt_ = Time::time() + switchTime;
  return true;
}

void PlayerWeapons::ShowOnly(int slot) {
  for (int i = 0; i < slotCount(); ++i)
    if (GameObject* go = weaponOrder[static_cast<size_t>(i)].get()) go->SetActive(i == slot);
}

void PlayerWeapons::Update() {
  InputControl* in = input.get();
  if (!in) return;
  in->Refresh();
  // The latches are left alone while dead or paused, so a button held since before a pause does
  // not count as a new press afterwards.
  if ((fpsPlayer && fpsPlayer->dead) || Time::timeScale() == 0.0f) return;

  // One switch per push of the wheel (the panel's button holds 0.1 until it is let go).
  const bool wheel = in->mouseWheel != 0.0f;
  if (wheel && !wheelLatched_)
    SelectWeapon(NextOwnedSlot(currentWeapon, in->mouseWheel > 0 ? 1 : -1));
  wheelLatched_ = wheel;

  // One throw per press; holding the button does not throw again after the recovery time.
  if (in->grenadeHold && !grenadeLatched_) ThrowGrenade();
  grenadeLatched_ = in->grenadeHold;
}

bool PlayerWeapons::ThrowGrenade() {
  WeaponBehavior* g = Weapon(kGrenadeSlot);
  if (!g || g->ammo <= 0 || Time::time() < nextThrowAt_) return false;
  FPSPlayer* player = fpsPlayer.get();
  Camera* cam = player ? player->camera() : MainCamera();
  if (!cam) return false;
  Transform* view = cam->transform();
  const glm::vec3 from = view->position() + view->forward() * 0.6f - view->up() * 0.2f;
  // A fifth of the throw speed is added upwards for an arc: a speed of 10 gives 10 forwards and 2
  // up, plus the player's own velocity.
  const glm::vec3 velocity = view->forward() * g->throwSpeed + view->up() * (g->throwSpeed * 0.2f) +
                             (player ? player->velocity() : glm::vec3(0.0f));
  ExplosiveObject::SpawnGrenade(from, velocity, g->damage, g->range, g->fuseTime);
  --g->ammo;
  g->MarkThrown();
  nextThrowAt_ = Time::time() + kThrowRecovery;
  return true;
}

void PlayerWeapons::Describe(TypeBuilder<PlayerWeapons>& t) {
  t.Field("weaponOrder", &PlayerWeapons::weaponOrder)
      .Field("firstWeapon", &PlayerWeapons::firstWeapon)
      .Field("currentWeapon", &PlayerWeapons::currentWeapon)
      .Field("switchTime", &PlayerWeapons::switchTime)
      .Op("SelectWeapon", &PlayerWeapons::SelectWeaponOp)
      .Op("ThrowGrenade", &PlayerWeapons::ThrowGrenade);
}

RL_REGISTER(PlayerWeapons);

}  // namespace rl
