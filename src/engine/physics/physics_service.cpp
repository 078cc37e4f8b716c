// The physics service: the bookkeeping between components and the Bullet world.
//
// Each collider component has a record; a built record owns one object of the physics world:
// a static collider, a collider of a body, or a character. Records are built when the
// component is first enabled, switched off and on as it is hidden and shown, and rebuilt when
// a field that shapes the collider changes or it moves to another body. Every sync compares
// the components with what was last given to the physics world and sends only the changes.
#include "engine/physics/physics_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/bullet_physics.h"
#include "platform/log.h"

namespace rl {
namespace {

std::vector<std::pair<const World*, PhysicsService*>>& Registry() {
  static std::vector<std::pair<const World*, PhysicsService*>> services;
  return services;
}

// Placements closer than this are the same place (float noise from matrix walks).
constexpr float kPoseTolerance = 1e-5f;
constexpr float kMinSize = 0.001f;

bool SamePose(const Pose& a, const Pose& b) {
  glm::vec3 d = a.position - b.position;
  if (std::abs(d.x) > kPoseTolerance || std::abs(d.y) > kPoseTolerance ||
      std::abs(d.z) > kPoseTolerance) {
    return false;
  }
  // q and -q are the same turn.
  glm::vec4 qa(a.rotation.x, a.rotation.y, a.rotation.z, a.rotation.w);
  glm::vec4 qb(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
  auto near = [](const glm::vec4& d) {
    return std::abs(d.x) <= kPoseTolerance && std::abs(d.y) <= kPoseTolerance &&
           std::abs(d.z) <= kPoseTolerance && std::abs(d.w) <= kPoseTolerance;
  };
  return near(qa - qb) || near(qa + qb);
}

Pose WorldPose(const Transform& t) { return Pose{t.position(), t.rotation()}; }

glm::vec3 Abs(const glm::vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

float MaxOf(float a, float b) { return a > b ? a : b; }

// The turn that stands a +Y capsule along the collider's axis.
glm::quat CapsuleTurn(int direction) {
  if (direction == 0) return glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 0, 1));
  if (direction == 2) return glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
  return glm::quat(1, 0, 0, 0);
}

// The placement of `t` relative to `ancestor` (an unscaled frame at the ancestor's pose):
// the product of the local placements between them, so it carries no noise from the
// ancestor's own world pose.
glm::mat4 RelativeMatrix(const Transform& t, const Transform& ancestor) {
  glm::mat4 m(1.0f);
  for (const Transform* at = &t; at && at != &ancestor; at = at->parent()) {
    glm::mat4 local = glm::translate(glm::mat4(1), at->localPosition) *
                      glm::mat4_cast(at->localRotation) * glm::scale(glm::mat4(1), at->localScale);
    m = local * m;
  }
  return glm::scale(glm::mat4(1), ancestor.lossyScale()) * m;
}

glm::quat RotationOf(const glm::mat4& m) {
  glm::mat3 r(m);
  for (int i = 0; i < 3; ++i) {
    float length = glm::length(r[i]);
    if (length > 0.0f) r[i] /= length;
  }
  return glm::normalize(glm::quat_cast(r));
}

std::string PathOf(const Component& c) { return c.gameObject() ? c.gameObject()->path() : "?"; }

}  // namespace

// What shapes a collider: any change rebuilds its physics object.
struct ShapeKey {
  Collider::Kind kind = Collider::Kind::Box;
  bool trigger = false;
  float friction = 0.0f;
  float bounciness = 0.0f;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};  // box size; sphere (r); capsule (r, h, direction); character (r, h)
  glm::vec3 scale{0.0f};
  glm::vec3 tuning{0.0f};  // character: step offset, slope limit, skin
  int meshVersion = 0;
  std::size_t meshSize = 0;
  bool operator==(const ShapeKey&) const = default;
};

struct PhysicsService::BodyRec {
  Rigidbody* rb = nullptr;
  BodyId id = BodyId::None;
  bool enabled = false;
  std::vector<ColliderRec*> members;
  // Settings as last given to the physics world.
  float mass = 1.0f, drag = 0.0f, angularDrag = 0.05f;
  bool useGravity = true, kinematic = false, freezeRotation = false;
  Pose lastPose;  ///< the transform's placement as last seen or written
  bool moveQueued = false;
  Pose moveTarget;
  bool followMove = false;  ///< kinematic: the transform takes the move's target after the step
};

struct PhysicsService::ColliderRec {
  Collider* c = nullptr;
  bool enabled = false;  ///< the component wants to be in the world
  bool built = false;    ///< its physics object exists (or it was skipped for good)
  ColliderId id = ColliderId::None;
  CharacterId character = CharacterId::None;
  BodyRec* body = nullptr;
  ShapeKey key;
  Pose placed;  ///< static: the owner's world pose; body member: the offset from the body
  int layer = 0;
  std::vector<const Transform*> chain;  ///< the parents when last looked at
  glm::vec3 lastPosition{0.0f};         ///< character: the transform's position as last written
  std::size_t slot = 0;                 ///< its place in syncOrder_
};

// ---------------------------------------------------------------------------------------------
// Installation

PhysicsService::PhysicsService(World& world) : world_(world), physics_(CreateBulletPhysics()) {
  Registry().emplace_back(&world, this);
}

PhysicsService::~PhysicsService() {
  for (auto& [c, rec] : colliders_) rec->c->service_ = nullptr;
  for (auto& [rb, rec] : bodies_) rec->rb->service_ = nullptr;
  for (auto& [j, rec] : joints_) j->service_ = nullptr;
  world_.RemoveService(this);
  std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

PhysicsService* PhysicsService::Of(const World* world) {
  for (const auto& [w, service] : Registry()) {
    if (w == world) return service;
  }
  return nullptr;
}

PhysicsService* PhysicsService::Current() { return Of(World::CurrentOrNull()); }

std::unique_ptr<PhysicsService> InstallPhysics(World& world) {
  if (PhysicsService::Of(&world)) {
    log::Errorf("InstallPhysics: this world already has a physics service");
    return nullptr;
  }
  auto service = std::make_unique<PhysicsService>(world);
  world.AddService(service.get());
  // Bodies first, so that colliders already in the scene find their bodies.
  for (GameObject* go : world.LiveObjects()) {
    for (const auto& comp : go->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->alive() && rb->isActiveAndEnabled()) service->BodyEnabled(*rb);
    }
  }
  for (GameObject* go : world.LiveObjects()) {
    for (const auto& comp : go->components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (c && c->alive() && c->isActiveAndEnabled()) service->ColliderEnabled(*c);
    }
  }
  return service;
}

// ---------------------------------------------------------------------------------------------
// Lookups

namespace {

// The record a map of owned records keeps for `key`, or null.
template <class Records, class Key>
auto* RecordOf(Records& records, const Key& key) {
  auto it = records.find(&key);
  return it == records.end() ? nullptr : it->second.get();
}

}  // namespace

PhysicsService::ColliderRec* PhysicsService::Find(const Collider& c) {
  return RecordOf(colliders_, c);
}
const PhysicsService::ColliderRec* PhysicsService::Find(const Collider& c) const {
  return RecordOf(colliders_, c);
}
PhysicsService::BodyRec* PhysicsService::Find(const Rigidbody& rb) { return RecordOf(bodies_, rb); }
const PhysicsService::BodyRec* PhysicsService::Find(const Rigidbody& rb) const {
  return RecordOf(bodies_, rb);
}

Rigidbody* PhysicsService::AttachedBody(const Collider& c) const {
  const ColliderRec* rec = Find(c);
  return rec && rec->body ? rec->body->rb : nullptr;
}

bool PhysicsService::InWorld(const Collider& c) const {
  const ColliderRec* rec = Find(c);
  if (!rec || !rec->enabled || !rec->built) return false;
  if (rec->id == ColliderId::None) return false;
  return !rec->body || rec->body->enabled;
}

// A character never joins a body; other colliders join the nearest Rigidbody above them
// that the service knows (enabled at least once and not destroyed).
Rigidbody* PhysicsService::NearestBody(const Collider& c) const {
  if (c.kind() == Collider::Kind::Character) return nullptr;
  for (const Transform* t = c.gameObject()->transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->alive() && Find(*rb)) return rb;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building physics objects from components

namespace {

struct Built {
  ColliderDesc desc;
  ShapeKey key;
};

// The collider's shape in the frame of `frame`'s origin: world scale baked in, the centre
// offset (and a capsule's axis turn) in desc.local relative to the collider's own object.
Built DescribeCollider(const Collider& c) {
  Built out;
  const Transform& t = *c.gameObject()->transform();
  glm::vec3 scale = t.lossyScale();
  glm::vec3 s = Abs(scale);
  ColliderDesc& d = out.desc;
  ShapeKey& k = out.key;
  k.kind = c.kind();
  k.trigger = c.isTrigger;
  k.friction = c.friction;
  k.bounciness = c.bounciness;
  k.scale = scale;
  d.isTrigger = c.isTrigger;
  d.friction = c.friction;
  d.restitution = c.bounciness;
  d.layer = c.gameObject()->layer();
  d.userId = static_cast<std::uint64_t>(c.gameObject()->instanceId());
  auto positive = [&](float value, const char* field) {
    if (value > 0.0f) return std::max(value, kMinSize);
    log::Warnf("physics: ", c.type().name, " on '", PathOf(c), "': ", field, " ", value,
               " is not positive; using ", std::max(std::abs(value), kMinSize));
    return std::max(std::abs(value), kMinSize);
  };
  switch (c.kind()) {
    case Collider::Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      k.center = box.center;
      k.size = box.size;
      d.shape = ShapeKind::Box;
      glm::vec3 size(positive(box.size.x, "size.x"), positive(box.size.y, "size.y"),
                     positive(box.size.z, "size.z"));
      d.halfExtents = glm::max(size * s * 0.5f, glm::vec3(kMinSize));
      d.local.position = box.center * scale;
      break;
    }
    case Collider::Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      k.center = sphere.center;
      k.size = {sphere.radius, 0, 0};
      d.shape = ShapeKind::Sphere;
      d.radius =
          std::max(positive(sphere.radius, "radius") * MaxOf(s.x, MaxOf(s.y, s.z)), kMinSize);
      d.local.position = sphere.center * scale;
      break;
    }
    case Collider::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      k.center = capsule.center;
      k.size = {capsule.radius, capsule.height, static_cast<float>(capsule.direction)};
      int axis = capsule.direction;
      if (axis < 0 || axis > 2) {
        log::Warnf("physics: CapsuleCollider on '", PathOf(c), "': direction ", axis,
                   " is not 0, 1 or 2; using 1 (Y)");
        axis = 1;
      }
      float along = s[axis];
      float across = MaxOf(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      d.shape = ShapeKind::Capsule;
      d.radius = std::max(positive(capsule.radius, "radius") * across, kMinSize);
      d.height = std::max(capsule.height * along, 2.0f * d.radius);
      d.local.position = capsule.center * scale;
      d.local.rotation = CapsuleTurn(axis);
      break;
    }
    case Collider::Kind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      k.meshVersion = mesh.version;
      k.meshSize = mesh.vertices.size() * 3 + mesh.triangles.size();
      d.shape = ShapeKind::Mesh;
      d.meshVertices.reserve(mesh.vertices.size());
      for (const glm::vec3& v : mesh.vertices) d.meshVertices.push_back(v * scale);
      d.meshIndices = mesh.triangles;
      break;
    }
    case Collider::Kind::Character:
      break;  // characters are described by DescribeCharacter
  }
  return out;
}

CharacterDesc DescribeCharacter(const CharacterController& cc, ShapeKey& key) {
  const Transform& t = *cc.gameObject()->transform();
  glm::vec3 scale = t.lossyScale();
  glm::vec3 s = Abs(scale);
  key.kind = Collider::Kind::Character;
  key.trigger = cc.isTrigger;
  key.friction = cc.friction;
  key.bounciness = cc.bounciness;
  key.center = cc.center;
  key.size = {cc.radius, cc.height, 0};
  key.scale = scale;
  key.tuning = {cc.stepOffset, cc.slopeLimit, cc.skinWidth};
  CharacterDesc d;
  d.radius = std::max(cc.radius * MaxOf(s.x, s.z), kMinSize);
  d.height = std::max(cc.height * s.y, 2.0f * d.radius);
  d.stepOffset = cc.stepOffset;
  d.slopeLimitDegrees = cc.slopeLimit;
  d.skinWidth = cc.skinWidth;
  d.position = t.position() + cc.center * scale;
  d.layer = cc.gameObject()->layer();
  d.userId = static_cast<std::uint64_t>(cc.gameObject()->instanceId());
  return d;
}

glm::vec3 CharacterOffset(const CharacterController& cc) {
  return cc.center * cc.gameObject()->transform()->lossyScale();
}

// Where the shape sits in its object's frame (scale applied, rotation not): the centre
// offset, and for a capsule the turn that lays it along its axis.
Pose ShapeLocal(const Collider& c) {
  glm::vec3 scale = c.gameObject()->transform()->lossyScale();
  switch (c.kind()) {
    case Collider::Kind::Box:
      return Pose{static_cast<const BoxCollider&>(c).center * scale, glm::quat(1, 0, 0, 0)};
    case Collider::Kind::Sphere:
      return Pose{static_cast<const SphereCollider&>(c).center * scale, glm::quat(1, 0, 0, 0)};
    case Collider::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      int axis = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
      return Pose{capsule.center * scale, CapsuleTurn(axis)};
    }
    default:
      return Pose{};
  }
}

// The collider's offset from its body: the local placements from the body's object down to
// the collider's, times the collider's own centre offset.
Pose MemberOffset(const Collider& c, const Rigidbody& rb, const Pose& shapeLocal) {
  const Transform& t = *c.gameObject()->transform();
  const Transform& bodyT = *rb.gameObject()->transform();
  glm::mat4 rel = RelativeMatrix(t, bodyT);
  // The collider's frame without its scale (the shape carries the scale already).
  glm::quat turn = RotationOf(rel);
  glm::vec3 origin(rel[3]);
  return Pose{origin + turn * shapeLocal.position, glm::normalize(turn * shapeLocal.rotation)};
}

}  // namespace

void PhysicsService::Place(ColliderRec& rec) {
  Collider& c = *rec.c;
  if (!rec.built) {
    rec.built = true;
    rec.layer = c.gameObject()->layer();
    if (c.kind() == Collider::Kind::Character) {
      auto& cc = static_cast<CharacterController&>(c);
      CharacterDesc d = DescribeCharacter(cc, rec.key);
      rec.character = physics_->CreateCharacter(d);
      rec.id = physics_->CharacterCollider(rec.character);
      rec.lastPosition = c.gameObject()->transform()->position();
      if (c.isTrigger) {
        log::Warnf("physics: CharacterController on '", PathOf(c),
                   "' cannot be a trigger; it stays solid");
      }
    } else {
      Built b = DescribeCollider(c);
      rec.key = b.key;
      if (b.desc.shape == ShapeKind::Mesh && b.desc.meshIndices.empty()) {
        // Not filled in yet (builders add the component, then its triangles): nothing to
        // build until triangles arrive.
      } else if (rec.body) {
        Pose shape = b.desc.local;
        b.desc.local = MemberOffset(c, *rec.body->rb, shape);
        rec.placed = b.desc.local;
        rec.id = physics_->AddBodyCollider(rec.body->id, b.desc);
        rec.body->members.push_back(&rec);
      } else {
        rec.placed = WorldPose(*c.gameObject()->transform());
        rec.id = physics_->CreateStaticCollider(b.desc, rec.placed);
      }
    }
    if (rec.id != ColliderId::None) byId_[rec.id] = &rec;
    rec.chain.clear();
    for (const Transform* p = c.gameObject()->transform()->parent(); p; p = p->parent()) {
      rec.chain.push_back(p);
    }
  }
  rec.enabled = true;
  if (rec.id != ColliderId::None) physics_->SetColliderEnabled(rec.id, true);
}

void PhysicsService::Unplace(ColliderRec& rec) {
  rec.enabled = false;
  if (rec.id != ColliderId::None) physics_->SetColliderEnabled(rec.id, false);
}

// Destroys the record's physics object so that the next Place builds it afresh.
void PhysicsService::Replace(ColliderRec& rec) {
  if (rec.built) {
    if (rec.id != ColliderId::None) byId_.erase(rec.id);
    if (rec.character != CharacterId::None) {
      physics_->DestroyCharacter(rec.character);
    } else if (rec.body) {
      if (rec.id != ColliderId::None) physics_->RemoveBodyCollider(rec.id);
    } else if (rec.id != ColliderId::None) {
      physics_->DestroyCollider(rec.id);
    }
  }
  if (rec.body) std::erase(rec.body->members, &rec);
  rec.built = false;
  rec.id = ColliderId::None;
  rec.character = CharacterId::None;
}

// ---------------------------------------------------------------------------------------------
// Component hooks

void PhysicsService::Adopt(Collider& c) {
  auto rec = std::make_unique<ColliderRec>();
  rec->c = &c;
  c.service_ = this;
  if (Rigidbody* rb = NearestBody(c)) rec->body = Find(*rb);
  rec->slot = syncOrder_.size();
  syncOrder_.push_back(rec.get());
  colliders_.emplace(&c, std::move(rec));
}

void PhysicsService::ColliderEnabled(Collider& c) {
  if (!Find(c)) Adopt(c);
  Place(*Find(c));
}

void PhysicsService::ColliderDisabled(Collider& c) {
  if (ColliderRec* rec = Find(c)) Unplace(*rec);
}

void PhysicsService::ColliderDestroyed(Collider& c) {
  ColliderRec* rec = Find(c);
  c.service_ = nullptr;
  if (!rec) return;
  Replace(*rec);
  syncOrder_[rec->slot] = nullptr;
  ++syncOrderHoles_;
  colliders_.erase(&c);
}

void PhysicsService::BodyEnabled(Rigidbody& rb) {
  if (BodyRec* body = Find(rb)) {
    body->enabled = true;
    // It may have been moved while hidden.
    body->lastPose = WorldPose(*rb.transform());
    physics_->SetBodyPose(body->id, body->lastPose);
    physics_->SetBodyEnabled(body->id, true);
    return;
  }
  auto body = std::make_unique<BodyRec>();
  body->rb = &rb;
  rb.service_ = this;
  BodyDesc d;
  d.pose = WorldPose(*rb.transform());
  d.mass = rb.mass > 0.0f ? rb.mass : 1.0f;
  if (!(rb.mass > 0.0f)) {
    log::Warnf("physics: Rigidbody on '", PathOf(rb), "': mass ", rb.mass,
               " must be above 0; using 1");
  }
  d.isKinematic = rb.isKinematic;
  d.useGravity = rb.useGravity;
  d.freezeRotation = glm::bvec3(rb.freezeRotation);
  d.linearDamping = rb.drag;
  d.angularDamping = rb.angularDrag;
  d.continuousCollision = rb.continuousCollision;
  body->id = physics_->CreateBody(d);
  body->mass = rb.mass;
  body->drag = rb.drag;
  body->angularDrag = rb.angularDrag;
  body->useGravity = rb.useGravity;
  body->kinematic = rb.isKinematic;
  body->freezeRotation = rb.freezeRotation;
  body->lastPose = d.pose;
  body->enabled = true;
  bodyById_[body->id] = body.get();
  bodies_.emplace(&rb, std::move(body));
  // Colliders below that had no body, or a body further up, now belong to this one.
  Rehome(rb.gameObject()->GetComponentsInChildren<Collider>(true));
}

void PhysicsService::BodyDisabled(Rigidbody& rb) {
  BodyRec* body = Find(rb);
  if (!body) return;
  body->enabled = false;
  physics_->SetBodyEnabled(body->id, false);
}

void PhysicsService::BodyDestroyed(Rigidbody& rb) {
  BodyRec* body = Find(rb);
  rb.service_ = nullptr;
  if (!body) return;
  std::vector<Collider*> members;
  for (ColliderRec* m : body->members) {
    if (m->id != ColliderId::None) byId_.erase(m->id);
    m->built = false;
    m->id = ColliderId::None;
    m->body = nullptr;
    members.push_back(m->c);
  }
  body->members.clear();
  physics_->DestroyBody(body->id);
  bodyById_.erase(body->id);
  bodies_.erase(&rb);
  // Members still in the scene go static (or to a body further up). During a world's
  // teardown components are no longer alive, and the scene is not walked.
  std::erase_if(members, [](Collider* c) { return !c->alive(); });
  Rehome(members);
}

// Moves each collider to the body it now belongs to (rebuilding it there).
void PhysicsService::Rehome(const std::vector<Collider*>& colliders) {
  for (Collider* c : colliders) {
    ColliderRec* rec = Find(*c);
    if (!rec) continue;
    Rigidbody* rb = NearestBody(*c);
    BodyRec* want = rb ? Find(*rb) : nullptr;
    if (want == rec->body && rec->built) continue;
    Replace(*rec);
    rec->body = want;
    if (rec->enabled) Place(*rec);
  }
}

// ---------------------------------------------------------------------------------------------
// Sync: components -> physics world

bool PhysicsService::ColliderFieldsChanged(ColliderRec& rec) const {
  const Collider& c = *rec.c;
  const Transform& t = *c.gameObject()->transform();
  ShapeKey now = rec.key;
  now.trigger = c.isTrigger;
  now.friction = c.friction;
  now.bounciness = c.bounciness;
  now.scale = t.lossyScale();
  switch (c.kind()) {
    case Collider::Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      now.center = box.center;
      now.size = box.size;
      break;
    }
    case Collider::Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      now.center = sphere.center;
      now.size = {sphere.radius, 0, 0};
      break;
    }
    case Collider::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      now.center = capsule.center;
      now.size = {capsule.radius, capsule.height, static_cast<float>(capsule.direction)};
      break;
    }
    case Collider::Kind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      now.meshVersion = mesh.version;
      now.meshSize = mesh.vertices.size() * 3 + mesh.triangles.size();
      break;
    }
    case Collider::Kind::Character: {
      const auto& cc = static_cast<const CharacterController&>(c);
      now.center = cc.center;
      now.size = {cc.radius, cc.height, 0};
      now.tuning = {cc.stepOffset, cc.slopeLimit, cc.skinWidth};
      break;
    }
  }
  return !(now == rec.key);
}

void PhysicsService::ApplyLayer(ColliderRec& rec) {
  int layer = rec.c->gameObject()->layer();
  if (layer == rec.layer) return;
  rec.layer = layer;
  if (rec.id != ColliderId::None) physics_->SetColliderLayer(rec.id, layer);
}

void PhysicsService::SyncCollider(ColliderRec& rec) {
  if (!rec.built) return;
  Collider& c = *rec.c;
  // Re-parented: it may belong to another body now.
  bool sameParents = true;
  std::size_t depth = 0;
  for (const Transform* p = c.gameObject()->transform()->parent(); p; p = p->parent(), ++depth) {
    if (depth >= rec.chain.size() || rec.chain[depth] != p) {
      sameParents = false;
      break;
    }
  }
  if (!sameParents || depth != rec.chain.size()) {
    rec.chain.clear();
    for (const Transform* p = c.gameObject()->transform()->parent(); p; p = p->parent()) {
      rec.chain.push_back(p);
    }
    Rigidbody* rb = NearestBody(c);
    BodyRec* want = rb ? Find(*rb) : nullptr;
    if (want != rec.body) {
      Replace(rec);
      rec.body = want;
      if (rec.enabled) Place(rec);
      return;
    }
  }
  if (c.kind() == Collider::Kind::Character) {
    SyncCharacter(rec);
    return;
  }
  if (ColliderFieldsChanged(rec)) {
    Replace(rec);
    if (rec.enabled) Place(rec);
    return;
  }
  ApplyLayer(rec);
  if (rec.id == ColliderId::None) return;
  if (rec.body) {
    Pose offset = MemberOffset(c, *rec.body->rb, ShapeLocal(c));
    if (!SamePose(offset, rec.placed)) {
      rec.placed = offset;
      physics_->SetColliderLocalPose(rec.id, offset);
    }
    return;
  }
  Pose pose = WorldPose(*c.gameObject()->transform());
  if (!SamePose(pose, rec.placed)) {
    rec.placed = pose;
    physics_->SetColliderPose(rec.id, pose);
  }
}

void PhysicsService::SyncCharacter(ColliderRec& rec) {
  auto& cc = static_cast<CharacterController&>(*rec.c);
  if (ColliderFieldsChanged(rec)) {
    CharacterDesc d = DescribeCharacter(cc, rec.key);
    physics_->SetCharacterShape(rec.character, d);
    physics_->SetCharacterPosition(rec.character, d.position);
    rec.lastPosition = cc.transform()->position();
  }
  ApplyLayer(rec);
  glm::vec3 at = cc.transform()->position();
  if (at != rec.lastPosition) {
    // The game put the object somewhere: the capsule goes with it.
    physics_->SetCharacterPosition(rec.character, at + CharacterOffset(cc));
    rec.lastPosition = at;
  }
}

void PhysicsService::SyncBody(BodyRec& body) {
  Rigidbody& rb = *body.rb;
  if (rb.isKinematic != body.kinematic) {
    body.kinematic = rb.isKinematic;
    physics_->SetBodyKinematic(body.id, body.kinematic);
  }
  if (rb.useGravity != body.useGravity) {
    body.useGravity = rb.useGravity;
    physics_->SetUseGravity(body.id, body.useGravity);
  }
  if (rb.freezeRotation != body.freezeRotation) {
    body.freezeRotation = rb.freezeRotation;
    physics_->SetFreezeRotation(body.id, glm::bvec3(body.freezeRotation));
  }
  if (rb.mass != body.mass) {
    body.mass = rb.mass;
    physics_->SetBodyMass(body.id, rb.mass);
  }
  if (rb.drag != body.drag || rb.angularDrag != body.angularDrag) {
    body.drag = rb.drag;
    body.angularDrag = rb.angularDrag;
    physics_->SetBodyDamping(body.id, rb.drag, rb.angularDrag);
  }
  Pose pose = WorldPose(*rb.transform());
  if (body.moveQueued) {
    body.moveQueued = false;
    if (body.kinematic) {
      physics_->MoveKinematicBody(body.id, body.moveTarget);
      body.followMove = true;
    } else {
      physics_->SetBodyPose(body.id, body.moveTarget);
      rb.transform()->set_position(body.moveTarget.position);
      rb.transform()->set_rotation(body.moveTarget.rotation);
      body.lastPose = WorldPose(*rb.transform());
    }
    return;
  }
  if (SamePose(pose, body.lastPose)) return;
  if (body.kinematic) {
    physics_->MoveKinematicBody(body.id, pose);
  } else {
    physics_->SetBodyPose(body.id, pose);
  }
  body.lastPose = pose;
}

void PhysicsService::SyncTransforms() {
  for (auto& [rb, body] : bodies_) {
    if (body->enabled && rb->alive()) SyncBody(*body);
  }
  // Colliders are walked in the order they were made, so that the zones of one figure,
  // which share their parents, are synced one after the other while those are in cache
  // (a hash map's order jumps between figures and misses the cache at every step).
  if (syncOrderHoles_ > syncOrder_.size() / 2) {
    std::erase(syncOrder_, nullptr);
    for (std::size_t i = 0; i < syncOrder_.size(); ++i) syncOrder_[i]->slot = i;
    syncOrderHoles_ = 0;
  }
  // Rebuilding may add or drop records of other colliders; walk a snapshot (whose storage
  // is kept from step to step).
  std::vector<ColliderRec*> batch;
  batch.swap(syncBatch_);
  batch.clear();
  for (ColliderRec* rec : syncOrder_) {
    if (rec && rec->enabled && rec->c->alive()) batch.push_back(rec);
  }
  for (ColliderRec* rec : batch) SyncCollider(*rec);
  syncBatch_.swap(batch);
  ResolveJoints();
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsService::JointEnabled(CharacterJoint& j) {
  j.service_ = this;
  joints_.try_emplace(&j);
}

void PhysicsService::JointDisabled(CharacterJoint& j) {
  // A disabled joint is forgotten; enabled again it finds the current service afresh.
  j.service_ = nullptr;
  auto it = joints_.find(&j);
  if (it == joints_.end()) return;
  if (it->second.id != JointId::None) physics_->DestroyJoint(it->second.id);
  joints_.erase(it);
}

void PhysicsService::JointDestroyed(CharacterJoint& j) { JointDisabled(j); }

bool PhysicsService::JointActive(const CharacterJoint& j) const {
  auto it = joints_.find(const_cast<CharacterJoint*>(&j));
  return it != joints_.end() && it->second.id != JointId::None &&
         physics_->IsJointActive(it->second.id);
}

BodyId PhysicsService::LiveBodyId(const Rigidbody* rb) const {
  if (!rb || !rb->alive()) return BodyId::None;
  const BodyRec* body = Find(*rb);
  return body && body->enabled ? body->id : BodyId::None;
}

void PhysicsService::ResolveJoints() {
  for (auto& [j, rec] : joints_) {
    if (!j->alive()) continue;
    const BodyId a = LiveBodyId(j->gameObject()->GetComponent<Rigidbody>());
    const bool wantsB = static_cast<bool>(j->connectedBody);
    if (wantsB) rec.lostB = false;
    if (!wantsB && rec.id != JointId::None && rec.b != BodyId::None) rec.lostB = true;
    const BodyId b = wantsB ? LiveBodyId(j->connectedBody.get()) : BodyId::None;
    const bool ready = a != BodyId::None && !rec.lostB && (!wantsB || b != BodyId::None);
    if (rec.id != JointId::None && (!ready || rec.a != a || rec.b != b)) {
      physics_->DestroyJoint(rec.id);
      rec.id = JointId::None;
    }
    if (!ready || rec.id != JointId::None) continue;
    // The anchor's world place, in each body's own frame as the bodies stand now.
    const glm::vec3 world = j->transform()->TransformPoint(j->anchor);
    const Pose poseA = physics_->BodyPose(a);
    JointDesc desc;
    desc.a = a;
    desc.b = b;
    desc.pivotA = glm::inverse(poseA.rotation) * (world - poseA.position);
    if (wantsB) {
      const Pose poseB = physics_->BodyPose(b);
      desc.pivotB = glm::inverse(poseB.rotation) * (world - poseB.position);
    } else {
      desc.pivotB = world;
    }
    desc.collideConnected = j->enableCollision;
    rec.id = physics_->CreateJoint(desc);
    rec.a = a;
    rec.b = b;
  }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsService::OnPhysicsStep(float dt) {
  SyncTransforms();
  // Overlaps ended by hiding or disabling end silently: drop the exits that raised.
  physics_->TakeEvents();
  physics_->Step(dt);
  WriteBack();
  Deliver(physics_->TakeEvents());
}

void PhysicsService::WriteBack() {
  // Parents first: writing a parent moves its children, whose own bodies then put them back.
  std::vector<std::pair<int, BodyRec*>> order;
  for (auto& [rb, body] : bodies_) {
    if (!body->enabled || !rb->alive()) continue;
    // A kinematic body already stands where its transform is, unless MovePosition moved it.
    if (body->kinematic && !body->followMove) continue;
    body->followMove = false;
    int depth = 0;
    for (const Transform* t = rb->transform()->parent(); t; t = t->parent()) ++depth;
    order.emplace_back(depth, body.get());
  }
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, body] : order) {
    Pose pose = physics_->BodyPose(body->id);
    Transform& t = *body->rb->transform();
    if (SamePose(pose, WorldPose(t))) continue;
    t.set_position(pose.position);
    t.set_rotation(pose.rotation);
  }
  for (auto& [depth, body] : order) body->lastPose = WorldPose(*body->rb->transform());
}

namespace {

// Receivers on one side of a contact: the collider's object, and its body's if different.
std::vector<Ref<Component>> Receivers(Collider& c, Rigidbody* body) {
  std::vector<Ref<Component>> out;
  auto add = [&out](GameObject* go) {
    for (const auto& comp : go->components()) {
      if (comp->alive() && comp->awoken()) out.emplace_back(comp.get());
    }
  };
  add(c.gameObject());
  if (body && body->gameObject() != c.gameObject()) add(body->gameObject());
  return out;
}

}  // namespace

void PhysicsService::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    auto ia = byId_.find(e.a);
    auto ib = byId_.find(e.b);
    if (ia == byId_.end() || ib == byId_.end()) continue;
    ColliderRec& ra = *ia->second;
    ColliderRec& rb = *ib->second;
    if (!ra.enabled || !rb.enabled) continue;
    Ref<Collider> a(ra.c);
    Ref<Collider> b(rb.c);
    Rigidbody* bodyA = ra.body ? ra.body->rb : nullptr;
    Rigidbody* bodyB = rb.body ? rb.body->rb : nullptr;
    std::vector<Ref<Component>> toA = Receivers(*ra.c, bodyA);
    std::vector<Ref<Component>> toB = Receivers(*rb.c, bodyB);

    if (e.kind == ContactKind::CollisionEnter) {
      Collision forA{
          b, Ref<Rigidbody>(bodyB), a, e.point, e.normal, e.relativeVelocity, e.normal * e.impulse};
      Collision forB{a,
                     Ref<Rigidbody>(bodyA),
                     b,
                     e.point,
                     -e.normal,
                     -e.relativeVelocity,
                     -e.normal * e.impulse};
      for (const Ref<Component>& r : toA) {
        if (Component* comp = r.get()) comp->OnCollisionEnter(forA);
      }
      for (const Ref<Component>& r : toB) {
        if (Component* comp = r.get()) comp->OnCollisionEnter(forB);
      }
      continue;
    }
    void (Component::*hook)(Collider&) =
        e.kind == ContactKind::TriggerEnter  ? &Component::OnTriggerEnter
        : e.kind == ContactKind::TriggerStay ? &Component::OnTriggerStay
                                             : &Component::OnTriggerExit;
    for (const Ref<Component>& r : toA) {
      Component* comp = r.get();
      Collider* other = b.get();
      if (comp && other) (comp->*hook)(*other);
    }
    for (const Ref<Component>& r : toB) {
      Component* comp = r.get();
      Collider* other = a.get();
      if (comp && other) (comp->*hook)(*other);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {
TriggerQuery TriggersFor(QueryTriggerInteraction q, bool global) {
  if (q == QueryTriggerInteraction::Collide) return TriggerQuery::Include;
  if (q == QueryTriggerInteraction::Ignore) return TriggerQuery::Ignore;
  return global ? TriggerQuery::Include : TriggerQuery::Ignore;
}
}  // namespace

bool PhysicsService::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::uint32_t layerMask, QueryTriggerInteraction triggers,
                             RaycastHit* hit) {
  if (syncedFrame_ != world_.frameCount()) {
    syncedFrame_ = world_.frameCount();
    SyncTransforms();
  }
  TriggerQuery q = TriggersFor(triggers, queriesHitTriggers_);
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e30f;
  std::optional<RayHit> found = physics_->Raycast(origin, direction, reach, layerMask, q);
  if (!found) return false;
  auto it = byId_.find(found->collider);
  if (it == byId_.end()) return false;
  if (hit) {
    ColliderRec& rec = *it->second;
    *hit = RaycastHit{Ref<Collider>(rec.c), Ref<Rigidbody>(rec.body ? rec.body->rb : nullptr),
                      found->point, found->normal, found->distance};
  }
  return true;
}

std::vector<RaycastHit> PhysicsService::RaycastAll(const glm::vec3& origin,
                                                   const glm::vec3& direction, float maxDistance,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (syncedFrame_ != world_.frameCount()) {
    syncedFrame_ = world_.frameCount();
    SyncTransforms();
  }
  TriggerQuery q = TriggersFor(triggers, queriesHitTriggers_);
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e30f;
  std::vector<RaycastHit> out;
  for (const RayHit& h : physics_->RaycastAll(origin, direction, reach, layerMask, q)) {
    auto it = byId_.find(h.collider);
    if (it == byId_.end()) continue;
    ColliderRec& rec = *it->second;
    out.push_back(RaycastHit{Ref<Collider>(rec.c),
                             Ref<Rigidbody>(rec.body ? rec.body->rb : nullptr), h.point, h.normal,
                             h.distance});
  }
  return out;
}

std::vector<Collider*> PhysicsService::OverlapSphere(const glm::vec3& center, float radius,
                                                     std::uint32_t layerMask,
                                                     QueryTriggerInteraction triggers) {
  if (syncedFrame_ != world_.frameCount()) {
    syncedFrame_ = world_.frameCount();
    SyncTransforms();
  }
  TriggerQuery q = TriggersFor(triggers, queriesHitTriggers_);
  std::vector<Collider*> out;
  for (const OverlapHit& h : physics_->OverlapSphere(center, radius, layerMask, q)) {
    auto it = byId_.find(h.collider);
    if (it != byId_.end()) out.push_back(it->second->c);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Bodies and characters on behalf of their components

glm::vec3 PhysicsService::Velocity(const Rigidbody& rb) const {
  const BodyRec* body = Find(rb);
  return body ? physics_->Velocity(body->id) : glm::vec3(0.0f);
}

void PhysicsService::SetVelocity(Rigidbody& rb, const glm::vec3& v) {
  if (BodyRec* body = Find(rb)) physics_->SetVelocity(body->id, v);
}

glm::vec3 PhysicsService::AngularVelocity(const Rigidbody& rb) const {
  const BodyRec* body = Find(rb);
  return body ? physics_->AngularVelocity(body->id) : glm::vec3(0.0f);
}

void PhysicsService::SetAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
  if (BodyRec* body = Find(rb)) physics_->SetAngularVelocity(body->id, w);
}

Pose PhysicsService::BodyPose(const Rigidbody& rb) const {
  const BodyRec* body = Find(rb);
  if (!body) return WorldPose(*rb.gameObject()->transform());
  if (body->moveQueued) return body->moveTarget;
  return physics_->BodyPose(body->id);
}

void PhysicsService::AddForce(Rigidbody& rb, const glm::vec3& force, ForceMode mode) {
  BodyRec* body = Find(rb);
  if (!body || !body->enabled) return;
  switch (mode) {
    case ForceMode::Force:
      physics_->AddForce(body->id, force);
      break;
    case ForceMode::Acceleration:
      physics_->AddForce(body->id, force * body->mass);
      break;
    case ForceMode::Impulse:
      physics_->AddImpulse(body->id, force);
      break;
    case ForceMode::VelocityChange:
      physics_->AddImpulse(body->id, force * body->mass);
      break;
  }
}

void PhysicsService::AddForceAtPosition(Rigidbody& rb, const glm::vec3& force,
                                        const glm::vec3& position, ForceMode mode) {
  BodyRec* body = Find(rb);
  if (!body || !body->enabled) return;
  // A force lasts the next step: the same as its impulse over one step, given at once.
  float step = static_cast<float>(World::kFixedStep);
  glm::vec3 impulse = mode == ForceMode::Force          ? force * step
                      : mode == ForceMode::Acceleration ? force * body->mass * step
                      : mode == ForceMode::Impulse      ? force
                                                        : force * body->mass;
  physics_->AddImpulseAtPoint(body->id, impulse, position);
}

void PhysicsService::MoveBody(Rigidbody& rb, const glm::vec3* position, const glm::quat* rotation) {
  BodyRec* body = Find(rb);
  if (!body) return;
  if (!body->moveQueued) {
    body->moveTarget = physics_->BodyPose(body->id);
    body->moveQueued = true;
  }
  if (position) body->moveTarget.position = *position;
  if (rotation) body->moveTarget.rotation = glm::normalize(*rotation);
}

CollisionFlags PhysicsService::MoveCharacter(CharacterController& cc, const glm::vec3& motion) {
  ColliderRec* rec = Find(cc);
  if (!rec || !rec->enabled || rec->character == CharacterId::None) return kCollidedNone;
  SyncCharacter(*rec);
  Transform& t = *cc.transform();
  glm::vec3 before = t.position();
  auto flags = static_cast<CollisionFlags>(physics_->MoveCharacter(rec->character, motion));
  glm::vec3 centre = physics_->CharacterPosition(rec->character);
  t.set_position(centre - CharacterOffset(cc));
  rec->lastPosition = t.position();
  cc.flags_ = flags;
  cc.grounded_ = physics_->IsGrounded(rec->character);
  float dt = world_.frameTime();
  cc.velocity_ = dt > 0.0f ? (rec->lastPosition - before) / dt : glm::vec3(0.0f);
  return flags;
}

}  // namespace rl
