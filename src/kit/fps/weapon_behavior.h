#pragma once
// One weapon of the player: ammunition in reserve and in the magazine, fire rate, automatic or
// burst fire, reload by button and by itself, the scope, recoil and spread, and the shot: a
// ray from the camera whose hit on an NPC body zone (layer 13) goes to the game.
#include <glm/vec3.hpp>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace rl {

class FPSPlayer;
class InputControl;
class PlayerWeapons;
class AudioSource;
class GameObject;

enum class WeaponKind {
  Unarmed = 0,  ///< empty hands: nothing to fire
  Gun = 1,      ///< ray shots from a magazine
  Melee = 2,    ///< a short ray per swing, no ammunition
  Grenade = 3,  ///< thrown from the reserve (the grenade slot)
};

class WeaponBehavior : public Component {
  RL_COMPONENT(WeaponBehavior)
 public:
  WeaponKind kind = WeaponKind::Gun;
  /// The player owns this weapon (weapon availability sets it).
  bool haveWeapon = false;

  // --- ammunition
  /// Rounds in reserve (grenades: grenades left).
  int ammo = 60;
  /// Rounds in the magazine.
  int bulletsLeft = 12;
  /// Magazine size.
  int bulletsPerClip = 12;
  /// Class-wide: the empty-gun video offer is up (set by the kit, cleared by the game).
  static bool showVideoScreen;

  // --- firing
  /// Damage per hit of one ray (grenades: the blast's full damage).
  float damage = 20.0f;
  /// The damage of the shot being fired (each ray of it); what the game's hit hook receives.
  float damageAmt = 20.0f;
  /// Seconds between shots (melee: between swings).
  float fireRate = 0.1f;
  /// Reach of the shot (grenades: the blast radius).
  float range = 100.0f;
  /// False: fires for as long as fire is held. True: a press fires one burst of `burstShots`.
  bool burstFire = false;
  int burstShots = 1;
  /// Rays per shot (a shotgun's pellets).
  int projectileCount = 1;
  /// Spread cone half-angle, degrees: standing, moving (added), zoomed (replaces).
  float spread = 1.0f;
  float moveSpread = 2.0f;
  float zoomSpread = 0.1f;
  /// View kick per shot, degrees.
  float recoil = 1.0f;
  /// Impulse given to a rigid body that a ray hits.
  float force = 2.0f;
  /// Seconds a reload takes.
  float reloadTime = 1.5f;

  // --- scope
  bool canZoom = true;
  /// Field of view while zoomed (the sniper rifles' scope is narrow).
  float zoomFov = 40.0f;

  // --- grenades (kind Grenade)
  float throwSpeed = 14.0f;
  float fuseTime = 3.0f;

  // --- look and sound
  /// Shown briefly at every shot (may be unset; a small glow is spawned instead).
  Ref<GameObject> muzzleFlash;
  /// Spawns tracers and hit sparks with the shots.
  bool effects = true;
  ClipPtr fireSnd;
  ClipPtr reloadSnd;
  ClipPtr noAmmoSnd;

  // --- state
  bool reloading() const { return reloading_; }
  bool zoomed() const { return zoomed_; }
  /// Shots fired since the weapon was created (every ray batch counts once).
  int shotsFired() const { return shotsFired_; }
  /// Game time of the last shot, swing or throw (negative before the first).
  double lastShotAt() const { return lastShotAt_; }
  /// Half-angle of the cone the next shot is spread in, degrees: the zoom's, or the hip's with
  /// the moving share while the player walks.
  float CurrentSpread(const FPSPlayer* player) const;
  /// Game time the running reload ends.
  double reloadDoneAt() const { return reloadDoneAt_; }
  /// Fires fast enough to count as automatic (tracers show its stream of shots).
  bool automatic() const { return kind == WeaponKind::Gun && fireRate <= 0.12f; }
  /// Marks a throw (the grenade slot's throw is made by the weapon list).
  void MarkThrown();

  // --- operations
  /// Starts a reload when the magazine is not full and there is a reserve. With no reserve and
  /// an empty magazine it is the empty-gun case (the video offer).
  void Reload();
  /// Kept for the control panel's fire-button release; firing follows the input flags, so
  /// this does nothing.
  void FireManually();
  /// Fires one shot now if the weapon can (ammunition, not reloading); true when it fired.
  bool FireOneShot();
  /// Leaves the scope and stops any reload (when the weapon is put away).
  void Holster();

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  static void Describe(TypeBuilder<WeaponBehavior>& t);

 private:
  friend class PlayerWeapons;
  void FireStep(InputControl& in, FPSPlayer* player);
  void ReloadStep();
  void EmptyGun();
  void ShootRays(FPSPlayer* player);
  void Swing(FPSPlayer* player);
  void EjectShell(FPSPlayer* player);
  void Throw(FPSPlayer* player);
  void PlayClip(const ClipPtr& clip);
  void Flash();

  Ref<PlayerWeapons> weapons_;
  Ref<AudioSource> audio_;
  bool reloading_ = false;
  double reloadDoneAt_ = 0.0;
  double nextFireAt_ = 0.0;
  double flashUntil_ = -1.0;
  bool fireLatched_ = false;
  bool zoomLatched_ = false;
  bool reloadLatched_ = false;
  bool zoomed_ = false;
  int burstLeft_ = 0;
  int shotsFired_ = 0;
  double lastShotAt_ = -1e9;
};

}  // namespace rl
