#include "kit/fps/weapon_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_view_model.h"

namespace rl {

namespace {

constexpr std::array<std::string_view, kWeaponSlotCount> kNames = {"",
                                                                   "weapon_picture_pistol",
                                                                   "weapon_picture_rifle",
                                                                   "weapon_picture_smg",
                                                                   "weapon_picture_shotgun",
                                                                   "weapon_picture_sniper",
                                                                   "weapon_picture_heavy_sniper",
                                                                   "weapon_picture_machine_gun",
                                                                   "weapon_picture_grenade",
                                                                   "weapon_picture_knife"};

// The corners of a built-in mesh's bounds (box, sphere, cylinder and capsule alike fit in
// x, z -0.5..0.5; the round ones stand 2 tall).
void Extend(const ViewModelPart& part, glm::vec3& lo, glm::vec3& hi) {
  const float half =
      part.mesh == MeshKind::Cylinder || part.mesh == MeshKind::Capsule ? 1.0f : 0.5f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? half : -half, (i & 4) ? 0.5f : -0.5f, 1.0f);
    const glm::vec3 p(part.local * c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

}  // namespace

std::string_view WeaponPictureName(int slot) {
  return slot >= 0 && slot < kWeaponSlotCount ? kNames[slot] : std::string_view();
}

RenderFrame WeaponPictureScene(int slot, glm::ivec2 size) {
  RenderFrame frame;
  frame.sky.enabled = false;
  frame.clear_color = glm::vec3(0.0f);
  if (WeaponPictureName(slot).empty() || size.x <= 0 || size.y <= 0) return frame;
  const ViewModelDesign& design = ViewModelDesigns()[slot];
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const ViewModelPart& part : design.parts) {
    if (part.hand) continue;
    frame.instances.push_back({part.mesh, part.material, part.local, nullptr, false});
    frame.instances.back().material.casts_shadow = false;
    Extend(part, lo, hi);
  }
  if (frame.instances.empty()) return frame;

  // A long lens from the weapon's right side (+X), a little ahead of it and above: the barrel
  // (+Z) runs to the right of the picture, up stays up, and the perspective is nearly flat;
  // the slight turn shows the top and the muzzle's face, so the shapes read as solids.
  constexpr float kFov = 12.0f, kYaw = -105.0f, kPitch = 9.0f;
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  RenderCamera& camera = frame.camera;
  camera.rotation = glm::angleAxis(glm::radians(kYaw), glm::vec3(0, 1, 0)) *
                    glm::angleAxis(glm::radians(kPitch), glm::vec3(1, 0, 0));
  const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
  const glm::vec3 ahead = camera.rotation * glm::vec3(0, 0, 1);
  // The bounds' corners across and along the view, to frame them.
  glm::vec3 vlo(1e9f), vhi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const glm::vec3 v(glm::dot(c, right), glm::dot(c, up), glm::dot(c, ahead));
    vlo = glm::min(vlo, v);
    vhi = glm::max(vhi, v);
  }
  const glm::vec3 mid = (vlo + vhi) * 0.5f, span = vhi - vlo;
  const float halfHeight = std::max(span.y * 0.5f, span.x * 0.5f / aspect) * 1.08f;
  const float distance = halfHeight / std::tan(glm::radians(kFov * 0.5f)) + span.z * 0.5f;
  camera.position = right * mid.x + up * mid.y + ahead * (mid.z - distance);
  camera.fov_y_degrees = kFov;
  camera.near_plane = std::max(distance - span.z - 0.1f, 0.01f);
  camera.far_plane = distance + span.z + 0.1f;
  camera.viewport = size;

  // A studio light: a key from the front, above and behind the viewer's left shoulder, and a
  // bright cool ambient so that the dark gunmetal keeps its shapes.
  frame.light.direction = glm::vec3(-0.6f, -0.75f, -0.25f);
  frame.light.color = glm::vec3(1.0f, 0.97f, 0.92f);
  frame.light.intensity = 1.35f;
  frame.ambient = glm::vec3(0.5f, 0.52f, 0.56f);
  frame.ground_ambient = glm::vec3(0.32f, 0.31f, 0.3f);
  return frame;
}

int RegisterWeaponPictures(Renderer& renderer) {
  int registered = 0;
  for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
    const std::string_view name = WeaponPictureName(slot);
    if (name.empty()) continue;
    if (renderer.RenderSprite(name, kWeaponPictureSize, WeaponPictureScene(slot)) != kNoSprite)
      ++registered;
  }
  return registered;
}

void WeaponPictureIndicator::LateUpdate() {
  ui::Image* image = picture.get();
  if (!image) return;
  const PlayerWeapons* pw = weapons.get();
  const std::string_view name = pw ? WeaponPictureName(pw->currentWeapon) : std::string_view();
  if (image->enabled() != !name.empty()) image->set_enabled(!name.empty());
  if (!name.empty() && image->sprite != name) image->sprite = std::string(name);
}

void WeaponPictureIndicator::Describe(TypeBuilder<WeaponPictureIndicator>& t) {
  t.Field("weapons", &WeaponPictureIndicator::weapons)
      .Field("picture", &WeaponPictureIndicator::picture);
}

}  // namespace rl
