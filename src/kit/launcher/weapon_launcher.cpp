/*
 * Turns a request to shoot into launched projectiles. Shoot asks CanShoot, books the next allowed
 * time and takes ammunition, then builds each projectile through Missile or BuildProjectile, gives
 * its damage components their owner and sets it moving. The shot sound needs Awake to have run,
 * since that is where the audio source is found.
 */
#include "kit/launcher/weapon_launcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "kit/launcher/damage_base.h"
#include "kit/launcher/projectile_mover.h"
#include "platform/audio_source.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

namespace {
/// A turn whose forward (+Z) axis points along `dir` (unit).
glm::quat FacingAlong(const glm::vec3& dir) {
  // The up vector must not lie along dir, or the rotation is undefined. Within about 2.6 degrees
  // of vertical the X axis takes the place of Y.
  const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(dir, up);
}
/// Keeps the next shot's time from drifting by rounding in the clock.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void WeaponLauncher::Awake() { audio_ = gameObject()->GetComponentInParent<AudioSource>(); }

bool WeaponLauncher::CanShoot() const {
  if (!isActiveAndEnabled()) return false;
  if (!InfinityAmmo && Ammo <= 0) return false;
  // nextShotAt_ starts hugely negative, so the first shot never waits.
  return Time::time() + kTimeSlack >= nextShotAt_;
}

glm::vec3 WeaponLauncher::SpreadDirection(const Transform& from) const {
  const glm::vec3 forward = from.forward();
  if (Spread <= 0.0f) return forward;
  // The cap at 89 degrees keeps the tangent finite. A Spread of 45 gives k = 1, so each sideways
  // offset is at most as long as the forward axis.
  const float k = std::tan(glm::radians(std::min(Spread, 89.0f)));
  return glm::normalize(forward + from.right() * Random::Range(-k, k) +
                        from.up() * Random::Range(-k, k));
}

GameObject* WeaponLauncher::MakeProjectile(const glm::vec3& position,
                                           const glm::quat& rotation) const {
  if (Missile) return Missile(position, rotation);
  return BuildProjectile(position, rotation);
}

bool WeaponLauncher::Shoot() {
  if (!CanShoot()) return false;
  nextShotAt_ = Time::time() + FireRate;
  if (!InfinityAmmo) --Ammo;
  ++shots_;
  const Transform* from = Muzzle ? Muzzle->transform() : transform();
  GameObject* owner = transform()->root()->gameObject();
  last_.clear();
  // A NumBullet of 0 or less still sends one projectile, and the whole volley costs one round of
  // Ammo.
  for (int i = 0; i < std::max(1, NumBullet); ++i) {
    const glm::vec3 dir = SpreadDirection(*from);
    GameObject* go = MakeProjectile(from->position(), FacingAlong(dir));
    if (!go) continue;
    std::vector<DamageBase*> damages = go->GetComponentsInChildren<DamageBase>(true);
    for (DamageBase* d : damages) d->Owner = owner;
    if (auto* mover = go->GetComponent<ProjectileMover>())
      mover->Launch(dir * MissileSpeed, owner);
    else if (auto* body = go->GetComponent<Rigidbody>())
      body->set_velocity(dir * MissileSpeed);
    // Called last, so Owner and the launch speed are already set when a damage component hears of
    // the launch.
    for (DamageBase* d : damages) d->OnLaunched(*this);
    last_.emplace_back(go);
  }
  if (AudioSource* audio = audio_.get(); audio && SoundGun) audio->PlayOneShot(SoundGun);
  return true;
}

void WeaponLauncher::Describe(TypeBuilder<WeaponLauncher>& t) {
  t.Field("FireRate", &WeaponLauncher::FireRate)
      .Field("MissileSpeed", &WeaponLauncher::MissileSpeed)
      .Field("NumBullet", &WeaponLauncher::NumBullet)
      .Field("Spread", &WeaponLauncher::Spread)
      .Field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
      .Field("Ammo", &WeaponLauncher::Ammo)
      .Field("Muzzle", &WeaponLauncher::Muzzle)
      .Property("shotsFired", [](const WeaponLauncher& l) { return l.shotsFired(); })
      .Op("Shoot", &WeaponLauncher::Shoot);
}

RL_REGISTER(WeaponLauncher);

}  // namespace rl
