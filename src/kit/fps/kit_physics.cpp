/*
 * Answers the kit's physics questions by wrapping the platform's ray and sphere queries, with
 * trigger volumes ignored in each of them. CastRay serves shots and returns a ShotHit.
 * CollidersInSphere serves blasts and returns BlastTargets, whose stored centre is the point
 * Shielded aims its line at. Either result can be handed to the matching PushBody, which moves
 * only bodies that physics is free to move. No state is kept between calls.
 */
#include "kit/fps/kit_physics.h"

#include <glm/geometric.hpp>

#include "kit/kit_layers.h"
#include "platform/physics_components.h"

namespace rl::kit {

namespace {
const Transform* RootOf(const GameObject* go) {
  const Transform* t = go->transform();
  while (t->parent()) t = t->parent();
  return t;
}

// A null on either side gives false, so a CastRay call without an ignoreRoot skips nothing.
bool SameRoot(const GameObject* a, const GameObject* b) { return a && b && RootOf(a) == RootOf(b); }

glm::vec3 ColliderCentre(const Collider& c) {
  const Transform* t = c.transform();
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return t->TransformPoint(box->center);
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return t->TransformPoint(s->center);
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) return t->TransformPoint(cap->center);
  // The controller's centre offset is scaled but not rotated, unlike the other shapes, which go
  // through the full transform.
  if (auto* cc = dynamic_cast<const CharacterController*>(&c))
    return t->position() + cc->center * t->lossyScale();
  return t->position();
}
}  // namespace

std::optional<ShotHit> CastRay(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, std::uint32_t layerMask,
                               const GameObject* ignoreRoot) {
  RaycastHit hit;
  if (!Physics::Raycast(origin, direction, hit, maxDistance, layerMask,
                        QueryTriggerInteraction::Ignore))
    return std::nullopt;
  if (!SameRoot(hit.gameObject(), ignoreRoot))
    return ShotHit{hit.collider.get(), hit.gameObject(), hit.point, hit.normal, hit.distance};
  // The nearest hit is the shooter's own body: look past it (the rarer, dearer question).
  for (const RaycastHit& h : Physics::RaycastAll(origin, direction, maxDistance, layerMask,
                                                 QueryTriggerInteraction::Ignore)) {
    // Returning the first foreign hit gives the nearest one only while RaycastAll lists its hits
    // from near to far.
    if (SameRoot(h.gameObject(), ignoreRoot)) continue;
    return ShotHit{h.collider.get(), h.gameObject(), h.point, h.normal, h.distance};
  }
  return std::nullopt;
}

std::vector<BlastTarget> CollidersInSphere(const glm::vec3& centre, float radius,
                                           std::uint32_t layerMask) {
  std::vector<BlastTarget> out;
  for (Collider* c :
       Physics::OverlapSphere(centre, radius, layerMask, QueryTriggerInteraction::Ignore))
    out.push_back({c, c->gameObject(), ColliderCentre(*c)});
  return out;
}

bool Shielded(const glm::vec3& from, const BlastTarget& target) {
  const glm::vec3 d = target.centre - from;
  const float dist = glm::length(d);
  // Closer than a thousandth of a unit there is no usable direction, and d / dist would blow up,
  // so the target counts as exposed.
  if (dist < 1e-3f) return false;
  // Only level geometry shields: moving bodies, characters and body zones do not.
  auto shields = [&target](const RaycastHit& hit) {
    Collider* c = hit.collider.get();
    if (!c || c == target.collider || SameRoot(hit.gameObject(), target.object)) return false;
    // An attached rigid body rules the collider out as cover even when that body is kinematic.
    if (c->attachedRigidbody() || c->kind() == Collider::Kind::Character) return false;
    return hit.gameObject()->layer() != kNpcHitLayer;
  };
  RaycastHit first;
  if (!Physics::Raycast(from, d / dist, first, dist, Physics::kAllLayers,
                        QueryTriggerInteraction::Ignore))
    return false;
  // The target itself was struck first, so nothing stands in front and the costlier query is
  // skipped.
  if (first.collider.get() == target.collider) return false;
  if (shields(first)) return true;
  // The first hit was something that gives no cover, such as a loose crate, but a wall may still
  // stand behind it. Any one shielding hit settles it, so the order of hits is irrelevant here.
  for (const RaycastHit& hit : Physics::RaycastAll(from, d / dist, dist, Physics::kAllLayers,
                                                   QueryTriggerInteraction::Ignore))
    if (shields(hit)) return true;
  return false;
}

void PushBody(const ShotHit& hit, const glm::vec3& impulse) {
  if (!hit.collider) return;
  // Applying the impulse at the struck point lets an off-centre hit spin the body as well as push
  // it.
  if (Rigidbody* body = hit.collider->attachedRigidbody(); body && !body->isKinematic)
    body->AddForceAtPosition(impulse, hit.point, ForceMode::Impulse);
}

void PushBody(const BlastTarget& target, const glm::vec3& impulse) {
  if (!target.collider) return;
  // No point of application is given, so a blast adds no spin; the caller's impulse already
  // carries the direction.
  if (Rigidbody* body = target.collider->attachedRigidbody(); body && !body->isKinematic)
    body->AddForce(impulse, ForceMode::Impulse);
}

}  // namespace rl::kit
