#pragma once
// Building the kit's player in a scene: the object hierarchy, the components and the default
// weapon set, so scene builders and tests make the same player.
//
//   "Player_Controller"  tag Player, layer 8: CharacterController, FPSPlayer, InputControl,
//   |                    AudioSource
//   +- "FPS Player"      a marker at the player's feet
//   +- "FPS Camera"      tag MainCamera: Camera (at eye height)
//      +- "FPS Weapons"  PlayerWeapons
//         +- one object per slot, each with a WeaponBehavior (slot layout in player_weapons.h)
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "kit/fps/weapon_behavior.h"

namespace rl {

class FPSPlayer;
class InputControl;
class PlayerWeapons;
class Camera;
class CharacterController;
class GameObject;

/// The statistics of one weapon slot.
struct WeaponSpec {
  std::string name;
  WeaponKind kind = WeaponKind::Gun;
  bool haveWeapon = false;
  int ammo = 0;
  int bulletsPerClip = 0;
  float damage = 0.0f;
  float fireRate = 0.1f;
  float range = 100.0f;
  int projectileCount = 1;
  float spread = 1.0f;
  float recoil = 1.0f;
  float reloadTime = 1.5f;
  bool canZoom = true;
  float zoomFov = 40.0f;
  std::string fireClip;  ///< clip name for SoundClip, empty for none
};

/// The kit's ten slots: empty hands, the seven store weapons (pistol, assault rifle, sub-machine
/// gun, shotgun, sniper rifle, heavy sniper rifle, machine gun), grenades and the knife. Only
/// the hands and the knife are owned before availability is applied.
const std::vector<WeaponSpec>& DefaultWeaponSpecs();

/// Copies a spec's statistics into a weapon (full magazine).
void ApplyWeaponSpec(WeaponBehavior& weapon, const WeaponSpec& spec);

struct PlayerRig {
  GameObject* root = nullptr;
  FPSPlayer* player = nullptr;
  InputControl* input = nullptr;
  PlayerWeapons* weapons = nullptr;
  Camera* camera = nullptr;
  CharacterController* controller = nullptr;
};

/// Builds the player standing with its feet at `feet`, facing +Z, with the given weapon slots
/// (the defaults when empty). Clips are left unset; the scene builder assigns them by name.
PlayerRig BuildPlayerRig(const glm::vec3& feet, const std::vector<WeaponSpec>& weapons = {});

}  // namespace rl
