#pragma once
// Physics as the game sees it: colliders, rigid bodies and the character controller as
// components of scene objects, the contacts they report through the Component hooks
// (OnTriggerEnter/Stay/Exit, OnCollisionEnter), and the Physics facade for ray and sphere
// queries on the current World.
//
// The rules, in one place:
// - A collider is in the physics world while it is enabled on an active object. Hiding the
//   object (or a parent) or disabling the collider takes it out at once; showing or enabling
//   brings it back. Destroying removes it. A scene load destroys the scene's objects and with
//   them their colliders; objects that survive scene loads keep theirs.
// - A collider belongs to its object's layer (0..31) and follows its object's transform: the
//   world scale is baked into its size, and a static collider whose object moves is teleported
//   there. Shape fields (center, size, radius, ...) and isTrigger may be changed at any time;
//   changes take effect when the world next syncs (see the query rule below).
// - A Rigidbody owns the colliders on its object and on its children (down to a child with a
//   Rigidbody of its own). After every physics step a dynamic body writes its pose into its
//   transform; a kinematic body follows its transform (or MovePosition), pushing dynamic
//   bodies aside. Moving a dynamic body's transform teleports it.
// - Triggers report enter on the first physics step two colliders overlap, stay on every
//   later step, exit on the first step they do not. At least one side must be a Rigidbody or
//   a CharacterController; colliders with neither never report to each other. Hiding,
//   disabling or destroying either side ends the overlap silently (no exit). A collider
//   shown again while still overlapping reports enter again.
// - Contact hooks run inside the physics step (after FixedUpdate and one step of the world),
//   on every component of both objects, and also of the object holding the Rigidbody when a
//   child collider is involved, whether the component is enabled or not (so a hook may
//   enable it). Collision enter is reported for solid contacts that involve a dynamic body.
//   A component added this frame has awoken but not started when the frame's physics step
//   runs, so its contact hooks may come before its Start.
// - Ray and sphere queries see colliders where the last physics step, the last
//   CharacterController move or the first query of the frame put them; call
//   Physics::SyncTransforms() after moving transforms to query the new places in that frame.
// - With time scale 0 there are no physics steps, so nothing moves and no contact hook runs.
//
// The service behind these (engine/physics/physics_service.h) is installed once per World.
// Without it, colliders are inert and queries hit nothing.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/game_object.h"
#include "platform/render.h"  // Ray

namespace rl {

class PhysicsService;
class Rigidbody;

// ---------------------------------------------------------------------------------------------
// Layers

/// Layer masks: bit n selects layer n (LayerMask::Of(13) == 1u << 13).
struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kEverything = 0xffffffffu;
  static constexpr std::uint32_t kNothing = 0u;
  /// The mask of one or more layers (each 0..31).
  template <class... More>
  static constexpr std::uint32_t Of(int layer, More... more) {
    return ((1u << static_cast<unsigned>(layer)) | ... | (1u << static_cast<unsigned>(more)));
  }
};

/// The layer that ray casts skip unless their mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;

// ---------------------------------------------------------------------------------------------
// Colliders

/// The base of every collider. Fields are read when the collider enters the world and again
/// at every sync (each physics step, the first query of each frame, SyncTransforms), so they
/// may be changed at any time.
class Collider : public Component {
  RL_COMPONENT(Collider)
 public:
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh, Character };

  /// Reports overlaps (enter/stay/exit) and never blocks anything.
  bool isTrigger = false;
  /// Surface: 0 slides freely, 1 grips. Taken by a body from its first solid collider.
  float friction = 0.6f;
  /// Surface: 0 stops dead, 1 bounces back at full speed.
  float bounciness = 0.0f;

  Kind kind() const { return kind_; }
  /// The Rigidbody this collider moves with (on its object or a parent), or null.
  Rigidbody* attachedRigidbody() const;
  /// True while the collider is part of the physics world.
  bool inPhysicsWorld() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider() override;

  static void Describe(TypeBuilder<Collider>& t);

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  PhysicsService* physicsService() const { return service_; }

 private:
  friend class PhysicsService;
  Kind kind_;
  PhysicsService* service_ = nullptr;  ///< the service that holds it, while one does
};

/// A box of `size`, centred on `center`, in the object's local space.
class BoxCollider : public Collider {
  RL_COMPONENT_BASE(BoxCollider, Collider)
 public:
  BoxCollider() : Collider(Kind::Box) {}
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  static void Describe(TypeBuilder<BoxCollider>& t);
};

/// A sphere in the object's local space; the largest axis of the world scale sizes it.
class SphereCollider : public Collider {
  RL_COMPONENT_BASE(SphereCollider, Collider)
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  static void Describe(TypeBuilder<SphereCollider>& t);
};

/// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z); height includes the caps.
class CapsuleCollider : public Collider {
  RL_COMPONENT_BASE(CapsuleCollider, Collider)
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  static void Describe(TypeBuilder<CapsuleCollider>& t);
};

/// Static level geometry: a triangle soup in the object's local space (three indices per
/// triangle; both faces are solid). On a Rigidbody it is skipped with a warning. Changing
/// the triangles takes effect when `version` changes (or the collider is re-enabled).
class MeshCollider : public Collider {
  RL_COMPONENT_BASE(MeshCollider, Collider)
 public:
  MeshCollider() : Collider(Kind::Mesh) {}
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> triangles;
  int version = 0;
  static void Describe(TypeBuilder<MeshCollider>& t);
};

// ---------------------------------------------------------------------------------------------
// Rigid bodies

/// How AddForce reads its vector: a force (newtons) or an acceleration spread over the next
/// physics step, or an impulse (newton seconds) or a velocity change applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// A body moved by the physics world (dynamic) or by the game (kinematic). Configuration
/// fields are read at each physics step; velocity and forces go through the calls below.
class Rigidbody : public Component {
  RL_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;          ///< kilograms, > 0
  float drag = 0.0f;          ///< fraction of velocity lost per second, 0..1
  float angularDrag = 0.05f;  ///< fraction of spin lost per second, 0..1
  bool useGravity = true;
  /// Moved only by its transform or MovePosition/MoveRotation; pushes dynamic bodies aside.
  bool isKinematic = false;
  /// No turning from contacts or forces (the game may still turn it).
  bool freezeRotation = false;
  /// Fast bodies sweep between steps instead of passing through thin walls.
  bool continuousCollision = true;

  glm::vec3 velocity() const;
  void set_velocity(const glm::vec3& v);
  /// Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void set_angularVelocity(const glm::vec3& radiansPerSecond);
  /// Where the physics world has the body (its transform's placement before it first steps).
  glm::vec3 position() const;
  glm::quat rotation() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// As AddForce, applied at a world point, so it also spins the body.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                          ForceMode mode = ForceMode::Force);
  /// A push away from an explosion at `position`, fading linearly to nothing at `radius`
  /// (no push beyond it); upwardsModifier lifts the explosion's point by that much for the
  /// direction, which throws bodies upwards.
  void AddExplosionForce(float force, const glm::vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  /// Kinematic bodies: moves there during the next physics step, pushing dynamic bodies on
  /// the way; the transform follows after the step. Dynamic bodies: a teleport.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Rigidbody() override;

  static void Describe(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsService;
  PhysicsService* service_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Joints

/// A ball joint: the point `anchor` (in this object's local space) of the Rigidbody on this
/// object is held on the same point of connectedBody, or on its place in the world when
/// connectedBody is unset; both may turn freely about it. It is made from where the two bodies
/// stand on the first physics step they are both in the world (after any change of either
/// body it is made again from where they stand then), and holds while both bodies are enabled
/// and dynamic or kinematic in the world. Bodies it links do not collide with each other
/// unless enableCollision. Ragdoll limbs are joined to their parents with these.
class CharacterJoint : public Component {
  RL_COMPONENT(CharacterJoint)
 public:
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};
  bool enableCollision = false;

  /// True while the joint holds (made, both bodies in the world).
  bool isActive() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~CharacterJoint() override;

  static void Describe(TypeBuilder<CharacterJoint>& t);

 private:
  friend class PhysicsService;
  PhysicsService* service_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Character controller

/// What a CharacterController touched during its last Move (a bit set).
enum CollisionFlags : std::uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

/// An upright capsule moved by Move: it slides along walls, climbs ledges up to stepOffset,
/// walks slopes up to slopeLimit and stands on ground. It is a collider (rays hit it, it
/// enters triggers) but not a Rigidbody: gravity is the caller's business (or SimpleMove's).
/// The capsule's centre is the transform's position plus `center` times the world scale;
/// it never tilts with the object. Setting the transform's position teleports it.
class CharacterController : public Collider {
  RL_COMPONENT_BASE(CharacterController, Collider)
 public:
  CharacterController() : Collider(Kind::Character) {}
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  ///< caps included
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  ///< degrees
  float skinWidth = 0.02f;   ///< gap kept from surfaces

  /// Moves by `motion` (world units, this frame's share: speed times Time::frameTime()) and
  /// returns what it touched. Does nothing (kCollidedNone) while disabled or hidden.
  CollisionFlags Move(const glm::vec3& motion);
  /// Moves at `speed` (units per second; its y is ignored) for this frame, with gravity.
  /// Returns isGrounded().
  bool SimpleMove(const glm::vec3& speed);
  /// True when the last move ended standing on ground.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  /// The speed of the last move (its motion over that frame's time).
  glm::vec3 velocity() const { return velocity_; }

  static void Describe(TypeBuilder<CharacterController>& t);

 private:
  friend class PhysicsService;
  bool grounded_ = false;
  CollisionFlags flags_ = kCollidedNone;
  glm::vec3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;  ///< SimpleMove's downward speed
};

// ---------------------------------------------------------------------------------------------
// What contacts and queries report

/// A solid contact, as seen by the object receiving OnCollisionEnter.
struct Collision {
  Ref<Collider> collider;      ///< the other collider
  Ref<Rigidbody> rigidbody;    ///< the other collider's body, if it has one
  Ref<Collider> thisCollider;  ///< the receiving side's collider of the contact
  glm::vec3 point{0.0f};       ///< a contact point in the world
  glm::vec3 normal{0.0f};      ///< unit, from the other collider towards this side
  /// The other side's velocity minus this side's, just before the contact.
  glm::vec3 relativeVelocity{0.0f};
  /// The impulse the contact applied to this side during its first step.
  glm::vec3 impulse{0.0f};

  /// The other collider's object.
  GameObject* gameObject() const;
  /// The other side's body transform, or its collider's when it has no body.
  Transform* transform() const;
};

/// What a ray hit.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  ///< the body the collider belongs to, if any
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  ///< unit, facing back along the ray
  float distance = 0.0f;

  /// The collider's own object (hit zones, tags: look here).
  GameObject* gameObject() const;
  /// The body's transform when the collider has a body, else the collider's.
  Transform* transform() const;
  /// The top of the hit collider's hierarchy.
  Transform* root() const;
};

/// Whether a query reports trigger colliders: as Physics::queriesHitTriggers says, or not,
/// or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// ---------------------------------------------------------------------------------------------
// Queries and world settings of the current World

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr std::uint32_t kAllLayers = LayerMask::kEverything;
  /// Every layer but kIgnoreRaycastLayer.
  static constexpr std::uint32_t kDefaultRaycastLayers = ~LayerMask::Of(kIgnoreRaycastLayer);

  /// The nearest collider along the ray within maxDistance on the layers of layerMask.
  /// Boxes, spheres and capsules that the ray starts inside are not hit. A zero direction
  /// or a maxDistance <= 0 hits nothing. The direction need not be unit length.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity,
                      std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance = kInfinity,
                      std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, once each, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
      std::uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = kInfinity,
      std::uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Whether anything lies on the segment from start to end (line of sight, shielding).
  static bool Linecast(const glm::vec3& start, const glm::vec3& end,
                       std::uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                       std::uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider touching or inside the sphere, once each. The pointers are valid until
  /// the end of the frame (do not keep them: keep a Ref).
  static std::vector<Collider*> OverlapSphere(
      const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Sets whether colliders on layers a and b pass through each other and skip trigger
  /// reports. Queries ignore this; they take a layer mask.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Default (0, -9.81, 0).
  static glm::vec3 gravity();
  static void set_gravity(const glm::vec3& gravity);
  /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool hit);
  /// Brings every collider and body to its transform now.
  static void SyncTransforms();
};

}  // namespace rl
