// Ray casts and sphere overlaps. Bullet's filter groups are not used: each callback asks our
// tags for the layer mask and the trigger choice (per collider for a body's compound).
#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"

namespace rl::physics {
namespace {

// Longer rays are cut here: single-precision hit fractions lose centimetres beyond it.
constexpr float kMaxRayLength = 10000.0f;

struct QueryFilter {
  const BulletWorld& world;
  std::uint32_t layerMask;
  bool includeTriggers;

  bool Admits(const btCollisionObject* object) const {
    const ObjectTag* tag = TagOf(object);
    if (!tag || (tag->trigger && !includeTriggers)) return false;
    return (tag->layers & layerMask) != 0;
  }
  /// The collider hit, or None when its own layer is masked out.
  ColliderId Resolve(const btCollisionObject* object, int child) const {
    ColliderId id = world.ColliderOf(object, child);
    const ColliderRec* rec = world.Collider(id);
    if (!rec || !(LayerBit(rec->layer) & layerMask)) return ColliderId::None;
    return id;
  }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const QueryFilter& filter, bool all) : filter(filter), all(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // A compound reports its child index as the "triangle" of the hit.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderId id = filter.Resolve(result.m_collisionObject, child);
    if (id == ColliderId::None) return m_closestHitFraction;
    btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    auto [it, fresh] = hits.try_emplace(id, Hit{result.m_hitFraction, normal});
    if (!fresh && result.m_hitFraction < it->second.fraction)
      it->second = {result.m_hitFraction, normal};
    if (all) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    return result.m_hitFraction;
  }

  struct Hit {
    float fraction;
    btVector3 normal;
  };
  const QueryFilter& filter;
  bool all;
  std::map<ColliderId, Hit> hits;  // nearest hit per collider
};

struct SphereCollector : btCollisionWorld::ContactResultCallback {
  SphereCollector(const QueryFilter& filter, const btCollisionObject& probe)
      : filter(filter), probe(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
    bool probeFirst = w0->getCollisionObject() == &probe;
    ColliderId id = filter.Resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                   probeFirst ? index1 : index0);
    if (id != ColliderId::None) found.insert(id);
    return 0;
  }

  const QueryFilter& filter;
  const btCollisionObject& probe;
  std::set<ColliderId> found;
};

template <class Hit>
void FillOwner(const ColliderRec& rec, Hit& hit) {
  hit.collider = rec.id;
  hit.body = rec.body;
  hit.character = rec.character;
  hit.userId = rec.userId;
  hit.user = rec.user;
}

}  // namespace

std::vector<RayHit> BulletWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            TriggerQuery triggers) const {
  std::vector<RayHit> out;
  float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return out;
  glm::vec3 dir = direction / length;
  float reach = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * reach);

  QueryFilter filter{*this, layerMask, triggers == TriggerQuery::Include};
  RayCollector collector(filter, true);
  world_->rayTest(from, to, collector);
  for (const auto& [id, hit] : collector.hits) {
    RayHit h;
    FillOwner(*Collider(id), h);
    h.distance = hit.fraction * reach;
    h.point = origin + dir * h.distance;
    h.normal = glm::normalize(ToGlm(hit.normal));
    out.push_back(h);
  }
  std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
  });
  return out;
}

std::optional<RayHit> BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           TriggerQuery triggers) const {
  float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return std::nullopt;
  glm::vec3 dir = direction / length;
  float reach = std::min(maxDistance, kMaxRayLength);

  QueryFilter filter{*this, layerMask, triggers == TriggerQuery::Include};
  RayCollector collector(filter, false);
  world_->rayTest(ToBt(origin), ToBt(origin + dir * reach), collector);
  if (!collector.hasHit()) return std::nullopt;
  // The closest-hit mode narrows the ray as it goes, so the nearest entry is the answer.
  auto best = std::min_element(
      collector.hits.begin(), collector.hits.end(),
      [](const auto& a, const auto& b) { return a.second.fraction < b.second.fraction; });
  RayHit h;
  FillOwner(*Collider(best->first), h);
  h.distance = best->second.fraction * reach;
  h.point = origin + dir * h.distance;
  h.normal = glm::normalize(ToGlm(best->second.normal));
  return h;
}

std::vector<OverlapHit> BulletWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask, TriggerQuery triggers) {
  std::vector<OverlapHit> out;
  if (!(radius >= 0.0f)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  QueryFilter filter{*this, layerMask, triggers == TriggerQuery::Include};
  SphereCollector collector(filter, probe);
  world_->contactTest(&probe, collector);
  for (ColliderId id : collector.found) {
    OverlapHit h;
    FillOwner(*Collider(id), h);
    out.push_back(h);
  }
  return out;
}

}  // namespace rl::physics
