#pragma once
// The Bullet world behind PhysicsWorld. Every collider is its own Bullet object except the
// solid colliders of a rigid body, which share the body's compound shape; a body's trigger
// colliders are separate objects that follow it. Contacts are read back after each step
// (contacts.cpp), queries are in queries.cpp, bodies in bodies.cpp, characters in character.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/layer_filter.h"
#include "engine/physics/bullet/shapes.h"
#include "platform/physics.h"

namespace rl::physics {

struct ColliderRec {
  ColliderId id = ColliderId::None;
  ShapeKind kind = ShapeKind::Box;
  bool trigger = false;
  bool enabled = true;  ///< its own flag; its owner may still be disabled
  int layer = 0;
  std::uint64_t userId = 0;
  void* user = nullptr;
  float friction = 0.6f;
  float restitution = 0.0f;
  btTransform local = btTransform::getIdentity();
  BodyId body = BodyId::None;
  CharacterId character = CharacterId::None;
  BuiltShape shape;
  /// The collider's own Bullet object; null for a solid collider of a body (compound child).
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  bool inWorld = false;
};

/// A body's compound of solid colliders that keeps each child's bounds, so that moving one child
/// (a hit zone following its bone, every step) measures that child again rather than all of them.
class BodyCompound : public btCompoundShape {
 public:
  /// updateChildTransform(index, local) with the same local bounds as its full recalculation.
  void MoveChild(int index, const btTransform& local);
  /// Children were added or removed: the kept bounds are measured afresh at the next move.
  void ForgetChildBounds() {
    childMin_.clear();
    childMax_.clear();
  }

 private:
  std::vector<btVector3> childMin_, childMax_;
};

struct BodyRec {
  BodyId id = BodyId::None;
  std::unique_ptr<BodyCompound> compound;
  std::unique_ptr<btRigidBody> rigid;
  ObjectTag tag;
  std::vector<ColliderId> colliders;  ///< in description order, None where skipped
  std::vector<ColliderId> children;   ///< compound child index -> collider
  float mass = 1.0f;
  bool kinematic = false;
  bool enabled = true;
  bool useGravity = true;
  bool continuous = true;
  bool inWorld = false;
  btVector3 velocityBeforeStep{0, 0, 0};  ///< linear, as the last step began
};

struct CharacterRec {
  CharacterId id = CharacterId::None;
  ColliderId collider = ColliderId::None;
  float radius = 0.4f;
  float halfHeight = 0.9f;
  float stepOffset = 0.35f;
  float minGroundNormalY = 0.7071f;  ///< cosine of the slope limit
  float skin = 0.02f;
  bool grounded = false;
};

struct JointRec {
  JointId id = JointId::None;
  BodyId a = BodyId::None;
  BodyId b = BodyId::None;  ///< None: fixed to the world
  bool collideConnected = false;
  /// Null once a body it links is destroyed (the joint is then inert).
  std::unique_ptr<btPoint2PointConstraint> constraint;
  bool inWorld = false;
};

using ColliderPair = std::pair<ColliderId, ColliderId>;

class BulletWorld final : public PhysicsWorld {
 public:
  BulletWorld();
  ~BulletWorld() override;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void SetGravity(const glm::vec3& gravity) override;
  glm::vec3 Gravity() const override { return gravity_; }
  void IgnoreLayerCollision(int a, int b, bool ignore) override;
  bool IsLayerCollisionIgnored(int a, int b) const override;
  void Step(float dt) override;
  std::vector<ContactEvent> TakeEvents() override;

  ColliderId CreateStaticCollider(const ColliderDesc& desc, const Pose& pose) override;
  void DestroyCollider(ColliderId id) override;
  void SetColliderPose(ColliderId id, const Pose& pose) override;
  Pose ColliderPose(ColliderId id) const override;
  void SetColliderEnabled(ColliderId id, bool enabled) override;
  bool IsColliderEnabled(ColliderId id) const override;
  void SetColliderLayer(ColliderId id, int layer) override;
  int ColliderLayer(ColliderId id) const override;

  BodyId CreateBody(const BodyDesc& desc) override;
  void DestroyBody(BodyId id) override;
  std::vector<ColliderId> BodyColliders(BodyId id) const override;
  ColliderId AddBodyCollider(BodyId id, const ColliderDesc& desc) override;
  void RemoveBodyCollider(ColliderId id) override;
  void SetColliderLocalPose(ColliderId id, const Pose& local) override;
  void SetBodyPose(BodyId id, const Pose& pose) override;
  void MoveKinematicBody(BodyId id, const Pose& pose) override;
  Pose BodyPose(BodyId id) const override;
  void SetBodyEnabled(BodyId id, bool enabled) override;
  void SetBodyKinematic(BodyId id, bool kinematic) override;
  bool IsBodyKinematic(BodyId id) const override;
  glm::vec3 Velocity(BodyId id) const override;
  void SetVelocity(BodyId id, const glm::vec3& velocity) override;
  glm::vec3 AngularVelocity(BodyId id) const override;
  void SetAngularVelocity(BodyId id, const glm::vec3& radiansPerSecond) override;
  void AddForce(BodyId id, const glm::vec3& force) override;
  void AddImpulse(BodyId id, const glm::vec3& impulse) override;
  void AddImpulseAtPoint(BodyId id, const glm::vec3& impulse, const glm::vec3& point) override;
  void SetUseGravity(BodyId id, bool useGravity) override;
  void SetBodyMass(BodyId id, float mass) override;
  void SetBodyDamping(BodyId id, float linear, float angular) override;
  void SetFreezeRotation(BodyId id, glm::bvec3 freeze) override;

  std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, std::uint32_t layerMask,
                                TriggerQuery triggers) const override;
  std::vector<RayHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance, std::uint32_t layerMask,
                                 TriggerQuery triggers) const override;
  std::vector<OverlapHit> OverlapSphere(const glm::vec3& center, float radius,
                                        std::uint32_t layerMask, TriggerQuery triggers) override;

  JointId CreateJoint(const JointDesc& desc) override;
  void DestroyJoint(JointId id) override;
  bool IsJointActive(JointId id) const override;

  CharacterId CreateCharacter(const CharacterDesc& desc) override;
  void DestroyCharacter(CharacterId id) override;
  ColliderId CharacterCollider(CharacterId id) const override;
  CharacterCollisionFlags MoveCharacter(CharacterId id, const glm::vec3& displacement) override;
  glm::vec3 CharacterPosition(CharacterId id) const override;
  void SetCharacterShape(CharacterId id, const CharacterDesc& desc) override;
  void SetCharacterPosition(CharacterId id, const glm::vec3& position) override;
  bool IsGrounded(CharacterId id) const override;

  /// The collider a Bullet object stands for; for a body's compound, the one of child index
  /// `child` (None when it names no child).
  ColliderId ColliderOf(const btCollisionObject* object, int child) const;
  const ColliderRec* Collider(ColliderId id) const;
  const LayerMatrix& matrix() const { return matrix_; }

 private:
  ColliderRec* FindCollider(ColliderId id, const char* call);
  const ColliderRec* FindCollider(ColliderId id, const char* call) const;
  BodyRec* FindBody(BodyId id, const char* call);
  const BodyRec* FindBody(BodyId id, const char* call) const;
  CharacterRec* FindCharacter(CharacterId id, const char* call);
  const CharacterRec* FindCharacter(CharacterId id, const char* call) const;

  std::unique_ptr<ColliderRec> NewCollider(const ColliderDesc& desc);
  /// Makes the collider's own Bullet object (static or trigger, or a character's capsule).
  void MakeStandaloneObject(ColliderRec& rec, const btTransform& world, int flags);
  bool OwnerEnabled(const ColliderRec& rec) const;
  /// Adds or removes a standalone collider's object so the world matches its flags.
  void SyncStandalone(ColliderRec& rec);
  void SyncBody(BodyRec& body);
  void RemoveFromWorld(btCollisionObject& object, bool& inWorld);
  void RebuildCompound(BodyRec& body);
  // Moves one child of the body's compound to its collider's local pose; false when the
  // compound must be rebuilt instead.
  bool MoveCompoundChild(BodyRec& body, ColliderId id);
  void ApplyMassAndFlags(BodyRec& body);
  /// Makes the record of one collider of a body (and the object of a trigger one).
  std::unique_ptr<ColliderRec> NewBodyCollider(BodyRec& body, const ColliderDesc& desc);
  void PlaceBodyTriggers(const BodyRec& body);
  /// Wakes the dynamic bodies near the object (and near where it was, with `from`).
  void WakeAround(const btCollisionObject& object, const btTransform* from = nullptr);
  void Refilter(btCollisionObject& object, bool inWorld);
  void RefilterLayer(int layer);

  /// Ends every tracked pair of the collider: with a TriggerExit for trigger pairs (disable),
  /// or silently, also dropping untaken events naming it (destroy).
  void EndPairsOf(ColliderId id, bool raiseExit);
  /// The linear velocity of the collider's body as the last step began (zero with none).
  btVector3 VelocityOf(ColliderId id) const;
  void CollisionPass();
  void TriggerPass();
  ContactEvent MakeEvent(ContactKind kind, ColliderId a, ColliderId b) const;

  /// Puts each joint in the world exactly while both its bodies are (before every step).
  void SyncJoints();
  /// Takes the joints of a body that is going away out of the world for good.
  void EndJointsOf(BodyId id);
  void RemoveJointsFromWorld();

  /// Pushes a character's capsule out of the solid things it overlaps.
  btVector3 Depenetrate(const ColliderRec& capsule, btVector3 position);

  LayerMatrix matrix_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<OverlapFilter> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

  std::unordered_map<ColliderId, std::unique_ptr<ColliderRec>> colliders_;
  std::unordered_map<BodyId, std::unique_ptr<BodyRec>> bodies_;
  std::unordered_map<CharacterId, std::unique_ptr<CharacterRec>> characters_;
  std::uint32_t nextCollider_ = 1;
  std::uint32_t nextBody_ = 1;
  std::uint32_t nextCharacter_ = 1;
  std::unordered_map<JointId, std::unique_ptr<JointRec>> joints_;
  std::uint32_t nextJoint_ = 1;

  std::set<ColliderPair> triggerPairs_;  ///< (trigger, other) overlapping after the last step
  std::set<ColliderPair> contactPairs_;  ///< (lower, higher) solid colliders touching
  /// (lower, higher) pairs within contact range: higher's velocity minus lower's when they
  /// came within it.
  std::map<ColliderPair, btVector3> approach_;
  std::vector<ContactEvent> events_;
  std::vector<BodyRec*> sleeping_;  ///< dynamic bodies asleep after the last step
};

/// Warns and returns 0 when layer is outside 0..31.
int CheckedLayer(int layer, std::uint64_t userId);

}  // namespace rl::physics
