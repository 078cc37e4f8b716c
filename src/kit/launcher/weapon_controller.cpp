/*
 * Fires one of several launchers by index. Awake fills the list only if it was left empty,
 * Launcher turns an index into a pointer or null, and LaunchWeapon goes through it before it
 * shoots.
 */
#include "kit/launcher/weapon_controller.h"

#include "kit/launcher/weapon_launcher.h"
#include "platform/game_object.h"

namespace rl {

void WeaponController::Awake() {
  if (!WeaponLists.empty()) return;
  for (WeaponLauncher* l : gameObject()->GetComponentsInChildren<WeaponLauncher>(true))
    WeaponLists.emplace_back(l);
}

WeaponLauncher* WeaponController::Launcher(int index) const {
  if (index < 0 || index >= launcherCount()) return nullptr;
  return WeaponLists[static_cast<size_t>(index)].get();
}

bool WeaponController::LaunchWeapon(int index) {
  WeaponLauncher* launcher = Launcher(index);
  if (!launcher) return false;
  // The choice sticks even if Shoot then refuses because the launcher is still waiting.
  CurrentWeapon = index;
  return launcher->Shoot();
}

void WeaponController::Describe(TypeBuilder<WeaponController>& t) {
  t.Field("WeaponLists", &WeaponController::WeaponLists)
      .Field("CurrentWeapon", &WeaponController::CurrentWeapon)
      .Op("LaunchWeapon", &WeaponController::LaunchOp);
}

RL_REGISTER(WeaponController);

}  // namespace rl
