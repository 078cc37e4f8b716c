#pragma once
// The weapon package's controller on a sentry gun or any armed object: its list of launchers,
// fired by index.
#include <vector>

#include "platform/component.h"

namespace rl {

class WeaponLauncher;

class WeaponController : public Component {
  RL_COMPONENT(WeaponController)
 public:
  /// The launchers, fired by index; when empty at Awake, the launchers on this object and
  /// its descendants, in hierarchy order.
  std::vector<Ref<WeaponLauncher>> WeaponLists;
  /// The launcher fired last (LaunchWeapon without an index fires it).
  int CurrentWeapon = 0;

  /// Fires launcher `index` (as its FireRate allows) and makes it the current one; true when
  /// it fired. An index outside WeaponLists, or a launcher that is gone, fires nothing.
  bool LaunchWeapon(int index);
  bool LaunchWeapon() { return LaunchWeapon(CurrentWeapon); }
  /// The launcher at `index`, or null.
  WeaponLauncher* Launcher(int index) const;
  int launcherCount() const { return static_cast<int>(WeaponLists.size()); }

  void Awake() override;
  static void Describe(TypeBuilder<WeaponController>& t);

 private:
  bool LaunchOp(int index) { return LaunchWeapon(index); }
};

}  // namespace rl
