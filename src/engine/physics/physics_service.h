#pragma once
// The physics service of one World: it owns the Bullet world, keeps it in step with the
// collider, Rigidbody and CharacterController components, runs one physics step per fixed
// step of the frame and hands the step's contacts to the components (see
// platform/physics_components.h for the rules the game sees).
//
// Install it once per World, headless or windowed alike, and destroy it before the World:
//   World world;
//   std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "platform/physics.h"
#include "platform/physics_components.h"

namespace rl {

class PhysicsService final : public FrameService {
 public:
  /// Use InstallPhysics.
  explicit PhysicsService(World& world);
  ~PhysicsService() override;
  PhysicsService(const PhysicsService&) = delete;
  PhysicsService& operator=(const PhysicsService&) = delete;

  /// The service installed in that world, or null.
  static PhysicsService* Of(const World* world);
  /// The service of the current World, or null.
  static PhysicsService* Current();

  World& world() const { return world_; }
  PhysicsWorld& physics() { return *physics_; }
  const PhysicsWorld& physics() const { return *physics_; }

  /// Frame phase 2: brings the world to the components, steps it, writes the bodies back
  /// into their transforms and delivers the contacts.
  void OnPhysicsStep(float dt) override;

  /// Brings every collider and body to its transform and fields (done before each step, and
  /// before the first query of each frame).
  void SyncTransforms();

  // --- queries (the Physics facade) ----------------------------------------------------------
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                       std::uint32_t layerMask, QueryTriggerInteraction triggers);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void set_queriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // --- component plumbing (called by the components' hooks) ----------------------------------
  void ColliderEnabled(Collider& c);
  void ColliderDisabled(Collider& c);
  void ColliderDestroyed(Collider& c);
  void BodyEnabled(Rigidbody& rb);
  void BodyDisabled(Rigidbody& rb);
  void BodyDestroyed(Rigidbody& rb);
  void JointEnabled(CharacterJoint& j);
  void JointDisabled(CharacterJoint& j);
  void JointDestroyed(CharacterJoint& j);
  bool JointActive(const CharacterJoint& j) const;
  Rigidbody* AttachedBody(const Collider& c) const;
  bool InWorld(const Collider& c) const;

  // Rigidbody state and forces; a body not in the world answers from its transform.
  glm::vec3 Velocity(const Rigidbody& rb) const;
  void SetVelocity(Rigidbody& rb, const glm::vec3& v);
  glm::vec3 AngularVelocity(const Rigidbody& rb) const;
  void SetAngularVelocity(Rigidbody& rb, const glm::vec3& w);
  Pose BodyPose(const Rigidbody& rb) const;
  void AddForce(Rigidbody& rb, const glm::vec3& force, ForceMode mode);
  void AddForceAtPosition(Rigidbody& rb, const glm::vec3& force, const glm::vec3& position,
                          ForceMode mode);
  void MoveBody(Rigidbody& rb, const glm::vec3* position, const glm::quat* rotation);

  /// Moves a character controller; returns what it touched.
  CollisionFlags MoveCharacter(CharacterController& cc, const glm::vec3& motion);

 private:
  struct BodyRec;
  struct ColliderRec;
  struct JointRec {
    JointId id = JointId::None;
    BodyId a = BodyId::None, b = BodyId::None;
    /// It was made with a connected body that has gone since: it holds nothing (rather than
    /// fixing the body to the world) until a connected body is set again.
    bool lostB = false;
  };
  /// Makes, remakes or ends each joint's physics joint to match its bodies (every sync).
  void ResolveJoints();
  BodyId LiveBodyId(const Rigidbody* rb) const;

  ColliderRec* Find(const Collider& c);
  const ColliderRec* Find(const Collider& c) const;
  BodyRec* Find(const Rigidbody& rb);
  const BodyRec* Find(const Rigidbody& rb) const;

  void Adopt(Collider& c);
  Rigidbody* NearestBody(const Collider& c) const;
  void Place(ColliderRec& rec);
  void Unplace(ColliderRec& rec);
  void Replace(ColliderRec& rec);
  void Rehome(const std::vector<Collider*>& colliders);
  bool ColliderFieldsChanged(ColliderRec& rec) const;
  void SyncCollider(ColliderRec& rec);
  void SyncBody(BodyRec& body);
  void SyncCharacter(ColliderRec& rec);
  void WriteBack();
  void Deliver(const std::vector<ContactEvent>& events);
  void ApplyLayer(ColliderRec& rec);

  World& world_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unordered_map<const Collider*, std::unique_ptr<ColliderRec>> colliders_;
  std::vector<ColliderRec*> syncOrder_;  // every record in the order made; null where dropped
  std::size_t syncOrderHoles_ = 0;
  std::vector<ColliderRec*> syncBatch_;  // the records one sync walks
  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRec>> bodies_;
  std::unordered_map<ColliderId, ColliderRec*> byId_;
  std::unordered_map<BodyId, BodyRec*> bodyById_;
  std::unordered_map<CharacterJoint*, JointRec> joints_;
  std::int64_t syncedFrame_ = -1;
  bool queriesHitTriggers_ = true;
};

/// Creates the physics service of `world` (Bullet, in headless and windowed runs alike) and
/// adds it to the world's frame; colliders and bodies already in the world join it.
std::unique_ptr<PhysicsService> InstallPhysics(World& world);

}  // namespace rl
