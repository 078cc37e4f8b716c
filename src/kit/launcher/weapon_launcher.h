#pragma once
// One launcher of the weapon package (a sentry gun's barrel, a rocket pod): at most one shot
// every FireRate seconds of game time, each shot one or more projectiles made by Missile,
// given their Owner and sent along the muzzle's forward axis with some spread.
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio_clip.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class AudioSource;

/// Makes one projectile at rest at a place, ready to be launched (see BuildProjectile).
using ProjectileFactory =
    std::function<GameObject*(const glm::vec3& position, const glm::quat& rotation)>;

class WeaponLauncher : public Component {
  RL_COMPONENT(WeaponLauncher)
 public:
  /// Makes the projectiles; unset: BuildProjectile's plain glowing round.
  ProjectileFactory Missile;
  /// Seconds of game time between shots.
  float FireRate = 0.1f;
  /// Launch speed of the projectiles, units per second.
  float MissileSpeed = 40.0f;
  /// Projectiles per shot.
  int NumBullet = 1;
  /// Spread cone half-angle, degrees.
  float Spread = 0.0f;
  /// Shots never run out; otherwise each shot takes one from Ammo and none fires at 0.
  bool InfinityAmmo = true;
  int Ammo = 30;
  /// Where projectiles leave and which way they fly (this object when unset).
  Ref<GameObject> Muzzle;
  ClipPtr SoundGun;

  /// Fires one shot if FireRate allows it (and ammunition is left); true when it fired.
  bool Shoot();
  /// True when a shot now would fire.
  bool CanShoot() const;
  int shotsFired() const { return shots_; }
  /// The projectiles of the last shot (gone ones test false).
  const std::vector<Ref<GameObject>>& lastProjectiles() const { return last_; }

  void Awake() override;
  static void Describe(TypeBuilder<WeaponLauncher>& t);

 private:
  GameObject* MakeProjectile(const glm::vec3& position, const glm::quat& rotation) const;
  glm::vec3 SpreadDirection(const Transform& from) const;

  Ref<AudioSource> audio_;
  std::vector<Ref<GameObject>> last_;
  double nextShotAt_ = -1e300;
  int shots_ = 0;
};

}  // namespace rl
