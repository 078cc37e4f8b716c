#pragma once
// Physics as the engine sees it: colliders on 32 layers with a layer collision
// matrix, rigid bodies, trigger volumes, ray and sphere queries and a capsule
// character controller. Plain glm types and opaque handles only; every collider
// carries the engine's own id and pointer so hits and events map back to scene
// objects. The backend lives in src/engine/physics (CreateBulletPhysics in
// engine/physics/bullet_physics.h). Units are metres, seconds and kilograms; +Y is up.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rl {

/// Handle of a collider; None is never a live one. Handles are never reused within a world.
enum class ColliderId : std::uint32_t { None = 0 };
/// Handle of a rigid body (it owns one or more colliders); None is never a live one.
enum class BodyId : std::uint32_t { None = 0 };
/// Handle of a character controller (it owns one capsule collider); None is never a live one.
enum class CharacterId : std::uint32_t { None = 0 };
/// Handle of a joint between two bodies (or a body and the world); None is never a live one.
enum class JointId : std::uint32_t { None = 0 };

inline constexpr int kPhysicsLayerCount = 32;
/// A layer mask that selects every layer.
inline constexpr std::uint32_t kAllPhysicsLayers = 0xffffffffu;

/// A placement in the world (or, for a collider of a body, relative to the body).
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

/// One collider. Sizes are in world units (the engine bakes any scale in). Bad sizes and bad
/// mesh data are warned about (naming userId) and clamped or skipped.
struct ColliderDesc {
  ShapeKind shape = ShapeKind::Box;
  glm::vec3 halfExtents{0.5f};  ///< Box
  float radius = 0.5f;          ///< Sphere, Capsule
  float height = 2.0f;          ///< Capsule: full height along local +Y, caps included
  /// Mesh: static level geometry only (a body skips it with a warning). Indexed triangle
  /// soup in the collider's local space; both faces of each triangle are solid.
  std::vector<glm::vec3> meshVertices;
  std::vector<std::uint32_t> meshIndices;  ///< three per triangle
  Pose local;                              ///< offset from the owner's pose
  bool isTrigger = false;  ///< reports overlaps (enter/stay/exit) and never blocks anything
  int layer = 0;           ///< 0..31
  float friction = 0.6f;
  float restitution = 0.0f;
  std::uint64_t userId = 0;  ///< the engine's id for the owning object; reported in hits/events
  void* user = nullptr;      ///< the engine's pointer for the owning object; never dereferenced
};

/// A rigid body and its colliders. A dynamic body moves under gravity, forces and contacts;
/// a kinematic one moves only where the game puts it and pushes dynamic bodies aside.
/// The body takes friction and restitution from its first solid collider.
struct BodyDesc {
  std::vector<ColliderDesc> colliders;
  Pose pose;
  float mass = 1.0f;  ///< dynamic bodies only; must be > 0
  bool isKinematic = false;
  bool useGravity = true;
  glm::bvec3 freezeRotation{false};  ///< per world axis: no turning about it
  float linearDamping = 0.0f;        ///< fraction of velocity lost per second, 0..1
  float angularDamping = 0.05f;
  bool continuousCollision = true;  ///< fast bodies sweep instead of tunnelling through walls
};

/// A ball joint: a point of body a (pivotA, in a's frame) kept on a point of body b (pivotB, in
/// b's frame) or, without b, on a fixed point of the world (pivotB, world space). It works
/// while both bodies are in the world; bodies it links do not collide with each other unless
/// collideConnected.
struct JointDesc {
  BodyId a = BodyId::None;
  BodyId b = BodyId::None;
  glm::vec3 pivotA{0.0f};
  glm::vec3 pivotB{0.0f};
  bool collideConnected = false;
};

/// A capsule character moved by MoveCharacter. Its position is the capsule's centre.
struct CharacterDesc {
  float radius = 0.4f;
  float height = 1.8f;              ///< caps included
  float stepOffset = 0.35f;         ///< highest ledge it walks up without jumping
  float slopeLimitDegrees = 45.0f;  ///< steeper surfaces are walls, not ground
  float skinWidth = 0.02f;          ///< gap kept from surfaces so that sweeps start clear
  glm::vec3 position{0.0f};
  int layer = 0;
  std::uint64_t userId = 0;
  void* user = nullptr;
};

/// Which side a character touched during one move (a bit set).
enum CharacterCollision : std::uint32_t {
  kCharacterCollidedNone = 0,
  kCharacterCollidedSides = 1u << 0,
  kCharacterCollidedAbove = 1u << 1,
  kCharacterCollidedBelow = 1u << 2,  ///< stood on walkable ground at the end of the move
};
using CharacterCollisionFlags = std::uint32_t;

/// Whether ray and overlap queries report trigger colliders.
enum class TriggerQuery { Include, Ignore };

/// What a ray hit. body / character say who owns the collider (None for a static one).
struct RayHit {
  ColliderId collider = ColliderId::None;
  BodyId body = BodyId::None;
  CharacterId character = CharacterId::None;
  std::uint64_t userId = 0;
  void* user = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  ///< unit, facing back along the ray
  float distance = 0.0f;
};

/// A collider found by an overlap query.
struct OverlapHit {
  ColliderId collider = ColliderId::None;
  BodyId body = BodyId::None;
  CharacterId character = CharacterId::None;
  std::uint64_t userId = 0;
  void* user = nullptr;
};

enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

/// A contact to deliver to both colliders' objects. For trigger events `a` is the trigger
/// (the lower id when both are); for CollisionEnter `a` has the lower id.
struct ContactEvent {
  ContactKind kind = ContactKind::TriggerEnter;
  ColliderId a = ColliderId::None;
  ColliderId b = ColliderId::None;
  std::uint64_t userA = 0;
  std::uint64_t userB = 0;
  void* userPtrA = nullptr;
  void* userPtrB = nullptr;
  glm::vec3 point{0.0f};   ///< CollisionEnter: a contact point in the world
  glm::vec3 normal{0.0f};  ///< CollisionEnter: unit, from b towards a
  float impulse = 0.0f;    ///< CollisionEnter: total impulse of the contact in its first step
  /// CollisionEnter: b's velocity minus a's, as they were when the two came within contact
  /// range (the solver slows bodies down before they touch, so this is the impact speed).
  glm::vec3 relativeVelocity{0.0f};
};

/// The physics service. All calls come from the main thread. Calls naming an unknown or
/// destroyed handle log an error and do nothing (returning zero, None or an empty answer).
///
/// Enabling: a disabled collider (or body, or character) leaves the world entirely: no ray or
/// overlap hits, no contacts, no trigger events; it comes back as it was when enabled. A
/// trigger overlap that ends because either side is disabled raises TriggerExit at once.
/// Destroying ends overlaps silently: no event names a destroyed collider afterwards, even
/// one raised before the destroy and not yet taken.
///
/// Triggers: each Step tests every trigger exactly against what its bounds touch, after the
/// bodies have moved. A pair gets one event per step: TriggerEnter on the first step it
/// overlaps, TriggerStay on each later step, TriggerExit on the first step it does not. Static
/// colliders (no body, no character) never raise trigger events against each other.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;

  // --- world ---------------------------------------------------------------------------------
  virtual void SetGravity(const glm::vec3& gravity) = 0;
  virtual glm::vec3 Gravity() const = 0;
  /// Sets whether colliders on layers a and b pass through each other (and skip triggers).
  /// Queries ignore the matrix; they take a layer mask instead.
  virtual void IgnoreLayerCollision(int a, int b, bool ignore = true) = 0;
  virtual bool IsLayerCollisionIgnored(int a, int b) const = 0;
  /// Advances one fixed step of dt seconds, then works out the step's contact events.
  virtual void Step(float dt) = 0;
  /// Hands over the events raised since the last call, in the order they happened.
  virtual std::vector<ContactEvent> TakeEvents() = 0;

  // --- static colliders and every collider's shared settings --------------------------------
  /// A collider with no body (level geometry, trigger volumes) placed at pose * desc.local.
  virtual ColliderId CreateStaticCollider(const ColliderDesc& desc, const Pose& pose) = 0;
  /// Destroys a static collider; a body's or character's go with their owner.
  virtual void DestroyCollider(ColliderId id) = 0;
  /// Teleports a static collider so that its owner sits at pose.
  virtual void SetColliderPose(ColliderId id, const Pose& pose) = 0;
  /// Where the collider itself is in the world (owner pose times its local offset).
  virtual Pose ColliderPose(ColliderId id) const = 0;
  virtual void SetColliderEnabled(ColliderId id, bool enabled) = 0;
  virtual bool IsColliderEnabled(ColliderId id) const = 0;
  virtual void SetColliderLayer(ColliderId id, int layer) = 0;
  virtual int ColliderLayer(ColliderId id) const = 0;

  // --- rigid bodies --------------------------------------------------------------------------
  virtual BodyId CreateBody(const BodyDesc& desc) = 0;
  virtual void DestroyBody(BodyId id) = 0;
  /// The body's colliders in the order of BodyDesc::colliders (skipped ones as None), then
  /// those added since in the order added; removed ones are left out.
  virtual std::vector<ColliderId> BodyColliders(BodyId id) const = 0;
  /// Adds a collider to the body (desc.local is its offset from the body); a mesh is skipped
  /// with a warning (None). The body's mass stays; its inertia follows the new shape.
  virtual ColliderId AddBodyCollider(BodyId id, const ColliderDesc& desc) = 0;
  /// Removes one collider of a body; its overlaps end silently.
  virtual void RemoveBodyCollider(ColliderId id) = 0;
  /// Moves a collider of a body to a new offset from the body.
  virtual void SetColliderLocalPose(ColliderId id, const Pose& local) = 0;
  /// Teleports the body; a dynamic one keeps its velocity, a kinematic one pushes nothing.
  virtual void SetBodyPose(BodyId id, const Pose& pose) = 0;
  /// Kinematic bodies: moves there during the next step, pushing dynamic bodies on the way.
  virtual void MoveKinematicBody(BodyId id, const Pose& pose) = 0;
  /// Where the body is (after the last step for a dynamic one).
  virtual Pose BodyPose(BodyId id) const = 0;
  /// Enables or disables the body with all its colliders.
  virtual void SetBodyEnabled(BodyId id, bool enabled) = 0;
  virtual void SetBodyKinematic(BodyId id, bool kinematic) = 0;
  virtual bool IsBodyKinematic(BodyId id) const = 0;
  virtual glm::vec3 Velocity(BodyId id) const = 0;
  virtual void SetVelocity(BodyId id, const glm::vec3& velocity) = 0;
  virtual glm::vec3 AngularVelocity(BodyId id) const = 0;
  virtual void SetAngularVelocity(BodyId id, const glm::vec3& radiansPerSecond) = 0;
  /// A force (newtons) applied through the centre during the next step only.
  virtual void AddForce(BodyId id, const glm::vec3& force) = 0;
  /// An impulse (newton seconds) through the centre: changes velocity at once by impulse/mass.
  virtual void AddImpulse(BodyId id, const glm::vec3& impulse) = 0;
  /// An impulse at a world point: also spins the body.
  virtual void AddImpulseAtPoint(BodyId id, const glm::vec3& impulse, const glm::vec3& point) = 0;
  virtual void SetUseGravity(BodyId id, bool useGravity) = 0;
  /// Dynamic bodies: the mass (> 0; others are warned about and ignored).
  virtual void SetBodyMass(BodyId id, float mass) = 0;
  /// Fractions of linear and angular velocity lost per second, each clamped to 0..1.
  virtual void SetBodyDamping(BodyId id, float linear, float angular) = 0;
  virtual void SetFreezeRotation(BodyId id, glm::bvec3 freeze) = 0;

  // --- queries (they see enabled colliders only, filtered by layer mask) ---------------------
  /// The nearest hit along the ray within maxDistance (cut to 10 km). A box, sphere or capsule
  /// the ray starts inside is not hit; mesh triangles are hit from either side. A zero
  /// direction or a distance <= 0 hits nothing.
  virtual std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                        float maxDistance,
                                        std::uint32_t layerMask = kAllPhysicsLayers,
                                        TriggerQuery triggers = TriggerQuery::Include) const = 0;
  /// Every collider along the ray within maxDistance, once each, nearest first.
  virtual std::vector<RayHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance,
                                         std::uint32_t layerMask = kAllPhysicsLayers,
                                         TriggerQuery triggers = TriggerQuery::Include) const = 0;
  /// Every collider that touches or lies inside the sphere, once each, in creation order.
  virtual std::vector<OverlapHit> OverlapSphere(const glm::vec3& center, float radius,
                                                std::uint32_t layerMask = kAllPhysicsLayers,
                                                TriggerQuery triggers = TriggerQuery::Include) = 0;

  // --- character controllers -----------------------------------------------------------------
  /// A joint between two live bodies (None, with an error, when body a is unknown or b is
  /// given and unknown). Destroying a body ends its joints; their handles stay valid but inert.
  virtual JointId CreateJoint(const JointDesc& desc) = 0;
  virtual void DestroyJoint(JointId id) = 0;
  /// True while the joint holds its bodies together (both are alive and in the world).
  virtual bool IsJointActive(JointId id) const = 0;

  virtual CharacterId CreateCharacter(const CharacterDesc& desc) = 0;
  virtual void DestroyCharacter(CharacterId id) = 0;
  /// The character's capsule, for SetColliderEnabled / SetColliderLayer and to match hits.
  virtual ColliderId CharacterCollider(CharacterId id) const = 0;
  /// Moves by displacement, sliding along walls and up ledges no higher than the step offset,
  /// blocked by solid colliders on layers the matrix lets it touch (triggers never block).
  /// A disabled character does not move. Returns what it touched.
  virtual CharacterCollisionFlags MoveCharacter(CharacterId id, const glm::vec3& displacement) = 0;
  virtual glm::vec3 CharacterPosition(CharacterId id) const = 0;
  /// Changes radius, height, step offset, slope limit and skin width (the other fields of
  /// desc are ignored); the capsule keeps its centre, handle and overlaps.
  virtual void SetCharacterShape(CharacterId id, const CharacterDesc& desc) = 0;
  /// Teleports the character (no collision on the way).
  virtual void SetCharacterPosition(CharacterId id, const glm::vec3& position) = 0;
  /// True when the last move ended standing on walkable ground.
  virtual bool IsGrounded(CharacterId id) const = 0;
};

}  // namespace rl
