/*
 * Makes a figure known to the other NPCs and picks its target. Start joins a registry and
 * OnDestroy leaves it; in between, FindNearestTarget walks the registry's list and filters by
 * faction, range and sight. CanSee casts a ray from eye to eye for the last of these tests.
 */
#include "kit/npc/ai.h"

#include <limits>

#include <glm/geometric.hpp>

#include "kit/fps/kit_physics.h"
#include "kit/kit_layers.h"
#include "kit/npc/npc_registry.h"
#include "platform/game_object.h"

namespace rl {

glm::vec3 AI::EyePosition() const { return transform()->position() + glm::vec3(0, eyeHeight, 0); }

bool AI::IsHostileTo(const AI& other) const {
  return &other != this && factionNum != other.factionNum;
}

bool AI::CanSee(const AI& other) const {
  const glm::vec3 from = EyePosition();
  const glm::vec3 to = other.EyePosition();
  const glm::vec3 d = to - from;
  const float dist = glm::length(d);
  // Eyes at practically the same point count as seen; this also keeps the division by dist below
  // away from zero.
  if (dist < 1e-4f) return true;
  // Body zones of figures do not block sight; walls, crates and the ground do.
  const std::uint32_t mask = kShotMask & ~LayerBit(kNpcHitLayer);
  const auto hit =
      kit::CastRay(from, d / dist, dist, mask, gameObject()->transform()->root()->gameObject());
  if (!hit) return true;
  // Roots are compared because the ray may strike a child object of the other figure.
  return hit->object->transform()->root() == other.gameObject()->transform()->root();
}

AI* AI::FindNearestTarget() const {
  NPCRegistry* registry = npcRegistryObj ? npcRegistryObj.get() : NPCRegistry::Current();
  if (!registry) return nullptr;
  AI* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  const glm::vec3 here = transform()->position();
  for (const Ref<AI>& r : registry->List()) {
    AI* other = r.get();
    if (!other || !IsHostileTo(*other) || !other->isActiveAndEnabled()) continue;
    const float dist = glm::length(other->transform()->position() - here);
    // The distance test comes before the ray cast to save rays: after a visible figure at 10
    // units, one at 20 is dropped without a ray.
    if (dist > sightRange || dist >= bestDist) continue;
    if (!CanSee(*other)) continue;
    best = other;
    bestDist = dist;
  }
  return best;
}

bool AI::registered() const {
  NPCRegistry* registry = npcRegistryObj ? npcRegistryObj.get() : NPCRegistry::Current();
  return registry && registry->Contains(this);
}

void AI::Start() {
  // The registry found here is kept, so OnDestroy leaves the one that was joined.
  if (!npcRegistryObj) npcRegistryObj = NPCRegistry::Current();
  if (NPCRegistry* registry = npcRegistryObj.get()) registry->RegisterNPC(this);
}

void AI::OnDestroy() {
  if (NPCRegistry* registry = npcRegistryObj.get()) registry->UnregisterNPC(this);
}

void AI::Describe(TypeBuilder<AI>& t) {
  t.Field("factionNum", &AI::factionNum)
      .Field("sightRange", &AI::sightRange)
      .Field("eyeHeight", &AI::eyeHeight)
      .Property("registered", [](const AI& a) { return a.registered(); });
}

RL_REGISTER(AI);

}  // namespace rl
