// Character controllers: an upright capsule object (found by rays and triggers like any
// collider) moved by MoveCapsule through Bullet convex sweeps.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/character_motion.h"
#include "engine/physics/bullet/convert.h"
#include "platform/log.h"

namespace rl::physics {
namespace {

// Overlaps shallower than this are left alone: the sweeps keep a skin gap anyway.
constexpr float kPenetrationSlop = 0.001f;
// Each pass resolves one contact, the deepest, so a corner between two walls takes at least two
// passes. Overlap left after the last pass waits for the next move.
constexpr int kDepenetrationPasses = 4;

// What blocks a character: solid colliders on layers its own layer collides with.
struct Blocking {
  const btCollisionObject& self;
  const LayerMatrix& matrix;
  int layer;

  // The sweep, ray and overlap callbacks share this test, so they agree on what is solid. An
  // object without a tag lets the character through. One colliding layer in the tag's mask is
  // enough for the whole object to block.
  bool Blocks(const btCollisionObject* other) const {
    if (other == &self) return false;
    const ObjectTag* tag = TagOf(other);
    return tag && !tag->trigger && matrix.CollidesAny(LayerBit(layer), tag->layers);
  }
};

// Nearest blocking hit of a capsule sweep. Only the sign of the dot product with the motion is
// used, so the motion needs no normalising.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const Blocking& blocking, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), blocking(blocking), motion(to - from) {}

  // Replaces Bullet's own group and mask test, which is not consulted here.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocking.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorld) override {
    // Bullet may give the normal in the hit object's space; it must be turned to world space
    // before it is compared with the world-space motion.
    btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    // Surfaces the capsule slides along or leaves must not stop it.
    if (normal.dot(motion) >= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }

  const Blocking& blocking;
  btVector3 motion;
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const Blocking& blocking, const btVector3& from, const btVector3& to)
      : ClosestRayResultCallback(from, to), blocking(blocking) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocking.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  const Blocking& blocking;
};

// Answers MoveCapsule's questions from the Bullet world. It holds references only, so the world,
// shape and blocking rule must outlive it; MoveCharacter keeps it on the stack for one move.
class BulletSweeper : public CapsuleSweeper {
 public:
  BulletSweeper(const btCollisionWorld& world, const btConvexShape& capsule,
                const Blocking& blocking)
      : world_(world), capsule_(capsule), blocking_(blocking) {}

  std::optional<SweepContact> Sweep(const glm::vec3& from, const glm::vec3& to) const override {
    float length = glm::length(to - from);
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(length > 0.0f)) return std::nullopt;
    btVector3 a = ToBt(from);
    btVector3 b = ToBt(to);
    SweepCallback callback(blocking_, a, b);
    btQuaternion upright = btQuaternion::getIdentity();
    world_.convexSweepTest(&capsule_, btTransform(upright, a), btTransform(upright, b), callback);
    if (!callback.hasHit()) return std::nullopt;
    // Bullet reports a fraction of the path, the move rule wants a distance: a hit at 0.25 of a 2
    // unit sweep is 0.5 away.
    return SweepContact{callback.m_closestHitFraction * length,
                        glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                        ToGlm(callback.m_hitPointWorld)};
  }

  // A ray gives the normal of the face it meets, where a capsule resting on an edge gets a slanted
  // one. That is how an edge of walkable ground is told from a steep surface.
  std::optional<glm::vec3> SurfaceNormal(const glm::vec3& from,
                                         const glm::vec3& to) const override {
    RayCallback callback(blocking_, ToBt(from), ToBt(to));
    world_.rayTest(ToBt(from), ToBt(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    return glm::normalize(ToGlm(callback.m_hitNormalWorld));
  }

 private:
  const btCollisionWorld& world_;
  const btConvexShape& capsule_;
  const Blocking& blocking_;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(const Blocking& blocking) : blocking(blocking) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocking.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Distances are negative in overlap, so smaller means deeper. The starting value is minus the
    // slop, which keeps shallower contacts from being recorded at all.
    if (cp.getDistance() >= deepest) return 0;
    deepest = cp.getDistance();
    // The normal points from the second object to the first: away from the other one when
    // the capsule is first.
    push = w0->getCollisionObject() == &blocking.self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    return 0;
  }

  const Blocking& blocking;
  float deepest = -kPenetrationSlop;
  btVector3 push{0, 0, 0};
};

btTransform Upright(const btVector3& position) {
  return btTransform(btQuaternion::getIdentity(), position);
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sizes and limits from the description, clamped to what the move rule can work with.
void ApplyCharacterParams(CharacterRec& character, const CharacterDesc& desc) {
  character.radius = std::max(desc.radius, 0.001f);
  // A capsule cannot be shorter than its two caps: height 0.5 with radius 0.4 gives a half height
  // of 0.4, a sphere.
  character.halfHeight = std::max(desc.height * 0.5f, character.radius);
  character.stepOffset = std::max(desc.stepOffset, 0.0f);
  // Stopping at 89 degrees keeps the cosine above zero, so an upright wall, whose normal has y =
  // 0, cannot pass as ground.
  float slope = std::clamp(desc.slopeLimitDegrees, 0.0f, 89.0f);
  character.minGroundNormalY = std::cos(glm::radians(slope));
  character.skin = std::clamp(desc.skinWidth, 0.001f, character.radius * 0.5f);
  if (desc.stepOffset < 0.0f || desc.slopeLimitDegrees != slope) {
    log::Warnf("physics: character of user ", desc.userId, ": step offset ", desc.stepOffset,
               " or slope limit ", desc.slopeLimitDegrees, " out of range; clamped");
  }
}

}  // namespace

CharacterId BulletWorld::CreateCharacter(const CharacterDesc& desc) {
  CharacterId id{nextCharacter_++};
  ColliderDesc shape;
  shape.shape = ShapeKind::Capsule;
  shape.radius = desc.radius;
  shape.height = desc.height;
  shape.layer = desc.layer;
  shape.userId = desc.userId;
  shape.user = desc.user;
  auto rec = NewCollider(shape);
  rec->character = id;
  rec->tag.owner = OwnerKind::Character;
  rec->tag.character = id;
  // Kinematic: the solver does not push the capsule; it moves only when its transform is set.
  MakeStandaloneObject(*rec, Upright(ToBt(desc.position)), btCollisionObject::CF_KINEMATIC_OBJECT);

  auto character = std::make_unique<CharacterRec>();
  character->id = id;
  character->collider = rec->id;
  ApplyCharacterParams(*character, desc);

  // The reference stays good after the pointer moves into the map, since the record itself does
  // not move on the heap.
  ColliderRec& placed = *rec;
  colliders_.emplace(rec->id, std::move(rec));
  characters_.emplace(id, std::move(character));
  SyncStandalone(placed);
  return id;
}

void BulletWorld::DestroyCharacter(CharacterId id) {
  CharacterRec* character = FindCharacter(id, "DestroyCharacter");
  if (!character) return;
  ColliderId cid = character->collider;
  ColliderRec& rec = *colliders_.at(cid);
  // Bullet's world keeps a raw pointer to the object, so it has to be taken out before erasing the
  // record frees it.
  if (rec.inWorld) RemoveFromWorld(*rec.object, rec.inWorld);
  EndPairsOf(cid, false);
  colliders_.erase(cid);
  characters_.erase(id);
}

ColliderId BulletWorld::CharacterCollider(CharacterId id) const {
  const CharacterRec* character = FindCharacter(id, "CharacterCollider");
  return character ? character->collider : ColliderId::None;
}

// Repeatedly tests the capsule at the current position and moves it along the deepest contact's
// normal, until no overlap beyond the slop is found or the passes run out.
btVector3 BulletWorld::Depenetrate(const ColliderRec& capsule, btVector3 position) {
  Blocking blocking{*capsule.object, matrix_, capsule.layer};
  for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
    // The contact test reads the object's own transform, so the real object is moved for each try.
    capsule.object->setWorldTransform(Upright(position));
    PenetrationCallback callback(blocking);
    world_->contactTest(capsule.object.get(), callback);
    if (callback.deepest >= -kPenetrationSlop) break;
    // An overlap of 0.03 moves the capsule 0.031, leaving it just clear of the surface.
    position += callback.push * (-callback.deepest + kPenetrationSlop);
  }
  // If the last pass still pushed, the object stands where it was tested, not at the returned
  // position; the caller must place it.
  return position;
}

// First frees the capsule from overlaps, then lets MoveCapsule sweep from there, then writes the
// result back. Even a zero displacement can therefore shift the character. A character out of the
// world stays put and keeps its grounded state.
CharacterCollisionFlags BulletWorld::MoveCharacter(CharacterId id, const glm::vec3& displacement) {
  CharacterRec* character = FindCharacter(id, "MoveCharacter");
  if (!character) return kCharacterCollidedNone;
  ColliderRec& rec = *colliders_.at(character->collider);
  if (!rec.inWorld) return kCharacterCollidedNone;
  // A NaN or infinity let through would end up in the object's transform and bounds.
  if (!Finite(displacement)) {
    log::Errorf("physics: MoveCharacter: displacement is not finite; character ",
                static_cast<std::uint32_t>(id), " stays put");
    return kCharacterCollidedNone;
  }
  btVector3 start = Depenetrate(rec, rec.object->getWorldTransform().getOrigin());

  Blocking blocking{*rec.object, matrix_, rec.layer};
  // The cast holds because characters are created, and reshaped by SetCharacterShape, with
  // capsules only.
  BulletSweeper sweeper(*world_, static_cast<const btConvexShape&>(*rec.shape.shape), blocking);
  CapsuleMotionParams params{character->halfHeight, character->stepOffset,
                             character->minGroundNormalY, character->skin, character->radius};
  // Grounded still holds the previous move's outcome here; MoveCapsule tries a step up only when
  // it is true, so it is updated afterwards.
  CapsuleMotionResult result =
      MoveCapsule(sweeper, params, ToGlm(start), displacement, character->grounded);
  character->grounded = (result.flags & kCharacterCollidedBelow) != 0;

  btTransform placed = Upright(ToBt(result.position));
  rec.object->setWorldTransform(placed);
  rec.object->setInterpolationWorldTransform(placed);
  // Queries find objects by their broadphase bounds, so these are refreshed now for rays and
  // sweeps made before the next step.
  world_->updateSingleAabb(rec.object.get());
  return result.flags;
}

// The position is the capsule's centre; the feet are half a height below it.
glm::vec3 BulletWorld::CharacterPosition(CharacterId id) const {
  const CharacterRec* character = FindCharacter(id, "CharacterPosition");
  if (!character) return glm::vec3(0.0f);
  return ToGlm(colliders_.at(character->collider)->object->getWorldTransform().getOrigin());
}

// The centre stays where it is, so both ends move: going from half height 0.9 to 0.5 lifts the
// feet by 0.4. Growing into a wall is not checked here; the next move pushes the capsule out.
// Layer and user data in the description are ignored.
void BulletWorld::SetCharacterShape(CharacterId id, const CharacterDesc& desc) {
  CharacterRec* character = FindCharacter(id, "SetCharacterShape");
  if (!character) return;
  ColliderRec& rec = *colliders_.at(character->collider);
  // The copy makes a clamping warning name the user the character was created with.
  CharacterDesc named = desc;
  named.userId = rec.userId;
  ApplyCharacterParams(*character, named);
  // The object keeps pointing at a shape until it is given the new one.
  auto capsule = MakeCapsule(character->radius, character->halfHeight * 2.0f);
  rec.object->setCollisionShape(capsule.get());
  rec.shape.shape = std::move(capsule);
  if (rec.inWorld) world_->updateSingleAabb(rec.object.get());
}

// A teleport: nothing is swept between the old and new place, and any overlap there is left to the
// next move.
void BulletWorld::SetCharacterPosition(CharacterId id, const glm::vec3& position) {
  CharacterRec* character = FindCharacter(id, "SetCharacterPosition");
  if (!character) return;
  ColliderRec& rec = *colliders_.at(character->collider);
  btTransform placed = Upright(ToBt(position));
  rec.object->setWorldTransform(placed);
  rec.object->setInterpolationWorldTransform(placed);
  // Ground under the old place says nothing about the new one. The next move has to find ground
  // before a later one may step up.
  character->grounded = false;
  if (rec.inWorld) world_->updateSingleAabb(rec.object.get());
}

// Reports what the last move found, without probing again; an unknown id gives false.
bool BulletWorld::IsGrounded(CharacterId id) const {
  const CharacterRec* character = FindCharacter(id, "IsGrounded");
  return character && character->grounded;
}

}  // namespace rl::physics
