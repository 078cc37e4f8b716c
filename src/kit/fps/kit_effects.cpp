#include "kit/fps/kit_effects.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "kit/fps/fps_player.h"
#include "kit/kit_layers.h"
#include "platform/game_object.h"
#include "platform/rendering.h"

namespace rl::kit {

namespace {
float g_flashStrength = 1.0f;
}  // namespace

void SetFlashStrength(float strength) { g_flashStrength = std::clamp(strength, 0.0f, 1.0f); }
float FlashStrength() { return g_flashStrength; }

void SpawnTracer(const glm::vec3& from, const glm::vec3& to) { effects::Tracer(from, to); }

SurfaceKind SurfaceOf(const GameObject* object) {
  if (!object) return SurfaceKind::Dirt;
  if (object->layer() == kNpcHitLayer) return SurfaceKind::Flesh;
  const MeshRenderer* look = object->GetComponent<MeshRenderer>();
  if (!look) look = object->GetComponentInChildren<MeshRenderer>();
  if (!look) return SurfaceKind::Dirt;
  const glm::vec4& c = look->material.color;
  if (look->material.specular >= 0.4f) return SurfaceKind::Metal;
  if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) return SurfaceKind::Snow;
  // Warm browns of middle value: planks, crates, fences.
  if (c.r > c.g && c.g > c.b && c.r - c.b > 0.15f && c.r > 0.3f && c.r < 0.75f)
    return SurfaceKind::Wood;
  return SurfaceKind::Dirt;
}

void SpawnImpact(const glm::vec3& point, const glm::vec3& normal, const GameObject* object) {
  effects::Impact(point, normal, SurfaceOf(object));
}

void SpawnMuzzleGlow(const glm::vec3& point, const glm::vec3& direction) {
  // The player's weapon draws its own flash in the first-person layer; the world gets the light.
  (void)direction;
  effects::MuzzleLight(point, g_flashStrength);
}

void SpawnBlast(const glm::vec3& point, float radius) {
  // Reduced flashes keep the fireball and smoke but nearly none of the white flash.
  effects::Explosion(point, radius, FlashStrength() < 1.0f ? 0.15f : 1.0f);
  // The shock wave: strong close by, fading with distance, felt up to six radii away.
  if (FPSPlayer* player = FindFirst<FPSPlayer>()) {
    const float d = glm::distance(player->transform()->position(), point);
    const float reach = std::max(radius, 1.0f) * 6.0f;
    if (d < reach) player->AddShake(1.0f - d / reach);
  }
}

}  // namespace rl::kit
