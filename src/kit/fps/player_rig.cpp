/*
 * Holds the default weapon table and assembles the player's object hierarchy from it or from a
 * caller's list. BuildPlayerRig makes the root first, then the camera under it, the weapon list
 * under the camera and one object per spec under the list, with ApplyWeaponSpec filling in each
 * weapon. The position of a spec in the list becomes its slot number, so the order must match the
 * slot constants in player_weapons.h. The references between player, input and weapons are joined
 * last, once all three exist.
 */
#include "kit/fps/player_rig.h"

#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_view_model.h"
#include "kit/kit_layers.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {

namespace {
// The root sits at the middle of the capsule, so half of this height, 0.9, separates it from the
// feet.
constexpr float kCapsuleHeight = 1.8f;
constexpr float kCapsuleRadius = 0.4f;
}  // namespace

// Built once on first use and returned by reference. Row order is slot order: the grenades must
// stay at index 8 and the knife at index 9. Damage is per pellet, so the shotgun's 8 pellets of 15
// can deal 120 in one shot.
const std::vector<WeaponSpec>& DefaultWeaponSpecs() {
  using K = WeaponKind;
  // name, kind, owned, ammo, clip, damage, rate, range, pellets, spread, recoil, reload,
  // zoom, zoom fov, clip name
  static const std::vector<WeaponSpec> specs = {
      {"Hands", K::Unarmed, true, 0, 0, 0, 0.5f, 0, 1, 0, 0, 0, false, 60, ""},
      {"Pistol", K::Gun, false, 60, 12, 25, 0.25f, 60, 1, 1.0f, 1.5f, 1.2f, true, 45,
       "pistol_shot"},
      {"Assault Rifle", K::Gun, false, 150, 30, 30, 0.1f, 100, 1, 1.5f, 1.0f, 1.8f, true, 40,
       "rifle_shot"},
      {"SMG", K::Gun, false, 180, 35, 20, 0.07f, 60, 1, 2.5f, 0.7f, 1.6f, true, 45, "rifle_shot"},
      {"Shotgun", K::Gun, false, 40, 8, 15, 0.8f, 30, 8, 5.0f, 4.0f, 2.5f, false, 60,
       "shotgun_shot"},
      {"Sniper Rifle", K::Gun, false, 30, 5, 100, 1.2f, 300, 1, 0.5f, 3.0f, 2.5f, true, 15,
       "sniper_shot"},
      {"Heavy Sniper", K::Gun, false, 20, 5, 150, 1.5f, 400, 1, 0.5f, 4.0f, 3.0f, true, 10,
       "sniper_shot"},
      {"Machine Gun", K::Gun, false, 300, 100, 35, 0.09f, 120, 1, 3.0f, 1.2f, 4.0f, true, 40,
       "rifle_shot"},
      // Grenades: damage is the blast's, range its radius; thrown with the grenade button.
      {"Grenades", K::Grenade, false, 0, 0, 200, 1.0f, 8, 1, 0, 0, 0, false, 60, ""},
      {"Knife", K::Melee, true, 0, 0, 50, 0.5f, 1.8f, 1, 0, 0, 0, false, 60, ""},
  };
  return specs;
}

// The spec's name and fireClip are not copied here; BuildPlayerRig uses the name for the weapon's
// object.
void ApplyWeaponSpec(WeaponBehavior& w, const WeaponSpec& s) {
  w.kind = s.kind;
  w.haveWeapon = s.haveWeapon;
  w.ammo = s.ammo;
  w.bulletsPerClip = s.bulletsPerClip;
  // The magazine is filled on top of the reserve, not out of it: the pistol starts with 12 loaded
  // and 60 spare, 72 rounds in all.
  w.bulletsLeft = s.bulletsPerClip;
  w.damage = s.damage;
  w.damageAmt = s.damage;
  w.fireRate = s.fireRate;
  w.range = s.range;
  w.projectileCount = s.projectileCount;
  w.spread = s.spread;
  w.recoil = s.recoil;
  w.reloadTime = s.reloadTime;
  w.canZoom = s.canZoom;
  w.zoomFov = s.zoomFov;
}

PlayerRig BuildPlayerRig(const glm::vec3& feet, const std::vector<WeaponSpec>& weapons) {
  const std::vector<WeaponSpec>& specs = weapons.empty() ? DefaultWeaponSpecs() : weapons;
  PlayerRig rig;
  rig.root = GameObject::Create("Player_Controller");
  rig.root->set_tag("Player");
  rig.root->set_layer(kPlayerLayer);
  // Lifts the root from the feet to the capsule's middle: feet at y = 0 put the root at y = 0.9.
  rig.root->transform()->set_position(feet + glm::vec3(0.0f, kCapsuleHeight * 0.5f, 0.0f));

  rig.controller = rig.root->AddComponent<CharacterController>();
  rig.controller->radius = kCapsuleRadius;
  rig.controller->height = kCapsuleHeight;
  rig.controller->stepOffset = 0.35f;
  // Weapons find this source by searching their parents and play their one-shot clips through it.
  rig.root->AddComponent<AudioSource>()->playOnAwake = false;
  rig.input = rig.root->AddComponent<InputControl>();
  rig.player = rig.root->AddComponent<FPSPlayer>();

  GameObject* marker = GameObject::Create("FPS Player");
  marker->transform()->SetParent(rig.root->transform(), false);
  // Undoes the half-height lift, which brings the marker back to the feet.
  marker->transform()->localPosition = {0.0f, -kCapsuleHeight * 0.5f, 0.0f};

  GameObject* cam = GameObject::Create("FPS Camera");
  cam->set_tag("MainCamera");
  cam->transform()->SetParent(rig.root->transform(), false);
  // eyeHeight is measured from the root, so the camera ends up 0.9 + eyeHeight above the feet.
  cam->transform()->localPosition = {0.0f, rig.player->eyeHeight, 0.0f};
  rig.camera = cam->AddComponent<Camera>();
  rig.camera->fieldOfView = rig.player->normalFov;
  rig.camera->nearClipPlane = 0.05f;

  GameObject* list = GameObject::Create("FPS Weapons");
  list->transform()->SetParent(cam->transform(), false);
  rig.weapons = list->AddComponent<PlayerWeapons>();
  list->AddComponent<WeaponViewModel>()->weapons = rig.weapons;
  for (const WeaponSpec& s : specs) {
    GameObject* w = GameObject::Create(s.name);
    w->set_layer(kPlayerLayer);
    // Parented before the WeaponBehavior is added, so the weapon list and the audio source are
    // already above it when its Awake searches the parents.
    w->transform()->SetParent(list->transform(), false);
    ApplyWeaponSpec(*w->AddComponent<WeaponBehavior>(), s);
    rig.weapons->weaponOrder.emplace_back(w);
  }

  // With these set here, PlayerWeapons::Start has no need to search the parents for its player and
  // input.
  rig.player->cameraObject = cam;
  rig.player->input = rig.input;
  rig.player->playerWeapons = rig.weapons;
  rig.input->fpsPlayer = rig.player;
  rig.weapons->fpsPlayer = rig.player;
  rig.weapons->input = rig.input;
  return rig;
}

}  // namespace rl
