// Ball joints between bodies (ragdoll limbs): a Bullet point-to-point constraint per joint, in
// the world exactly while both its bodies are.
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"
#include "platform/log.h"

namespace rl::physics {

JointId BulletWorld::CreateJoint(const JointDesc& desc) {
  BodyRec* a = FindBody(desc.a, "CreateJoint");
  if (!a) return JointId::None;
  BodyRec* b = nullptr;
  if (desc.b != BodyId::None) {
    b = FindBody(desc.b, "CreateJoint");
    if (!b) return JointId::None;
    if (b == a) {
      log::Errorf("physics: CreateJoint: a body cannot be jointed to itself");
      return JointId::None;
    }
  }
  auto rec = std::make_unique<JointRec>();
  rec->id = static_cast<JointId>(nextJoint_++);
  rec->a = desc.a;
  rec->b = desc.b;
  rec->collideConnected = desc.collideConnected;
  if (b) {
    rec->constraint = std::make_unique<btPoint2PointConstraint>(
        *a->rigid, *b->rigid, ToBt(desc.pivotA), ToBt(desc.pivotB));
  } else {
    // Without a second body the pivot is held at its world point.
    rec->constraint = std::make_unique<btPoint2PointConstraint>(*a->rigid, ToBt(desc.pivotA));
    rec->constraint->setPivotB(ToBt(desc.pivotB));
  }
  const JointId id = rec->id;
  joints_.emplace(id, std::move(rec));
  SyncJoints();
  return id;
}

void BulletWorld::DestroyJoint(JointId id) {
  auto it = joints_.find(id);
  if (it == joints_.end()) {
    log::Errorf("physics: DestroyJoint: no joint ", static_cast<std::uint32_t>(id),
                " (never made, or destroyed)");
    return;
  }
  JointRec& rec = *it->second;
  if (rec.inWorld) world_->removeConstraint(rec.constraint.get());
  for (BodyId body : {rec.a, rec.b}) {
    auto b = bodies_.find(body);
    if (b != bodies_.end()) b->second->rigid->activate(true);
  }
  joints_.erase(it);
}

bool BulletWorld::IsJointActive(JointId id) const {
  auto it = joints_.find(id);
  return it != joints_.end() && it->second->inWorld;
}

void BulletWorld::SyncJoints() {
  for (auto& [id, rec] : joints_) {
    if (!rec->constraint) continue;
    auto a = bodies_.find(rec->a);
    auto b = rec->b == BodyId::None ? bodies_.end() : bodies_.find(rec->b);
    const bool want = a != bodies_.end() && a->second->inWorld &&
                      (rec->b == BodyId::None || (b != bodies_.end() && b->second->inWorld));
    if (want == rec->inWorld) continue;
    if (want)
      world_->addConstraint(rec->constraint.get(), !rec->collideConnected);
    else
      world_->removeConstraint(rec->constraint.get());
    rec->inWorld = want;
    // Bodies resting on the joint wake up when it holds them or lets them go.
    if (a != bodies_.end()) a->second->rigid->activate(true);
    if (b != bodies_.end()) b->second->rigid->activate(true);
  }
}

void BulletWorld::EndJointsOf(BodyId id) {
  for (auto& [jid, rec] : joints_) {
    if (rec->a != id && rec->b != id) continue;
    if (rec->inWorld) world_->removeConstraint(rec->constraint.get());
    // The body left behind no longer hangs on the one going away.
    const BodyId other = rec->a == id ? rec->b : rec->a;
    auto it = bodies_.find(other);
    if (it != bodies_.end()) it->second->rigid->activate(true);
    rec->inWorld = false;
    rec->constraint.reset();
  }
}

void BulletWorld::RemoveJointsFromWorld() {
  for (auto& [id, rec] : joints_) {
    if (rec->inWorld) world_->removeConstraint(rec->constraint.get());
    rec->inWorld = false;
  }
}

}  // namespace rl::physics
