#pragma once
// A sentry gun on the weapon package: it picks the nearest object carrying one of its target
// tags and fires its weapon controller's launchers at it. ShootTarget turns towards the target
// while the player is within 16 and fires when the target is inside a narrow cone ahead,
// picking afresh every 3 seconds; AutoFire sweeps round and fires; None just fires.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class WeaponController;
class WeaponLauncher;

class AILook : public Component {
  RL_COMPONENT(AILook)
 public:
  enum class SELECT_MODE : std::int32_t { ShootTarget = 0, AutoFire = 1, None = 2 };

  /// ShootTarget works only while the player is closer than this.
  static constexpr float kPlayerRange = 16.0f;
  /// Fires when the dot product of the unit direction to the target and its forward axis is
  /// above this (about 25.8 degrees off the axis).
  static constexpr float kFireCone = 0.9f;
  /// Seconds after a pick at which ShootTarget drops its target to pick again.
  static constexpr double kRetargetSeconds = 3.0;
  /// AutoFire's sweep, degrees per frame about the vertical axis.
  static constexpr float kSweepDegreesPerFrame = 1.5f;
  /// AutoFire's launcher fires at most every this many seconds.
  static constexpr float kAutoFireRate = 0.3f;
  /// Turn rate of ShootTarget: the share of the way per second.
  static constexpr float kTurnRate = 3.0f;

  SELECT_MODE selectMode = SELECT_MODE::ShootTarget;
  Ref<WeaponLauncher> weaponLauncher;  ///< taken in AutoFire mode
  std::vector<std::string> TargetTag{"Enemy"};
  int indexWeapon = 0;  ///< the launcher fired: drawn at random with every pick
  Ref<GameObject> target;
  Ref<WeaponController> weapon;
  float timeAIattack = 0.0f;  ///< game time of the last pick
  float distance = 0.0f;      ///< last distance to the player

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<AILook>& t);

 private:
  void Fire();
  void PickTarget();
  void ShootTargetStep(GameObject& aim);
};

}  // namespace rl
