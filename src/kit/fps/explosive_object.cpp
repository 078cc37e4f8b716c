/*
 * Runs an explosive from its fuse to its removal. Start turns the fuse length into a deadline on
 * the game clock, Update watches that deadline, and Detonate does the whole blast in one call: it
 * gathers the colliders in the sphere, deals damage and pushes, then leaves an effect and a sound
 * behind. ShareAt is the one place where distance becomes damage. The detonated_ flag ties the
 * fuse and direct calls together, so whichever comes first wins.
 */
#include "kit/fps/explosive_object.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "kit/fps/fps_player.h"
#include "kit/fps/kit_effects.h"
#include "kit/fps/kit_physics.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "kit/npc/character_damage.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

// The length is read once, so fuseTime has to be set before Start runs; a longer fuse set later
// does not move the deadline.
void ExplosiveObject::Start() { fuseEndsAt_ = Time::time() + fuseTime; }

void ExplosiveObject::Update() {
  // The fuseTime test is needed because with 0 the deadline equals the start time and would count
  // as reached at once.
  if (!detonated_ && fuseTime > 0.0f && Time::time() >= fuseEndsAt_) Detonate();
}

// With 200 damage and a radius of 8, a distance of 6 gives 200 * (1 - 0.75) = 50. A radius of 0 or
// less returns early, before the division.
float ExplosiveObject::ShareAt(float distance) const {
  if (blastRadius <= 0.0f) return 0.0f;
  return explosionDamage * std::clamp(1.0f - distance / blastRadius, 0.0f, 1.0f);
}

void ExplosiveObject::Detonate() {
  if (detonated_) return;
  // Set before any damage or hook call, so a Detonate called from one of those returns at once
  // instead of looping.
  detonated_ = true;
  const glm::vec3 centre = transform()->position();
  GameObject* self = gameObject();
  KitHooks& hooks = KitHooks::Get();
  std::vector<const Object*> hurt;  // the player and kit NPCs take one share each
  auto once = [&hurt](const Object* who) {
    if (std::find(hurt.begin(), hurt.end(), who) != hurt.end()) return false;
    hurt.push_back(who);
    return true;
  };

  for (const kit::BlastTarget& t : kit::CollidersInSphere(centre, blastRadius)) {
    // Colliders under the same root as the explosive are left out, so it neither hurts nor pushes
    // its own parts.
    if (!t.object || t.object->transform()->root() == self->transform()->root()) continue;
    if (kit::Shielded(centre, t)) continue;
    const float distance = glm::length(t.centre - centre);
    const float share = ShareAt(distance);
    if (t.object->layer() == kNpcHitLayer) {
      // Zones skip the once() test: each zone collider reports its own share.
      if (share >= 1.0f) {
        // Stored before the hooks run, so a listener can read the share of the zone being struck.
        explosionDamageAmt = share;
        const glm::vec3 away = t.centre - centre;
        const float len = glm::length(away);
        hooks.zoneStruck(*t.object, t.centre, len > 1e-4f ? away / len : glm::vec3(0, 1, 0));
        hooks.explosionHit.CallOr(false, *t.object, share);
      }
    } else if (FPSPlayer* player = t.object->GetComponentInParent<FPSPlayer>()) {
      // once() comes last on purpose: a collider with no share does not use up the player's single
      // blow.
      if (damagesPlayer && share > 0.0f && once(player)) player->ApplyDamage(share, transform());
    } else if (CharacterDamage* npc = t.object->GetComponentInParent<CharacterDamage>()) {
      if (share > 0.0f && once(npc)) {
        const glm::vec3 dir =
            distance > 1e-3f ? (t.centre - centre) / distance : glm::vec3(0, 1, 0);
        npc->ApplyDamage(share, dir, centre, transform(), false, true);
      }
    }
    // The distance runs to the target's centre, which can lie beyond the radius; without this test
    // the factor would turn negative and pull the body inwards. At distance 2 of 8 a force of 15
    // gives 11.25.
    if (explosionForce > 0.0f && distance < blastRadius) {
      const glm::vec3 away = distance > 1e-3f ? (t.centre - centre) / distance : glm::vec3(0, 1, 0);
      kit::PushBody(t, away * explosionForce * (1.0f - distance / blastRadius));
    }
  }

  kit::SpawnBlast(centre, blastRadius);
  if (explosionSnd) {
    // The sound gets its own object because this one is destroyed just below.
    GameObject* sound = GameObject::Create("BlastSound");
    sound->transform()->set_position(centre);
    sound->AddComponent<AudioSource>()->PlayOneShot(explosionSnd);
    GameObject::Destroy(sound, 4.0);
  }
  GameObject::Destroy(gameObject());
}

ExplosiveObject* ExplosiveObject::SpawnGrenade(const glm::vec3& position, const glm::vec3& velocity,
                                               float damage, float radius, float fuse) {
  GameObject* go = GameObject::Create("Grenade");
  // The collision rule at the end works by layer, so the grenade depends on being in this one.
  go->set_layer(kProjectileLayer);
  go->transform()->set_position(position);
  go->transform()->localScale = glm::vec3(0.14f);
  auto* mesh = go->AddComponent<MeshRenderer>();
  mesh->mesh = MeshKind::Sphere;
  mesh->material.color = {0.22f, 0.28f, 0.18f, 1.0f};
  auto* shape = go->AddComponent<SphereCollider>();
  shape->bounciness = 0.35f;
  shape->friction = 0.8f;
  auto* body = go->AddComponent<Rigidbody>();
  body->mass = 0.4f;
  body->angularDrag = 0.5f;
  body->set_velocity(velocity);
  auto* bomb = go->AddComponent<ExplosiveObject>();
  bomb->explosionDamage = damage;
  bomb->blastRadius = radius;
  bomb->fuseTime = fuse;
  // Thrown from inside the player's reach: the grenade never bumps the thrower.
  Physics::IgnoreLayerCollision(kProjectileLayer, kPlayerLayer);
  return bomb;
}

void ExplosiveObject::Describe(TypeBuilder<ExplosiveObject>& t) {
  t.Field("explosionDamage", &ExplosiveObject::explosionDamage)
      .Field("blastRadius", &ExplosiveObject::blastRadius)
      .Field("explosionForce", &ExplosiveObject::explosionForce)
      .Field("fuseTime", &ExplosiveObject::fuseTime)
      .Field("damagesPlayer", &ExplosiveObject::damagesPlayer)
      .Field("explosionSnd", &ExplosiveObject::explosionSnd)
      .Field("explosionDamageAmt", &ExplosiveObject::explosionDamageAmt)
      .Property("detonated", [](const ExplosiveObject& e) { return e.detonated(); })
      .Op("Detonate", &ExplosiveObject::Detonate);
}

RL_REGISTER(ExplosiveObject);

}  // namespace rl
