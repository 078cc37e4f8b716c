// Rigid bodies: their shape, mass and flags, placement and forces.
#include <algorithm>

#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"
#include "platform/log.h"

namespace rl::physics {
namespace {

// Turns the freeze flags into the multipliers Bullet applies to turning impulses: freezing x and z
// gives (0, 1, 0), so the body can still turn about y alone.
btVector3 AngularFactor(glm::bvec3 freeze) {
  return {freeze.x ? 0.0f : 1.0f, freeze.y ? 0.0f : 1.0f, freeze.z ? 0.0f : 1.0f};
}

// The flag stops Bullet from putting the world's gravity on the body when it is added or when the
// world's gravity changes. Bullet turns the acceleration into a force with the current mass, so
// the mass must be set before this runs.
void ApplyGravity(btRigidBody& rigid, bool pulled, const btVector3& gravity) {
  int flags = rigid.getFlags();
  rigid.setFlags(pulled ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(pulled ? gravity : btVector3(0, 0, 0));
}

// Fast bodies are swept with a sphere that fits inside them, so they cannot skip a wall.
void ApplyContinuous(btRigidBody& rigid, bool wanted) {
  // A threshold of 0 turns sweeping off. Otherwise the shape's unrotated bounds decide: half sizes
  // of 0.5, 0.2 and 1 give a threshold of 0.2 and a sphere of radius 0.16, so the body is swept
  // once it moves more than 0.2 in one step.
  btCollisionShape* shape = rigid.getCollisionShape();
  if (!wanted || !shape->isConvex()) {
    rigid.setCcdMotionThreshold(0.0f);
    return;
  }
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  float smallest = std::min({half.x(), half.y(), half.z()});
  rigid.setCcdMotionThreshold(smallest);
  rigid.setCcdSweptSphereRadius(smallest * 0.8f);
}

}  // namespace

// Builds the record, its colliders and the rigid body in that order, then lets RebuildCompound
// fill in shape and mass and SyncBody put everything into the world.
BodyId BulletWorld::CreateBody(const BodyDesc& desc) {
  auto body = std::make_unique<BodyRec>();
  body->id = BodyId{nextBody_++};
  body->kinematic = desc.isKinematic;
  body->mass = desc.mass;
  // Written as a negated comparison so that a NaN mass is caught too. Kinematic bodies skip the
  // check, as Bullet gets mass 0 for them.
  if (!body->kinematic && !(desc.mass > 0.0f)) {
    log::Warnf("physics: body of user ", desc.colliders.empty() ? 0 : desc.colliders[0].userId,
               ": mass ", desc.mass, " must be above 0; using 1");
    body->mass = 1.0f;
  }
  body->useGravity = desc.useGravity;
  body->continuous = desc.continuousCollision;
  body->tag.owner = OwnerKind::Body;
  body->tag.body = body->id;
  body->compound = std::make_unique<BodyCompound>();

  btTransform pose = ToBt(desc.pose);
  const ColliderRec* material = nullptr;
  // The rigid body does not exist yet: trigger objects are placed from the pose here.
  for (const ColliderDesc& cd : desc.colliders) {
    auto rec = NewBodyCollider(*body, cd);
    if (!rec) {
      // A refused collider keeps its slot, so the new body's list matches desc.colliders index by
      // index.
      body->colliders.push_back(ColliderId::None);
      continue;
    }
    if (rec->object) {
      rec->object->setWorldTransform(pose * rec->local);
      rec->object->setInterpolationWorldTransform(pose * rec->local);
    } else if (!material) {
      // The first solid collider lends the rigid body its friction and restitution. The pointer
      // stays good after the move below, because the record itself stays where it is on the heap.
      material = rec.get();
    }
    // The id is read here, before rec is moved into the map.
    body->colliders.push_back(rec->id);
    colliders_.emplace(rec->id, std::move(rec));
  }

  // Mass 0 tells Bullet that forces do not move the body. There is no motion state, so poses are
  // read from and written to the rigid body itself. The compound is still empty; inertia follows
  // in RebuildCompound.
  btRigidBody::btRigidBodyConstructionInfo info(body->kinematic ? 0.0f : body->mass, nullptr,
                                                body->compound.get());
  info.m_startWorldTransform = pose;
  info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
  info.m_friction = material ? material->friction : 0.6f;
  info.m_restitution = material ? material->restitution : 0.0f;
  body->rigid = std::make_unique<btRigidBody>(info);
  // The tag lives inside the heap-held record, so its address survives moving the record into
  // bodies_.
  body->rigid->setUserPointer(&body->tag);
  body->rigid->setAngularFactor(AngularFactor(desc.freezeRotation));

  BodyRec& placed = *body;
  // The body must be registered before SyncBody: its triggers look up their owner with bodies_.at,
  // which throws for an unknown id.
  bodies_.emplace(body->id, std::move(body));
  RebuildCompound(placed);
  SyncBody(placed);
  return placed.id;
}

// Returns a record that is in neither colliders_ nor the body's list; the caller adds it to both.
// Null means the shape was refused.
std::unique_ptr<ColliderRec> BulletWorld::NewBodyCollider(BodyRec& body, const ColliderDesc& cd) {
  if (cd.shape == ShapeKind::Mesh) {
    log::Warnf("physics: body collider of user ", cd.userId,
               ": triangle meshes are for static level geometry only; skipped");
    return nullptr;
  }
  auto rec = NewCollider(cd);
  rec->body = body.id;
  rec->tag.owner = OwnerKind::Body;
  rec->tag.body = body.id;
  // A trigger gets a collision object of its own, since the compound holds the solid shapes only.
  // The owner tag is set first because MakeStandaloneObject reads it to choose the activation
  // state. Without a rigid body yet, CreateBody puts the object in its place.
  if (rec->trigger) {
    btTransform at = body.rigid ? body.rigid->getWorldTransform() * rec->local : rec->local;
    MakeStandaloneObject(*rec, at, btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  return rec;
}

// A trigger needs just its own object added to the world, while a solid collider changes the
// body's shape, mass and layers and so needs a rebuild.
ColliderId BulletWorld::AddBodyCollider(BodyId id, const ColliderDesc& desc) {
  BodyRec* body = FindBody(id, "AddBodyCollider");
  if (!body) return ColliderId::None;
  auto rec = NewBodyCollider(*body, desc);
  if (!rec) return ColliderId::None;
  // Taken before the move, since rec is empty afterwards.
  ColliderRec& placed = *rec;
  body->colliders.push_back(rec->id);
  colliders_.emplace(rec->id, std::move(rec));
  if (placed.object) {
    SyncStandalone(placed);
  } else {
    RebuildCompound(*body);
  }
  return placed.id;
}

void BulletWorld::RemoveBodyCollider(ColliderId id) {
  ColliderRec* rec = FindCollider(id, "RemoveBodyCollider");
  if (!rec) return;
  if (rec->body == BodyId::None) {
    log::Errorf("physics: RemoveBodyCollider: collider ", static_cast<std::uint32_t>(id),
                " belongs to no body");
    return;
  }
  BodyRec& body = *bodies_.at(rec->body);
  // Bullet holds a raw pointer to the object, so it has to leave the world before the record that
  // owns it is erased.
  if (rec->object && rec->inWorld) RemoveFromWorld(*rec->object, rec->inWorld);
  // No exit events are raised, and those already queued for this collider are dropped.
  EndPairsOf(id, false);
  // Off the list first, or RebuildCompound would add the shape again.
  std::erase(body.colliders, id);
  // The compound still points at the collider's shape: rebuild it before the shape goes.
  if (!rec->object) RebuildCompound(body);
  colliders_.erase(id);
}

void BulletWorld::SetColliderLocalPose(ColliderId id, const Pose& local) {
  ColliderRec* rec = FindCollider(id, "SetColliderLocalPose");
  if (!rec) return;
  if (rec->body == BodyId::None) {
    log::Errorf("physics: SetColliderLocalPose: collider ", static_cast<std::uint32_t>(id),
                " belongs to no body; place it with SetColliderPose");
    return;
  }
  rec->local = ToBt(local);
  BodyRec& body = *bodies_.at(rec->body);
  if (!rec->object) {
    // The move in place is refused when the body uses a lone shape directly or when this collider
    // is disabled and so not a child; the rebuild handles both.
    if (!MoveCompoundChild(body, id)) RebuildCompound(body);
    return;
  }
  // Re-places every trigger of the body, but this collider is the one whose offset changed, so its
  // bounds alone are refreshed.
  PlaceBodyTriggers(body);
  if (rec->inWorld) world_->updateSingleAabb(rec->object.get());
}

void BulletWorld::DestroyBody(BodyId id) {
  BodyRec* body = FindBody(id, "DestroyBody");
  if (!body) return;
  // Joints refer to the rigid body, so they end while it still exists.
  EndJointsOf(id);
  // A copy, because the list is still needed after the body record that holds it is gone.
  std::vector<ColliderId> owned = body->colliders;
  for (ColliderId cid : owned) {
    auto it = colliders_.find(cid);
    if (it != colliders_.end() && it->second->inWorld) {
      // Trigger objects leave the world here; solid colliders have no object and leave with the
      // rigid body below.
      RemoveFromWorld(*it->second->object, it->second->inWorld);
    }
  }
  if (body->inWorld) RemoveFromWorld(*body->rigid, body->inWorld);
  for (ColliderId cid : owned) {
    if (cid != ColliderId::None) EndPairsOf(cid, false);
  }
  // sleeping_ holds raw pointers and WakeAround reads through them. The entry goes after the last
  // RemoveFromWorld above and before the record is freed.
  std::erase(sleeping_, body);
  // The body goes before its colliders, because its compound points at their shapes.
  bodies_.erase(id);
  for (ColliderId cid : owned) colliders_.erase(cid);
}

// Returns a copy, which may hold None where a mesh was refused at creation. An unknown body gives
// an empty list.
std::vector<ColliderId> BulletWorld::BodyColliders(BodyId id) const {
  const BodyRec* body = FindBody(id, "BodyColliders");
  return body ? body->colliders : std::vector<ColliderId>{};
}

bool BulletWorld::MoveCompoundChild(BodyRec& body, ColliderId id) {
  // A child that moves within its body (a soldier's hit zone following its bone, every frame)
  // is moved in place. Rebuilding the compound would drop and remake the body's broadphase
  // proxy, and that walks every overlapping pair in the world: a cost per soldier that grows
  // with the number of soldiers.
  if (body.rigid->getCollisionShape() != body.compound.get()) return false;  // a lone shape
  // RebuildCompound fills children and the compound in step, so the position in one is the index
  // in the other: with children 7, 9, 12, collider 9 is child shape 1.
  const auto at = std::find(body.children.begin(), body.children.end(), id);
  if (at == body.children.end()) return false;
  body.compound->MoveChild(static_cast<int>(at - body.children.begin()), Collider(id)->local);
  if (!body.kinematic) ApplyMassAndFlags(body);  // the mass is spread differently now
  if (body.inWorld) {
    // Sleeping bodies near the new shape have to wake, as Bullet is not told that a child moved.
    WakeAround(*body.rigid);
    world_->updateSingleAabb(body.rigid.get());
  }
  return true;
}

// Moves one child and refreshes the compound's bounds from kept per-child bounds, so the other
// children's shapes need not be measured again.
void BodyCompound::MoveChild(int index, const btTransform& local) {
  // With false Bullet skips its own recalculation of the local bounds, which would visit every
  // child; the code below does that job.
  updateChildTransform(index, local, false);
  const int n = getNumChildShapes();
  // A size that differs from the child count means the kept bounds do not belong to this set of
  // children, so all are measured. Later moves measure just the child that moved.
  if (childMin_.size() != static_cast<std::size_t>(n)) {
    childMin_.resize(static_cast<std::size_t>(n));
    childMax_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
      getChildShape(j)->getAabb(getChildTransform(j), childMin_[static_cast<std::size_t>(j)],
                                childMax_[static_cast<std::size_t>(j)]);
  } else {
    getChildShape(index)->getAabb(local, childMin_[static_cast<std::size_t>(index)],
                                  childMax_[static_cast<std::size_t>(index)]);
  }
  // As btCompoundShape::recalculateLocalAabb does it, from the kept bounds.
  m_localAabbMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  // Starting inside out lets the first child replace both ends. Children spanning -1 to 0 and 2 to
  // 3 on one axis end as -1 to 3.
  m_localAabbMax = btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (std::size_t j = 0; j < childMin_.size(); ++j)
    for (int i = 0; i < 3; ++i) {
      if (m_localAabbMin[i] > childMin_[j][i]) m_localAabbMin[i] = childMin_[j][i];
      if (m_localAabbMax[i] < childMax_[j][i]) m_localAabbMax[i] = childMax_[j][i];
    }
}

// Refills the compound and children from the enabled solid colliders, then picks the shape,
// surface, layers and mass that follow from them. Needed after any change to which solids the body
// has or to their layers.
void BulletWorld::RebuildCompound(BodyRec& body) {
  BodyCompound& compound = *body.compound;
  // The kept bounds describe the old children and would otherwise be taken for the new ones if the
  // counts match.
  compound.ForgetChildBounds();
  while (compound.getNumChildShapes() > 0) {
    // Removing from the end spares Bullet from moving another child into the gap.
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  }
  body.children.clear();
  std::uint32_t layers = 0;
  const ColliderRec* last = nullptr;
  for (ColliderId id : body.colliders) {
    const ColliderRec* rec = Collider(id);
    // Skips the None slots of refused meshes, the triggers, which have their own objects, and
    // disabled colliders.
    if (!rec || rec->trigger || !rec->enabled) continue;
    compound.addChildShape(rec->local, rec->shape.shape.get());
    body.children.push_back(id);
    layers |= LayerBit(rec->layer);
    last = rec;
  }
  // A lone collider at the body's origin is used directly: Bullet sweeps fast bodies only
  // when their shape is convex, which a compound is not.
  btCollisionShape* shape = &compound;
  // One child guarantees that last is set. Any offset, even a small one, needs the compound,
  // because a bare shape sits at the body's origin.
  if (body.children.size() == 1 && last->local == btTransform::getIdentity() &&
      last->shape.shape->isConvex()) {
    shape = last->shape.shape.get();
  }
  // The union of the children's layers: a body with solids on layers 3 and 5 counts as being on
  // both. Without children it is on none.
  body.tag.layers = layers;
  // Bullet keeps one surface per body, so the first child speaks for all. An empty body keeps its
  // former values.
  if (!body.children.empty()) {
    const ColliderRec& first = *Collider(body.children.front());
    body.rigid->setFriction(first.friction);
    body.rigid->setRestitution(first.restitution);
  }
  // The shape is set first, since inertia and the swept sphere are computed from it. Refilter
  // comes last and remakes the proxy, so that no pair made for the old shape or layers remains.
  body.rigid->setCollisionShape(shape);
  ApplyMassAndFlags(body);
  Refilter(*body.rigid, body.inWorld);
}

// Puts the record's mass, kinematic state, gravity and sweeping onto the rigid body. It can be
// repeated freely, but each call wakes a dynamic body.
void BulletWorld::ApplyMassAndFlags(BodyRec& body) {
  btRigidBody& rigid = *body.rigid;
  if (body.kinematic) {
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Kinematic bodies must not fall asleep, or later moves would be passed over.
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    // Without children the inertia stays zero, which Bullet takes as a body that cannot be turned.
    if (!body.children.empty())
      rigid.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(body.mass, inertia);
    // The world-space inertia is derived from the values just set, so it follows setMassProps.
    rigid.updateInertiaTensor();
    // Bullet's normal state changes do not override DISABLE_DEACTIVATION, so a body that was
    // kinematic has to be forced out of it before it can sleep again.
    if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
    rigid.activate(true);
  }
  body.tag.dynamic = !body.kinematic;
  // After the mass, because the gravity force is computed from it.
  ApplyGravity(rigid, body.useGravity && !body.kinematic, ToBt(gravity_));
  ApplyContinuous(rigid, body.continuous && !body.kinematic);
}

// Brings Bullet in line with the enabled flag. The rigid body comes first, then each trigger
// decides for itself in SyncStandalone, which also looks at the owner's flag.
void BulletWorld::SyncBody(BodyRec& body) {
  if (body.enabled != body.inWorld) {
    if (body.enabled) {
      world_->addRigidBody(body.rigid.get());
      body.inWorld = true;
      // addRigidBody sets gravity and activation by its own rules, so ours go on again.
      ApplyMassAndFlags(body);
      WakeAround(*body.rigid);
    } else {
      RemoveFromWorld(*body.rigid, body.inWorld);
      // The collider records still exist, so trigger exits can be reported. The triggers' own
      // pairs end in the loop below.
      for (ColliderId id : body.children) EndPairsOf(id, true);
    }
  }
  for (ColliderId id : body.colliders) {
    auto it = colliders_.find(id);
    if (it != colliders_.end() && it->second->object) SyncStandalone(*it->second);
  }
}

// Moves the trigger objects to the body's pose but leaves their broadphase bounds alone; the
// caller refreshes those. Setting both transforms keeps Bullet from seeing a sweep.
void BulletWorld::PlaceBodyTriggers(const BodyRec& body) {
  const btTransform& pose = body.rigid->getWorldTransform();
  for (ColliderId id : body.colliders) {
    auto it = colliders_.find(id);
    if (it == colliders_.end() || !it->second->object) continue;
    ColliderRec& rec = *it->second;
    btTransform world = pose * rec.local;
    rec.object->setWorldTransform(world);
    rec.object->setInterpolationWorldTransform(world);
  }
}

// --- placement -----------------------------------------------------------------------------------

void BulletWorld::SetBodyPose(BodyId id, const Pose& pose) {
  BodyRec* body = FindBody(id, "SetBodyPose");
  if (!body) return;
  btRigidBody& rigid = *body->rigid;
  // The old pose is kept so that bodies resting at either end of the jump are woken.
  btTransform was = rigid.getWorldTransform();
  btTransform t = ToBt(pose);
  rigid.setWorldTransform(t);
  rigid.setInterpolationWorldTransform(t);  // a teleport: no sweep, no kinematic push
  if (!body->kinematic) rigid.activate(true);
  PlaceBodyTriggers(*body);
  // Outside the world there are no bounds to refresh; SyncBody adds the body at its new pose
  // later.
  if (!body->inWorld) return;
  world_->updateSingleAabb(&rigid);
  for (ColliderId cid : body->colliders) {
    auto it = colliders_.find(cid);
    if (it != colliders_.end() && it->second->inWorld) {
      world_->updateSingleAabb(it->second->object.get());
    }
  }
  WakeAround(rigid, &was);
}

void BulletWorld::MoveKinematicBody(BodyId id, const Pose& pose) {
  BodyRec* body = FindBody(id, "MoveKinematicBody");
  if (!body) return;
  if (!body->kinematic) {
    log::Errorf("physics: MoveKinematicBody: body ", static_cast<std::uint32_t>(id),
                " is dynamic; teleport it with SetBodyPose or push it with forces");
    return;
  }
  // Only the target changes: the step derives the body's velocity from the way it moved.
  body->rigid->setWorldTransform(ToBt(pose));
  // Triggers jump to the target at once instead of waiting for the step.
  PlaceBodyTriggers(*body);
  if (!body->inWorld) return;
  world_->updateSingleAabb(body->rigid.get());
  for (ColliderId cid : body->colliders) {
    auto it = colliders_.find(cid);
    if (it != colliders_.end() && it->second->inWorld) {
      world_->updateSingleAabb(it->second->object.get());
    }
  }
}

// For a kinematic body this is already the latest target, even before the next step.
Pose BulletWorld::BodyPose(BodyId id) const {
  const BodyRec* body = FindBody(id, "BodyPose");
  return body ? ToPose(body->rigid->getWorldTransform()) : Pose{};
}

void BulletWorld::SetBodyEnabled(BodyId id, bool enabled) {
  BodyRec* body = FindBody(id, "SetBodyEnabled");
  if (!body || body->enabled == enabled) return;
  body->enabled = enabled;
  SyncBody(*body);
}

void BulletWorld::SetBodyKinematic(BodyId id, bool kinematic) {
  BodyRec* body = FindBody(id, "SetBodyKinematic");
  if (!body || body->kinematic == kinematic) return;
  // Bullet sorts bodies into static and moving lists when they are added: re-add.
  bool wasIn = body->inWorld;
  // No pairs are ended here, so the switch itself raises no exit events.
  if (wasIn) RemoveFromWorld(*body->rigid, body->inWorld);
  body->kinematic = kinematic;
  // Must come before re-adding, as Bullet sorts the body by the flags it has at that moment.
  ApplyMassAndFlags(*body);
  body->rigid->setLinearVelocity(btVector3(0, 0, 0));
  body->rigid->setAngularVelocity(btVector3(0, 0, 0));
  // Without this a body turned kinematic could get a velocity from an outdated pose.
  body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
  if (wasIn) {
    world_->addRigidBody(body->rigid.get());
    body->inWorld = true;
    ApplyMassAndFlags(*body);
  }
}

bool BulletWorld::IsBodyKinematic(BodyId id) const {
  const BodyRec* body = FindBody(id, "IsBodyKinematic");
  return body && body->kinematic;
}

// --- motion ------------------------------------------------------------------------------------

glm::vec3 BulletWorld::Velocity(BodyId id) const {
  const BodyRec* body = FindBody(id, "Velocity");
  return body ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
  BodyRec* body = FindBody(id, "SetVelocity");
  if (!body || body->kinematic) return;
  body->rigid->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a body in Bullet, and a sleeping one would not move.
  body->rigid->activate(true);
}

glm::vec3 BulletWorld::AngularVelocity(BodyId id) const {
  const BodyRec* body = FindBody(id, "AngularVelocity");
  return body ? ToGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetAngularVelocity(BodyId id, const glm::vec3& radiansPerSecond) {
  BodyRec* body = FindBody(id, "SetAngularVelocity");
  if (!body || body->kinematic) return;
  // Bullet does not apply the factor to a velocity set directly. With y alone free, (1, 2, 3)
  // becomes (0, 2, 0).
  body->rigid->setAngularVelocity(ToBt(radiansPerSecond) * body->rigid->getAngularFactor());
  body->rigid->activate(true);
}

void BulletWorld::AddForce(BodyId id, const glm::vec3& force) {
  BodyRec* body = FindBody(id, "AddForce");
  if (!body || body->kinematic) return;
  // Forces add up until the next step uses and clears them, so a lasting push is applied again
  // before every step.
  body->rigid->applyCentralForce(ToBt(force));
  body->rigid->activate(true);
}

void BulletWorld::AddImpulse(BodyId id, const glm::vec3& impulse) {
  BodyRec* body = FindBody(id, "AddImpulse");
  if (!body || body->kinematic) return;
  // Changes the velocity at once by impulse over mass: 10 on a mass of 2 adds 5.
  body->rigid->applyCentralImpulse(ToBt(impulse));
  body->rigid->activate(true);
}

void BulletWorld::AddImpulseAtPoint(BodyId id, const glm::vec3& impulse, const glm::vec3& point) {
  BodyRec* body = FindBody(id, "AddImpulseAtPoint");
  if (!body || body->kinematic) return;
  // Bullet wants the point relative to the centre of mass: a hit at (1, 2, 0) on a body centred at
  // (1, 1, 0) gives an arm of (0, 1, 0).
  btVector3 arm = ToBt(point) - body->rigid->getCenterOfMassPosition();
  body->rigid->applyImpulse(ToBt(impulse), arm);
  body->rigid->activate(true);
}

void BulletWorld::SetUseGravity(BodyId id, bool useGravity) {
  BodyRec* body = FindBody(id, "SetUseGravity");
  if (!body || body->useGravity == useGravity) return;
  // Stored for kinematic bodies too, and takes effect when they become dynamic.
  body->useGravity = useGravity;
  ApplyGravity(*body->rigid, useGravity && !body->kinematic, ToBt(gravity_));
  if (!body->kinematic) body->rigid->activate(true);
}

void BulletWorld::SetBodyMass(BodyId id, float mass) {
  BodyRec* body = FindBody(id, "SetBodyMass");
  if (!body) return;
  if (!(mass > 0.0f)) {
    log::Warnf("physics: SetBodyMass: mass ", mass, " must be above 0; kept ", body->mass);
    return;
  }
  if (body->mass == mass) return;
  // A kinematic body keeps mass 0 in Bullet and takes up this value when it turns dynamic.
  body->mass = mass;
  ApplyMassAndFlags(*body);
}

void BulletWorld::SetBodyDamping(BodyId id, float linear, float angular) {
  BodyRec* body = FindBody(id, "SetBodyDamping");
  if (!body) return;
  // Damping is the share of velocity lost per second: 0.1 leaves about 90 percent after one
  // second.
  body->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

void BulletWorld::SetFreezeRotation(BodyId id, glm::bvec3 freeze) {
  BodyRec* body = FindBody(id, "SetFreezeRotation");
  if (!body) return;
  btVector3 factor = AngularFactor(freeze);
  body->rigid->setAngularFactor(factor);
  // The factor affects later impulses only, so spin already present about a frozen axis is removed
  // here.
  body->rigid->setAngularVelocity(body->rigid->getAngularVelocity() * factor);
}

}  // namespace rl::physics
