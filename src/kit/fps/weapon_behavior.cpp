/*
 * Runs a single weapon: its magazine, reload, zoom, timing and shots. Each frame Update finishes a
 * due reload, puts out the muzzle flash, lets FireStep act on the input and then reports the
 * ammunition. FireStep turns held buttons into single presses and branches on the weapon's kind: a
 * gun goes through FireOneShot to ShootRays, a melee weapon to Swing, and a grenade back to
 * PlayerWeapons. The input and the player are reached through the PlayerWeapons found in Awake.
 * Damage to NPC zones is not applied here but reported through the kit's hooks.
 */
#include "kit/fps/weapon_behavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/kit_effects.h"
#include "kit/fps/kit_physics.h"
#include "kit/fps/player_weapons.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

// Shared by all weapons: once one of them has raised the panel, EmptyGun does nothing for any of
// them until the flag is false again.
bool WeaponBehavior::showVideoScreen = false;

namespace {
/// A direction inside a cone of `degrees` half-angle around `dir` (uniform over the disc).
glm::vec3 Spread(const glm::vec3& dir, float degrees) {
  // With no spread the direction comes back unchanged and no random numbers are drawn.
  if (degrees <= 0.0f) return dir;
  // The helper must not run parallel to dir, or the cross product shrinks to nothing and cannot be
  // normalized; steep aims therefore use the x axis.
  const glm::vec3 helper = std::abs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 right = glm::normalize(glm::cross(helper, dir));
  const glm::vec3 up = glm::cross(dir, right);
  const float angle = Random::Range(0.0f, 6.2831853f);
  // The square root keeps hits even over the disc's area instead of crowding the middle: a random
  // 0.25 lands at half the radius, inside which lies a quarter of the area. The tangent turns the
  // angle into a radius at distance 1, about 0.087 for 5 degrees.
  const float radius = std::sqrt(Random::value()) * std::tan(glm::radians(degrees));
  return glm::normalize(dir + right * (std::cos(angle) * radius) + up * (std::sin(angle) * radius));
}

/// The line a shot follows from the camera's centre: the camera may show only part of the
/// recoil kick (reduced shake), the aim always keeps all of it.
Ray AimRay(const Camera& cam, const FPSPlayer* player) {
  Ray ray = cam.ViewportPointToRay({0.5f, 0.5f});
  const float hidden = player ? player->hiddenKick() : 0.0f;
  if (hidden != 0.0f) {
    const glm::vec3 right = cam.transform()->rotation() * glm::vec3(1, 0, 0);
    // Turning about the negative right axis makes a positive hidden kick lift the aim, restoring
    // the part the camera does not show.
    ray.direction = glm::normalize(glm::angleAxis(glm::radians(hidden), -right) * ray.direction);
  }
  return ray;
}

/// Where shots leave the gun, relative to the camera.
glm::vec3 MuzzlePoint(const Transform& view) {
  return view.position() + view.forward() * 0.6f + view.right() * 0.15f - view.up() * 0.12f;
}
}  // namespace

void WeaponBehavior::Awake() {
  weapons_ = gameObject()->GetComponentInParent<PlayerWeapons>();
  audio_ = gameObject()->GetComponentInParent<AudioSource>();
}

// ShowOnly deactivates the weapons not in hand, so a hidden weapon keeps no zoom, reload or burst.
void WeaponBehavior::OnDisable() { Holster(); }

// Dropping a reload halfway costs no ammunition, because rounds move only when ReloadStep
// completes it. The reload has to be started again from the beginning.
void WeaponBehavior::Holster() {
  zoomed_ = false;
  reloading_ = false;
  burstLeft_ = 0;
  if (GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

void WeaponBehavior::Update() {
  PlayerWeapons* pw = weapons_.get();
  InputControl* in = pw ? pw->input.get() : nullptr;
  FPSPlayer* player = pw ? pw->fpsPlayer.get() : nullptr;
  if (in) in->Refresh();

  // Runs before FireStep so that a reload due this frame is complete in time for a shot in the
  // same frame.
  ReloadStep();
  // Real time is used so the flash goes out on schedule even when the game is slowed or paused. A
  // value of -1 means no flash is waiting to be put out.
  if (flashUntil_ >= 0.0 && Time::realtime() >= flashUntil_) {
    flashUntil_ = -1.0;
    if (GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
  }
  if (in && !(player && player->dead) && Time::timeScale() > 0.0f) {
    if (pw->switching()) {
      // Presses made while the weapon comes up are not kept for later.
      fireLatched_ = in->fireHold;
      zoomLatched_ = in->zoomPress;
      reloadLatched_ = in->reloadPress;
    } else {
      FireStep(*in, player);
    }
  }
  // The ammunition text follows the weapon in hand every frame, melee or not, after the
  // frame's shots.
  KitHooks::Get().ammoCount(static_cast<float>(ammo), static_cast<float>(bulletsLeft));
}

void WeaponBehavior::FireStep(InputControl& in, FPSPlayer* player) {
  const double now = Time::time();

  const bool zoomEdge = in.zoomPress && !zoomLatched_;
  zoomLatched_ = in.zoomPress;
  // The latch was already updated above, so a zoom press refused during a reload is used up and
  // does not take effect later.
  if (zoomEdge && canZoom && kind == WeaponKind::Gun && !reloading_) zoomed_ = !zoomed_;

  const bool reloadEdge = in.reloadPress && !reloadLatched_;
  reloadLatched_ = in.reloadPress;
  if (reloadEdge) Reload();

  // An emptied magazine reloads by itself when the game allows it.
  if (kind == WeaponKind::Gun && !reloading_ && bulletsLeft <= 0 && ammo > 0 &&
      KitHooks::Get().autoReloadAllowed.CallOr(true)) {
    // Starts a reload just as Reload() does, but without a press. With reloading_ set, the check
    // further down also stops any shot this frame.
    reloading_ = true;
    reloadDoneAt_ = now + reloadTime;
    zoomed_ = false;
    PlayClip(reloadSnd);
  }

  // The press edge matters only for bursts and the empty click. Ordinary fire follows the hold
  // itself, so a button held through a weapon switch starts firing once the weapon is up.
  const bool pressEdge = in.fireHold && !fireLatched_;
  fireLatched_ = in.fireHold;
  bool wants = in.fireHold;
  if (burstFire) {
    // A burst runs to its end after the button is let go, and a new press in the middle sets the
    // count back to full. The lower bound of 1 makes a burstShots of zero still fire once.
    if (pressEdge) burstLeft_ = std::max(1, burstShots);
    wants = burstLeft_ > 0;
  }
  if (!wants || reloading_ || now < nextFireAt_) return;

  switch (kind) {
    case WeaponKind::Unarmed:
      burstLeft_ = 0;
      return;
    case WeaponKind::Melee:
      Swing(player);
      break;
    case WeaponKind::Grenade:
      // ThrowGrenade applies its own reserve and recovery checks, so a throw can be refused here
      // although fireRate has run out.
      if (weapons_) weapons_->ThrowGrenade();
      burstLeft_ = 0;
      break;
    case WeaponKind::Gun:
      // Reached when the reserve is empty too, or when the game does not allow automatic reloads.
      // The click sounds once per press instead of every frame the button is held, and the early
      // return leaves the fire timer untouched.
      if (bulletsLeft <= 0) {
        burstLeft_ = 0;
        if (pressEdge) PlayClip(noAmmoSnd);
        if (ammo <= 0) EmptyGun();
        return;
      }
      FireOneShot();
      break;
  }
  // Timed from this frame and not from when the shot was due, so at most one shot leaves per frame
  // and the real rate can fall slightly below 1 / fireRate. A burst of 3 counts down 2, 1, 0 at
  // these intervals.
  nextFireAt_ = now + fireRate;
  if (burstLeft_ > 0) --burstLeft_;
}

// Repeats the kind, reload and magazine checks because it is also exposed as an operation in
// Describe. It neither tests nor sets the fire timer, so a direct call fires regardless of
// fireRate.
bool WeaponBehavior::FireOneShot() {
  if (kind != WeaponKind::Gun || reloading_ || bulletsLeft <= 0) return false;
  PlayerWeapons* pw = weapons_.get();
  FPSPlayer* player = pw ? pw->fpsPlayer.get() : nullptr;
  --bulletsLeft;
  ++shotsFired_;
  damageAmt = damage;
  // The rays go out before the recoil is added, so a shot follows the aim as it was before its own
  // kick.
  ShootRays(player);
  if (player) player->AddRecoil(zoomed_ ? recoil * 0.5f : recoil);
  lastShotAt_ = Time::time();
  Flash();
  EjectShell(player);
  PlayClip(fireSnd);
  return true;
}

void WeaponBehavior::ShootRays(FPSPlayer* player) {
  Camera* cam = player ? player->camera() : MainCamera();
  if (!cam) return;
  const Ray centre = AimRay(*cam, player);
  const glm::vec3 muzzle = MuzzlePoint(*cam->transform());
  const float cone = CurrentSpread(player);
  KitHooks& hooks = KitHooks::Get();
  bool hitZone = false;
  // Each pellet gets its own direction, ray and hit report. The lower bound fires one ray even
  // when projectileCount is zero.
  for (int i = 0; i < std::max(1, projectileCount); ++i) {
    const glm::vec3 dir = Spread(centre.direction, cone);
    // Rays start at the camera so that hits agree with the centre of the screen; only the tracer
    // is drawn from the muzzle.
    const auto hit = kit::CastRay(centre.origin, dir, range, kShotMask);
    const glm::vec3 end = hit ? hit->point : centre.origin + dir * range;
    if (effects && automatic()) kit::SpawnTracer(muzzle, end);
    if (!hit) continue;
    if (hit->object->layer() == kNpcHitLayer) {
      hooks.zoneStruck(*hit->object, hit->point, dir);
      // The |= matters: a short-circuiting || would stop reporting pellets to the game after the
      // first one that counted.
      hitZone |= hooks.weaponHit.CallOr(false, *hit->object, damageAmt);
    }
    kit::PushBody(*hit, dir * force);
    if (effects) kit::SpawnImpact(hit->point, hit->normal, hit->object);
  }
  // Called once per shot, however many pellets struck.
  if (hitZone && player) player->UpdateHitTime();
}

void WeaponBehavior::EjectShell(FPSPlayer* player) {
  if (!effects) return;
  Camera* cam = player ? player->camera() : MainCamera();
  if (!cam) return;
  const Transform& view = *cam->transform();
  effects::Shell(view.position() + view.forward() * 0.35f + view.right() * 0.2f - view.up() * 0.1f,
                 view.right() * 0.9f + view.forward() * 0.2f);
}

void WeaponBehavior::Swing(FPSPlayer* player) {
  lastShotAt_ = Time::time();
  Camera* cam = player ? player->camera() : MainCamera();
  if (!cam) return;
  damageAmt = damage;
  const Ray centre = AimRay(*cam, player);
  // Played before the ray is cast, so a swing that hits nothing is heard as well.
  PlayClip(fireSnd);
  const auto hit = kit::CastRay(centre.origin, centre.direction, range, kShotMask);
  if (!hit) return;
  if (hit->object->layer() != kNpcHitLayer) {
    kit::PushBody(*hit, centre.direction * force);
    return;
  }
  KitHooks::Get().zoneStruck(*hit->object, hit->point, centre.direction);
  if (KitHooks::Get().weaponHit.CallOr(false, *hit->object, damageAmt) && player)
    player->UpdateHitTime();
  kit::PushBody(*hit, centre.direction * force);
}

void WeaponBehavior::Reload() {
  // A full magazine, or a reload already running, ignores the request, so pressing again cannot
  // restart the timer.
  if (kind != WeaponKind::Gun || reloading_ || bulletsLeft >= bulletsPerClip) return;
  if (ammo <= 0) {
    if (bulletsLeft <= 0) EmptyGun();
    return;
  }
  reloading_ = true;
  reloadDoneAt_ = Time::time() + reloadTime;
  zoomed_ = false;
  PlayClip(reloadSnd);
}

void WeaponBehavior::ReloadStep() {
  if (!reloading_ || Time::time() < reloadDoneAt_) return;
  reloading_ = false;
  // Moves what the magazine lacks, limited by the reserve. With a clip of 12, 5 loaded and 60
  // spare, 7 move, leaving 12 and 53; with only 3 spare, 3 move, leaving 8 and 0. The inner max
  // keeps the upper limit from dropping below 0, which std::clamp does not permit.
  const int moved = std::clamp(bulletsPerClip - bulletsLeft, 0, std::max(ammo, 0));
  bulletsLeft += moved;
  ammo -= moved;
}

void WeaponBehavior::EmptyGun() {
  if (showVideoScreen) return;
  // Set before the hook is called, so the flag is already up while the hook runs.
  showVideoScreen = true;
  KitHooks::Get().showVideoPanel();
}

void WeaponBehavior::FireManually() {}

// PlayerWeapons calls this on the grenade slot's weapon after a throw, so quick throws are
// recorded even when another weapon is in hand.
void WeaponBehavior::MarkThrown() { lastShotAt_ = Time::time(); }

// Zoom replaces the whole spread, including the penalty for moving. Unzoomed, moveSpread is added
// once the player's speed passes 0.5.
float WeaponBehavior::CurrentSpread(const FPSPlayer* player) const {
  if (zoomed_) return zoomSpread;
  const bool moving = player && player->moveSpeed() > 0.5f;
  return spread + (moving ? moveSpread : 0.0f);
}

void WeaponBehavior::PlayClip(const ClipPtr& clip) {
  if (clip && audio_) audio_->PlayOneShot(clip);
}

void WeaponBehavior::Flash() {
  // A weapon with its own flash object shows it for 0.05 seconds, and Update hides it on the first
  // frame after that. This happens even with effects off; the light below is for weapons without
  // such an object.
  if (GameObject* flash = muzzleFlash.get()) {
    flash->SetActive(true);
    flashUntil_ = Time::realtime() + 0.05;
    return;
  }
  if (!effects) return;
  PlayerWeapons* pw = weapons_.get();
  FPSPlayer* player = pw ? pw->fpsPlayer.get() : nullptr;
  if (Camera* cam = player ? player->camera() : MainCamera())
    kit::SpawnMuzzleGlow(MuzzlePoint(*cam->transform()), cam->transform()->forward());
}

// The reload and zoom states are published through getters alone, while the listed fields are
// bound directly to the members.
void WeaponBehavior::Describe(TypeBuilder<WeaponBehavior>& t) {
  t.Field("kind", &WeaponBehavior::kind)
      .Field("haveWeapon", &WeaponBehavior::haveWeapon)
      .Field("ammo", &WeaponBehavior::ammo)
      .Field("bulletsLeft", &WeaponBehavior::bulletsLeft)
      .Field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
      .Field("damage", &WeaponBehavior::damage)
      .Field("damageAmt", &WeaponBehavior::damageAmt)
      .Field("fireRate", &WeaponBehavior::fireRate)
      .Field("range", &WeaponBehavior::range)
      .Field("burstFire", &WeaponBehavior::burstFire)
      .Field("burstShots", &WeaponBehavior::burstShots)
      .Field("projectileCount", &WeaponBehavior::projectileCount)
      .Field("spread", &WeaponBehavior::spread)
      .Field("recoil", &WeaponBehavior::recoil)
      .Field("reloadTime", &WeaponBehavior::reloadTime)
      .Field("canZoom", &WeaponBehavior::canZoom)
      .Field("zoomFov", &WeaponBehavior::zoomFov)
      .Field("effects", &WeaponBehavior::effects)
      .Field("fireSnd", &WeaponBehavior::fireSnd)
      .Field("reloadSnd", &WeaponBehavior::reloadSnd)
      .Field("noAmmoSnd", &WeaponBehavior::noAmmoSnd)
      .Property("reloading", [](const WeaponBehavior& w) { return w.reloading(); })
      .Property("zoomed", [](const WeaponBehavior& w) { return w.zoomed(); })
      .Static("showVideoScreen", &WeaponBehavior::showVideoScreen)
      .Op("Reload", &WeaponBehavior::Reload)
      .Op("FireManually", &WeaponBehavior::FireManually)
      .Op("FireOneShot", &WeaponBehavior::FireOneShot);
}

RL_REGISTER(WeaponBehavior);

}  // namespace rl
