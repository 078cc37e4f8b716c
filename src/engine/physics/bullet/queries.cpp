// Ray casts and sphere overlaps. Bullet's filter groups are not used: each callback asks our
// tags for the layer mask and the trigger choice (per collider for a body's compound).
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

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

  // Works on the whole object, so a compound passes when any of its layers is in the mask. With
  // layers 1 and 3 (0b1010) and mask 0b1000 it is admitted, and Resolve must still turn away a hit
  // on its layer 1 child.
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
    btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    return Record(result.m_collisionObject, child, result.m_hitFraction, normal);
  }

  /// Keeps a hit at `fraction` of the ray; returns the fraction that later hits must beat.
  btScalar Record(const btCollisionObject* object, int child, btScalar fraction,
                  const btVector3& normal) {
    ColliderId id = filter.Resolve(object, child);
    // Returning the fraction unchanged lets the ray pass through a masked-out child and still find
    // what lies behind it.
    if (id == ColliderId::None) return m_closestHitFraction;
    auto [it, fresh] = hits.try_emplace(id, Hit{fraction, normal});
    if (!fresh && fraction < it->second.fraction) it->second = {fraction, normal};
    // With all set the fraction stays at its starting 1, so surfaces behind the first hit are
    // still reported.
    if (all) return m_closestHitFraction;
    m_closestHitFraction = fraction;
    // hasHit() tests this pointer, and Raycast relies on it.
    m_collisionObject = object;
    return fraction;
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
    // A positive distance is a gap; exact touching counts as overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may pass the pair in either order, so the probe is found by address and the index
    // taken from the other side.
    bool probeFirst = w0->getCollisionObject() == &probe;
    ColliderId id = filter.Resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                   probeFirst ? index1 : index0);
    if (id != ColliderId::None) found.insert(id);
    return 0;
  }

  const QueryFilter& filter;
  const btCollisionObject& probe;
  // A set, because one collider can give several contact points.
  std::set<ColliderId> found;
};

// Exact ray tests for the shapes most colliders are. Both answer the fraction of the segment
// from `a` to `b` (in the shape's frame) where it enters the shape, and the outward normal
// there; a segment that starts inside enters nothing, as with Bullet's convex ray test.
struct Entry {
  btScalar fraction;
  btVector3 normal;
};

// Clips the segment against the three pairs of faces: the latest entry and the earliest exit bound
// the part inside. For half extents of 1, a = (-3, 0, 0) and b = (3, 0, 0), x gives t0 = 2/6 and
// t1 = 4/6, y and z are skipped, and the result is fraction 1/3 with normal (-1, 0, 0).
std::optional<Entry> EnterBox(const btVector3& half, const btVector3& a, const btVector3& b) {
  btVector3 d = b - a;
  btScalar enter = 0.0f;
  btScalar leave = 1.0f;
  int face = -1;
  btScalar side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Running parallel to these faces, the segment misses unless it already lies between them;
    // going on would divide by zero or nearly so.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return std::nullopt;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i];
    btScalar t1 = (half[i] - a[i]) / d[i];
    btScalar outward = -1.0f;  // moving up the axis, it comes in through the lower face
    if (t0 > t1) {
      std::swap(t0, t1);
      outward = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      face = i;
      side = outward;
    }
    leave = std::min(leave, t1);
    // enter starts at 0 and leave at 1, so a box behind a or beyond b also fails here.
    if (enter > leave) return std::nullopt;
  }
  // A start exactly on the surface ends here too, since its t0 is at most 0 on each axis.
  if (face < 0) return std::nullopt;  // it starts inside
  btVector3 normal(0, 0, 0);
  normal[face] = side;
  return Entry{enter, normal};
}

// Solves |a + t * d| = radius for t. With radius 1, a = (-3, 0, 0) and b = (3, 0, 0): dd = 36, ad
// = -18, aa = 8, disc = 36, so t = (18 - 6) / 36 = 1/3.
std::optional<Entry> EnterSphere(btScalar radius, const btVector3& a, const btVector3& b) {
  btVector3 d = b - a;
  btScalar dd = d.dot(d);
  btScalar ad = a.dot(d);
  btScalar aa = a.dot(a) - radius * radius;
  if (aa <= 0.0f || dd <= 0.0f) return std::nullopt;  // it starts inside
  btScalar disc = ad * ad - dd * aa;
  if (disc < 0.0f) return std::nullopt;
  // The smaller root is the entry; it is negative when the sphere lies behind a.
  btScalar t = (-ad - std::sqrt(disc)) / dd;
  if (t < 0.0f || t > 1.0f) return std::nullopt;
  return Entry{t, (a + d * t) / radius};
}

// Walks the broadphase along the ray like btCollisionWorld::rayTest, answering boxes and
// spheres exactly and leaving every other shape to Bullet.
struct RayWalk : btBroadphaseRayCallback {
  // Fills the fields the broadphase reads for its bounds tests: the inverse direction, its signs
  // and the ray's length. from and to must differ, or there is no direction to normalize.
  RayWalk(RayCollector& collector, const btVector3& from, const btVector3& to)
      : collector(collector), from(from), to(to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    // This is the full length of the ray, and it is not shortened as hits come in; the fraction
    // test in process drops farther boxes and spheres.
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!collector.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& placed = object->getWorldTransform();
    int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
      // A rigid transform keeps proportions, so a fraction found in the shape's frame holds for
      // the world ray too.
      btTransform local = placed.inverse();
      btVector3 a = local * from;
      btVector3 b = local * to;
      // The box extents include the margin because Bullet stores them shrunk by it.
      std::optional<Entry> entry =
          type == BOX_SHAPE_PROXYTYPE
              ? EnterBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), a, b)
              : EnterSphere(static_cast<const btSphereShape*>(shape)->getRadius(), a, b);
      // Strictly less: in closest mode an equal or farther entry is dropped, and in all mode an
      // entry exactly at the far end is.
      if (entry && entry->fraction < collector.m_closestHitFraction) {
        // The normal is turned back to world axes; -1 means no child.
        collector.Record(object, -1, entry->fraction, placed.getBasis() * entry->normal);
      }
      return true;
    }
    btTransform fromT(btQuaternion::getIdentity(), from);
    btTransform toT(btQuaternion::getIdentity(), to);
    // Hits found here come back through addSingleResult, so Record applies the same rules to them.
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object), shape,
                                    placed, collector);
    return true;
  }

  RayCollector& collector;
  btVector3 from;
  btVector3 to;
};

void CastRay(btBroadphaseInterface& broadphase, RayCollector& collector, const btVector3& from,
             const btVector3& to) {
  RayWalk walk(collector, from, to);
  broadphase.rayTest(from, to, walk);
}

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
  // Written as negated comparisons so that NaN is refused along with zero and negative values; an
  // infinite maxDistance passes and is cut to kMaxRayLength below.
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return out;
  glm::vec3 dir = direction / length;
  float reach = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * reach);

  // The collector keeps a reference to filter, so filter must outlive it.
  QueryFilter filter{*this, layerMask, triggers == TriggerQuery::Include};
  RayCollector collector(filter, true);
  CastRay(*broadphase_, collector, from, to);
  for (const auto& [id, hit] : collector.hits) {
    RayHit h;
    // Resolve lets through only ids with a record, so the lookup can be dereferenced.
    FillOwner(*Collider(id), h);
    h.distance = hit.fraction * reach;
    h.point = origin + dir * h.distance;
    h.normal = glm::normalize(ToGlm(hit.normal));
    out.push_back(h);
  }
  // Equal distances fall back to the collider id, so the order is repeatable.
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
  CastRay(*broadphase_, collector, ToBt(origin), ToBt(origin + dir * reach));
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
  // Radius 0 is accepted as a point; negative and NaN radii give an empty result.
  if (!(radius >= 0.0f)) return out;
  btSphereShape sphere(radius);
  // The probe is never added to the world, and the collector recognises it by its address.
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
