/*
 * Owns the Bullet world together with the records of colliders, bodies and characters, and runs
 * the simulation step. Calls look their id up in the record maps; an unknown id is logged and the
 * call has no effect. Setters change the record first and then bring Bullet in line: colliders
 * with an object of their own are added, removed or refiltered, while solid body colliders have
 * their body's compound rebuilt. Step simulates, refreshes bounds, lists the sleeping bodies and
 * then runs the collision and trigger passes. Events wait in events_ until TakeEvents collects
 * them.
 */
#include "engine/physics/bullet/bullet_world.h"

#include <algorithm>

#include "engine/physics/bullet/convert.h"
#include "platform/log.h"

namespace rl::physics {
namespace {

// Returns the raw pointer behind the map's owning one, or null after logging the call that used
// the id. The return type is worked out without running begin(), so an empty map is fine.
template <class Map, class Id>
auto FindIn(Map& map, Id id, const char* what, const char* call)
    -> decltype(map.begin()->second.get()) {
  auto it = map.find(id);
  if (it != map.end()) return it->second.get();
  log::Errorf("physics: ", call, ": no ", what, " ", static_cast<std::uint32_t>(id),
              " (never made, or destroyed)");
  return nullptr;
}

bool ValidLayerPair(int a, int b) {
  bool ok = a >= 0 && a < kPhysicsLayerCount && b >= 0 && b < kPhysicsLayerCount;
  if (!ok) log::Errorf("physics: layer pair ", a, ", ", b, " is outside 0..31");
  return ok;
}

}  // namespace

// Layers become bits in a 32-bit mask, so a number out of range is replaced before it gets there.
int CheckedLayer(int layer, std::uint64_t userId) {
  if (layer >= 0 && layer < kPhysicsLayerCount) return layer;
  log::Warnf("physics: collider of user ", userId, ": layer ", layer, " is outside 0..31; using 0");
  return 0;
}

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms up front
// (4.4 MiB); a level has a few hundred contacts at most, and Bullet takes more from the heap
// when a pool runs out.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}
}  // namespace

// The world gets raw pointers to the dispatcher, broadphase, solver and configuration, so these
// must exist before it and outlive it.
BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<Dispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<OverlapFilter>(matrix_)),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
  // Bullet asks the filter when a pair is formed, not on every step. Later layer changes therefore
  // need the proxies remade, which Refilter does.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Static colliders sleep and have their bounds refreshed only when the game moves them.
  world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  // Joints point at bodies: they go first.
  RemoveJointsFromWorld();
  joints_.clear();
  // Objects leave while both they and the world exist. Bullet is called directly here, as waking
  // neighbours through RemoveFromWorld would serve nothing.
  for (auto& [id, rec] : colliders_) {
    if (rec->object && rec->inWorld) world_->removeCollisionObject(rec->object.get());
  }
  for (auto& [id, body] : bodies_) {
    if (body->inWorld) world_->removeRigidBody(body->rigid.get());
  }
  characters_.clear();
  bodies_.clear();  // compounds go before the child shapes they point at
  colliders_.clear();
}

// --- lookups -----------------------------------------------------------------------------------

ColliderRec* BulletWorld::FindCollider(ColliderId id, const char* call) {
  return FindIn(colliders_, id, "collider", call);
}
const ColliderRec* BulletWorld::FindCollider(ColliderId id, const char* call) const {
  return FindIn(colliders_, id, "collider", call);
}
BodyRec* BulletWorld::FindBody(BodyId id, const char* call) {
  return FindIn(bodies_, id, "body", call);
}
const BodyRec* BulletWorld::FindBody(BodyId id, const char* call) const {
  return FindIn(bodies_, id, "body", call);
}
CharacterRec* BulletWorld::FindCharacter(CharacterId id, const char* call) {
  return FindIn(characters_, id, "character", call);
}
const CharacterRec* BulletWorld::FindCharacter(CharacterId id, const char* call) const {
  return FindIn(characters_, id, "character", call);
}

// The quiet lookup, for ids that may be None or already gone; FindCollider logs an error instead.
const ColliderRec* BulletWorld::Collider(ColliderId id) const {
  auto it = colliders_.find(id);
  return it == colliders_.end() ? nullptr : it->second.get();
}

// Translates what Bullet reports, an object and a child index, into a collider id. None means that
// nothing matches.
ColliderId BulletWorld::ColliderOf(const btCollisionObject* object, int child) const {
  const ObjectTag* tag = TagOf(object);
  if (!tag) return ColliderId::None;
  // An object made for a single collider names it in its tag. A rigid body's tag names just the
  // body, so the child index has to decide.
  if (tag->collider != ColliderId::None) return tag->collider;
  auto it = bodies_.find(tag->body);
  if (it == bodies_.end()) return ColliderId::None;
  const BodyRec& body = *it->second;
  // With a lone shape in use the child index means nothing, and the single child is the answer.
  if (body.rigid->getCollisionShape() != body.compound.get()) {
    return body.children.empty() ? ColliderId::None : body.children.front();
  }
  // With children 4 and 9, index 1 gives 9, while -1 or 2 gives None.
  if (child < 0 || child >= static_cast<int>(body.children.size())) return ColliderId::None;
  return body.children[static_cast<std::size_t>(child)];
}

// --- world -------------------------------------------------------------------------------------

void BulletWorld::SetGravity(const glm::vec3& gravity) {
  // Stored first, because ApplyMassAndFlags reads gravity_ below. That call also wakes every
  // dynamic body, so sleepers react to the change.
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bullet only re-aims awake bodies; sleeping ones would wake up with the old gravity.
  for (auto& [id, body] : bodies_) ApplyMassAndFlags(*body);
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayerPair(a, b)) return;
  // Nothing changes, so the costly remaking of proxies is skipped.
  if (matrix_.Collides(a, b) == !ignore) return;
  // The matrix changes before the refilter, which asks about each pair anew.
  matrix_.Set(a, b, !ignore);
  // Every pair of a and b has an object on layer a: refreshing those rebuilds the pairs.
  RefilterLayer(a);
}

bool BulletWorld::IsLayerCollisionIgnored(int a, int b) const {
  if (!ValidLayerPair(a, b)) return false;
  return !matrix_.Collides(a, b);
}

// Runs one step of exactly dt. The order matters: velocities are noted before the solver changes
// them, and the passes run once poses, bounds and the sleeping list are up to date.
void BulletWorld::Step(float dt) {
  // The negated test also rejects NaN.
  if (!(dt > 0.0f)) {
    log::Errorf("physics: Step(", dt, "): the step must be a positive time");
    return;
  }
  for (auto& [id, body] : bodies_) {
    if (!body->inWorld) continue;
    // For a kinematic body the velocity is distance over time: a move from x = 1 to x = 1.1 with
    // dt = 0.02 gives 5.
    const btRigidBody& rigid = *body->rigid;
    // A kinematic body moves from where it was drawn last step to its new target.
    body->velocityBeforeStep = body->kinematic
                                   ? (rigid.getWorldTransform().getOrigin() -
                                      rigid.getInterpolationWorldTransform().getOrigin()) /
                                         dt
                                   : rigid.getLinearVelocity();
  }
  SyncJoints();
  // With 0 substeps Bullet advances by dt in one go and carries no leftover time into the next
  // call.
  world_->stepSimulation(dt, 0, dt);
  for (auto& [id, body] : bodies_) {
    // Kinematic bodies placed their triggers when they were moved; dynamic ones have just been
    // moved by the solver.
    if (body->inWorld && !body->kinematic) PlaceBodyTriggers(*body);
  }
  // Bounds as they are after the move, so that triggers and queries see where things are now.
  world_->updateAabbs();
  // Rebuilt after each step for WakeAround. The pointers are raw, so DestroyBody takes its body
  // out in between.
  sleeping_.clear();
  for (auto& [id, body] : bodies_) {
    if (body->inWorld && !body->kinematic && !body->rigid->isActive())
      sleeping_.push_back(body.get());
  }
  CollisionPass();
  TriggerPass();
}

std::vector<ContactEvent> BulletWorld::TakeEvents() {
  std::vector<ContactEvent> taken;
  // The swap leaves events_ empty, so each event is handed over once.
  taken.swap(events_);
  return taken;
}

// --- static colliders and shared collider settings ---------------------------------------------

std::unique_ptr<ColliderRec> BulletWorld::NewCollider(const ColliderDesc& desc) {
  // Fills in what static and body colliders share. The record has no owner and no collision object
  // yet and is not in colliders_; the caller sees to these.
  auto rec = std::make_unique<ColliderRec>();
  rec->id = ColliderId{nextCollider_++};
  rec->kind = desc.shape;
  rec->trigger = desc.isTrigger;
  rec->layer = CheckedLayer(desc.layer, desc.userId);
  rec->userId = desc.userId;
  rec->user = desc.user;
  rec->friction = desc.friction;
  rec->restitution = desc.restitution;
  rec->local = ToBt(desc.local);
  rec->shape = BuildShape(desc);
  rec->tag.trigger = desc.isTrigger;
  rec->tag.layers = LayerBit(rec->layer);
  rec->tag.collider = rec->id;
  return rec;
}

// Gives the record its own collision object, without adding it to the world. The owner tag must be
// set before, since it picks the activation state at the end.
void BulletWorld::MakeStandaloneObject(ColliderRec& rec, const btTransform& world, int flags) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(rec.shape.shape.get());
  object->setWorldTransform(world);
  object->setInterpolationWorldTransform(world);
  // Overlaps with a trigger are still found, but push nothing.
  if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setFriction(rec.friction);
  object->setRestitution(rec.restitution);
  // Points into the heap-held record, so it stays valid when the record is moved into the map.
  object->setUserPointer(&rec.tag);
  // Static things sleep (their bounds are refreshed when moved); the rest stay awake so that
  // the world refreshes their bounds every step.
  object->forceActivationState(rec.tag.owner == OwnerKind::Static ? ISLAND_SLEEPING
                                                                  : DISABLE_DEACTIVATION);
  rec.object = std::move(object);
}

ColliderId BulletWorld::CreateStaticCollider(const ColliderDesc& desc, const Pose& pose) {
  auto rec = NewCollider(desc);
  rec->tag.owner = OwnerKind::Static;
  // The local offset is applied inside the pose: an unrotated pose at (10, 0, 0) with an offset of
  // (0, 1, 0) puts the collider at (10, 1, 0).
  MakeStandaloneObject(*rec, ToBt(pose) * rec->local, btCollisionObject::CF_STATIC_OBJECT);
  ColliderRec& placed = *rec;
  colliders_.emplace(rec->id, std::move(rec));
  SyncStandalone(placed);
  return placed.id;
}

void BulletWorld::DestroyCollider(ColliderId id) {
  ColliderRec* rec = FindCollider(id, "DestroyCollider");
  if (!rec) return;
  if (rec->body != BodyId::None || rec->character != CharacterId::None) {
    log::Errorf("physics: DestroyCollider: collider ", static_cast<std::uint32_t>(id),
                " belongs to a body or character; destroy its owner instead");
    return;
  }
  // The object leaves Bullet before the record that owns it is erased.
  if (rec->inWorld) RemoveFromWorld(*rec->object, rec->inWorld);
  // False, since the collider is about to vanish: no exits are raised and queued events naming it
  // are dropped.
  EndPairsOf(id, false);
  colliders_.erase(id);
}

void BulletWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  ColliderRec* rec = FindCollider(id, "SetColliderPose");
  if (!rec) return;
  if (rec->tag.owner != OwnerKind::Static) {
    log::Errorf("physics: SetColliderPose: collider ", static_cast<std::uint32_t>(id),
                " moves with its body or character; move that instead");
    return;
  }
  // Remembered so that WakeAround covers the place it left as well.
  btTransform was = rec->object->getWorldTransform();
  btTransform world = ToBt(pose) * rec->local;
  rec->object->setWorldTransform(world);
  rec->object->setInterpolationWorldTransform(world);
  if (rec->inWorld) {
    world_->updateSingleAabb(rec->object.get());
    WakeAround(*rec->object, &was);  // what rested on it where it was, or lies where it is
  }
}

// The result includes the local offset, so for a static collider it equals the pose it was given
// only when that offset is identity. A solid body collider has no object, and its pose is worked
// out from the body's.
Pose BulletWorld::ColliderPose(ColliderId id) const {
  const ColliderRec* rec = FindCollider(id, "ColliderPose");
  if (!rec) return {};
  if (rec->object) return ToPose(rec->object->getWorldTransform());
  const BodyRec& body = *bodies_.at(rec->body);
  return ToPose(body.rigid->getWorldTransform() * rec->local);
}

// Colliders without a body have no owner flag to obey here and count as enabled.
bool BulletWorld::OwnerEnabled(const ColliderRec& rec) const {
  if (rec.body == BodyId::None) return true;
  return bodies_.at(rec.body)->enabled;
}

// Compares the wanted state with the actual one and acts on a difference only, so repeated calls
// do no harm. Both the collider's and its body's flag must be set.
void BulletWorld::SyncStandalone(ColliderRec& rec) {
  bool wanted = rec.enabled && OwnerEnabled(rec);
  if (wanted == rec.inWorld) return;
  if (wanted) {
    world_->addCollisionObject(rec.object.get());
    rec.inWorld = true;
    WakeAround(*rec.object);
  } else {
    RemoveFromWorld(*rec.object, rec.inWorld);
    // Disabling keeps the record, so the game is told that overlaps have ended.
    EndPairsOf(rec.id, true);
  }
}

// The flag is passed by reference so that the record's inWorld is cleared together with the
// removal. Sleepers nearby are woken first, or they would stay hanging where their support was.
void BulletWorld::RemoveFromWorld(btCollisionObject& object, bool& inWorld) {
  WakeAround(object);
  // Rigid bodies need their own call, which also takes them off Bullet's list of moving bodies.
  if (btRigidBody* rigid = btRigidBody::upcast(&object)) {
    world_->removeRigidBody(rigid);
  } else {
    world_->removeCollisionObject(&object);
  }
  inWorld = false;
}

void BulletWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  ColliderRec* rec = FindCollider(id, "SetColliderEnabled");
  if (!rec || rec->enabled == enabled) return;
  rec->enabled = enabled;
  if (rec->object) {
    SyncStandalone(*rec);
    return;
  }
  BodyRec& body = *bodies_.at(rec->body);
  // A solid collider is part of its body's shape, so switching it changes the body's mass, layers
  // and pairs as well.
  RebuildCompound(body);
  if (!enabled) EndPairsOf(id, true);
}

bool BulletWorld::IsColliderEnabled(ColliderId id) const {
  const ColliderRec* rec = FindCollider(id, "IsColliderEnabled");
  return rec && rec->enabled;
}

void BulletWorld::SetColliderLayer(ColliderId id, int layer) {
  ColliderRec* rec = FindCollider(id, "SetColliderLayer");
  if (!rec) return;
  layer = CheckedLayer(layer, rec->userId);
  if (rec->layer == layer) return;
  rec->layer = layer;
  if (rec->object) {
    // The tag must carry the new layer before Refilter has the pairs tested again.
    rec->tag.layers = LayerBit(layer);
    Refilter(*rec->object, rec->inWorld);
    return;
  }
  // The body's layers are a union over its solids, so they are worked out again; the rebuild also
  // refilters the body.
  RebuildCompound(*bodies_.at(rec->body));
}

int BulletWorld::ColliderLayer(ColliderId id) const {
  const ColliderRec* rec = FindCollider(id, "ColliderLayer");
  return rec ? rec->layer : 0;
}

// --- keeping Bullet in step with our flags -------------------------------------------------------

void BulletWorld::WakeAround(const btCollisionObject& object, const btTransform* from) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Both places are merged into one box. A door moved from 0..1 to 3..4 on an axis covers 0..4, so
  // sleepers in between wake too.
  if (from) {
    btVector3 lo0, hi0;
    object.getCollisionShape()->getAabb(*from, lo0, hi0);
    lo.setMin(lo0);
    hi.setMax(hi0);
  }
  // Widens the box to reach bodies that merely touch; 0..4 becomes -0.05..4.05.
  btVector3 margin(0.05f, 0.05f, 0.05f);
  lo -= margin;
  hi += margin;
  // Awake bodies see the change anyway; the sleeping ones, found after each step, are few
  // next to the colliders that move (zones, doors, platforms), so their bounds are tested
  // directly rather than with a broadphase query per move.
  for (BodyRec* body : sleeping_) {
    // The list dates from the last step, and a body may have been disabled or made kinematic
    // since.
    if (!body->inWorld || body->kinematic) continue;
    const btBroadphaseProxy* proxy = body->rigid->getBroadphaseHandle();
    if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
    body->rigid->activate(true);
  }
}

void BulletWorld::Refilter(btCollisionObject& object, bool inWorld) {
  if (!inWorld) return;
  // A body resting on something it no longer collides with has to wake in order to fall.
  WakeAround(object);
  // Dropping and remaking the proxy asks the filter again about every overlapping pair.
  world_->refreshBroadphaseProxy(&object);
}

void BulletWorld::RefilterLayer(int layer) {
  std::uint32_t bit = LayerBit(layer);
  for (auto& [id, rec] : colliders_) {
    if (rec->object && (rec->tag.layers & bit)) Refilter(*rec->object, rec->inWorld);
  }
  // Solid body colliders have no object of their own, so they are reached through their body,
  // whose mask may hold several layers.
  for (auto& [id, body] : bodies_) {
    if (body->tag.layers & bit) Refilter(*body->rigid, body->inWorld);
  }
}

// --- contact bookkeeping -----------------------------------------------------------------------

void BulletWorld::EndPairsOf(ColliderId id, bool raiseExit) {
  // Forgets every pair that names the collider. raiseExit is true when it is merely disabled and
  // false when it is destroyed.
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    if (it->first != id && it->second != id) {
      ++it;
      continue;
    }
    // The event is built from the records, so they must still be in colliders_ at this point.
    if (raiseExit) events_.push_back(MakeEvent(ContactKind::TriggerExit, it->first, it->second));
    it = triggerPairs_.erase(it);
  }
  // Solid contacts are dropped without an event, whatever raiseExit says.
  for (auto it = contactPairs_.begin(); it != contactPairs_.end();) {
    if (it->first == id || it->second == id) {
      it = contactPairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Events from before the removal would name a collider that is gone, so they are taken back.
  if (!raiseExit) {
    auto names = [id](const ContactEvent& e) { return e.a == id || e.b == id; };
    events_.erase(std::remove_if(events_.begin(), events_.end(), names), events_.end());
  }
}

ContactEvent BulletWorld::MakeEvent(ContactKind kind, ColliderId a, ColliderId b) const {
  ContactEvent event;
  event.kind = kind;
  event.a = a;
  event.b = b;
  // Copies the user data into the event, so reading it later needs no lookup. A missing record
  // leaves the defaults.
  if (const ColliderRec* ra = Collider(a)) {
    event.userA = ra->userId;
    event.userPtrA = ra->user;
  }
  if (const ColliderRec* rb = Collider(b)) {
    event.userB = rb->userId;
    event.userPtrB = rb->user;
  }
  return event;
}

}  // namespace rl::physics
