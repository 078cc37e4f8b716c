// Contact events after each step: collision-enter from the solver's contact manifolds, and
// trigger enter/stay/exit from exact tests of every trigger against what its bounds touch.
#include <map>

#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"

namespace rl::physics {
namespace {

// A new solid contact counts once the shapes are this close. Resting contacts hover around
// zero, so a pair already touching stays touching while Bullet keeps any point for it.
constexpr float kEnterDistance = 0.005f;

struct Touch {
  float distance = 0.0f;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  // from the pair's second collider towards its first
  float impulse = 0.0f;
};

ColliderPair Ordered(ColliderId a, ColliderId b) {
  return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
}

// Collects the colliders a trigger truly overlaps (some contact point at distance <= 0).
struct TriggerOverlap : btCollisionWorld::ContactResultCallback {
  TriggerOverlap(const BulletWorld& world, const btCollisionObject& trigger)
      : world(world), trigger(trigger) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
    bool triggerFirst = w0->getCollisionObject() == &trigger;
    const btCollisionObject* other =
        triggerFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderId id = world.ColliderOf(other, triggerFirst ? index1 : index0);
    if (id != ColliderId::None) found.push_back(id);
    return 0;
  }

  const BulletWorld& world;
  const btCollisionObject& trigger;
  std::vector<ColliderId> found;
};

}  // namespace

btVector3 BulletWorld::VelocityOf(ColliderId id) const {
  const ColliderRec* rec = Collider(id);
  if (!rec || rec->body == BodyId::None) return btVector3(0, 0, 0);
  return bodies_.at(rec->body)->velocityBeforeStep;
}

void BulletWorld::CollisionPass() {
  std::map<ColliderPair, Touch> touching;
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* body0 = manifold->getBody0();
    const btCollisionObject* body1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderId c0 = ColliderOf(body0, point.m_index0);
      ColliderId c1 = ColliderOf(body1, point.m_index1);
      const ColliderRec* r0 = Collider(c0);
      const ColliderRec* r1 = Collider(c1);
      if (!r0 || !r1 || r0->trigger || r1->trigger) continue;
      // A body may hold colliders on several layers: events keep to the matrix per collider.
      if (!matrix_.Collides(r0->layer, r1->layer)) continue;
      ColliderPair key = Ordered(c0, c1);
      bool flipped = key.first != c0;
      auto [it, fresh] = touching.try_emplace(key);
      Touch& touch = it->second;
      touch.impulse += point.getAppliedImpulse();
      if (fresh || point.getDistance() < touch.distance) {
        touch.distance = point.getDistance();
        touch.point = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        touch.normal = flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      }
    }
  }
  std::map<ColliderPair, btVector3> approach;
  for (const auto& [key, touch] : touching) {
    auto it = approach_.find(key);
    approach[key] =
        it != approach_.end() ? it->second : VelocityOf(key.second) - VelocityOf(key.first);
  }
  approach_.swap(approach);
  std::set<ColliderPair> now;
  for (const auto& [key, touch] : touching) {
    bool was = contactPairs_.count(key) != 0;
    if (!was && touch.distance > kEnterDistance) continue;
    now.insert(key);
    if (was) continue;
    ContactEvent event = MakeEvent(ContactKind::CollisionEnter, key.first, key.second);
    event.point = ToGlm(touch.point);
    event.normal = ToGlm(touch.normal);
    event.impulse = touch.impulse;
    event.relativeVelocity = ToGlm(approach_[key]);
    events_.push_back(event);
  }
  contactPairs_.swap(now);
}

void BulletWorld::TriggerPass() {
  // The broadphase already holds every pair whose bounds overlap and that the filter lets
  // through; each one with a trigger is confirmed exactly here.
  std::set<ColliderPair> now;
  btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const ObjectTag* t0 = TagOf(o0);
    const ObjectTag* t1 = TagOf(o1);
    if (!t0 || !t1 || (!t0->trigger && !t1->trigger)) continue;
    btCollisionObject* trigger = t0->trigger ? o0 : o1;
    btCollisionObject* other = t0->trigger ? o1 : o0;
    TriggerOverlap overlap(*this, *trigger);
    world_->contactPairTest(trigger, other, overlap);
    ColliderId triggerId = TagOf(trigger)->collider;
    bool bothTriggers = t0->trigger && t1->trigger;
    for (ColliderId otherId : overlap.found) {
      const ColliderRec* rec = Collider(otherId);
      if (!rec || !matrix_.Collides(Collider(triggerId)->layer, rec->layer)) continue;
      now.insert(bothTriggers ? Ordered(triggerId, otherId) : ColliderPair{triggerId, otherId});
    }
  }
  for (const ColliderPair& pair : triggerPairs_) {
    if (!now.count(pair))
      events_.push_back(MakeEvent(ContactKind::TriggerExit, pair.first, pair.second));
  }
  for (const ColliderPair& pair : now) {
    bool was = triggerPairs_.count(pair) != 0;
    events_.push_back(MakeEvent(was ? ContactKind::TriggerStay : ContactKind::TriggerEnter,
                                pair.first, pair.second));
  }
  triggerPairs_.swap(now);
}

}  // namespace rl::physics
