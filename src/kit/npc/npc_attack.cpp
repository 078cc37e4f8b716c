/*
 * Resolves an NPC's shot at once as a ray, with no projectile. FireOneShot picks the origin and a
 * scattered direction, plays the sound, casts the ray, draws the effects and passes a body zone
 * hit to the game through KitHooks. It does not check fireRate, so the caller sets the pace.
 */
#include "kit/npc/npc_attack.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "kit/fps/kit_effects.h"
#include "kit/fps/kit_physics.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace rl {

namespace {
/// What an NPC shot does to a zone: a token point, whatever the zone or the weapon.
constexpr float kNpcShotAmount = 1.0f;
}  // namespace

void NPCAttack::Awake() { audio_ = gameObject()->GetComponentInParent<AudioSource>(); }

bool NPCAttack::FireOneShot() {
  ++shots_;
  Transform* from = muzzle ? muzzle->transform() : transform();
  const glm::vec3 origin =
      muzzle ? from->position() : from->position() + glm::vec3(0.0f, shotHeight, 0.0f);
  glm::vec3 dir = from->forward();
  if (inaccuracy > 0.0f) {
    // At the default 2 degrees k is about 0.035, so over 60 units a shot strays up to about 2.1
    // units along each axis.
    const float k = std::tan(glm::radians(inaccuracy));
    dir = glm::normalize(dir + from->right() * Random::Range(-k, k) +
                         from->up() * Random::Range(-k, k));
  }
  if (audio_ && fireSnd) audio_->PlayOneShot(fireSnd);
  const GameObject* self = transform()->root()->gameObject();
  const auto hit = kit::CastRay(origin, dir, range, kShotMask, self);
  if (effects) {
    kit::SpawnTracer(origin, hit ? hit->point : origin + dir * range);
    if (hit) kit::SpawnImpact(hit->point, hit->normal, hit->object);
  }
  // Other surfaces get the tracer and impact effects but are never reported to the hooks.
  if (!hit || hit->object->layer() != kNpcHitLayer) return false;
  KitHooks::Get().zoneStruck(*hit->object, hit->point, dir);
  return KitHooks::Get().npcHit.CallOr(false, *hit->object, kNpcShotAmount);
}

void NPCAttack::Describe(TypeBuilder<NPCAttack>& t) {
  t.Field("range", &NPCAttack::range)
      .Field("inaccuracy", &NPCAttack::inaccuracy)
      .Field("fireRate", &NPCAttack::fireRate)
      .Field("effects", &NPCAttack::effects)
      .Op("FireOneShot", &NPCAttack::FireOneShot);
}

RL_REGISTER(NPCAttack);

}  // namespace rl
