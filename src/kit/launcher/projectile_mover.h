#pragma once
// The moving part of a launcher projectile: a rigid body set flying by the launcher that
// reports each thing it touches (a solid contact or a trigger overlap) to the projectile's
// DamageBase components, passing through the colliders of whoever fired it.
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Collider;
class Rigidbody;
struct Collision;
struct ProjectileHit;

class ProjectileMover : public Component {
  RL_COMPONENT(ProjectileMover)
 public:
  /// Seconds of game time after which the projectile is removed; 0 or less: never (its
  /// damage component decides when it ends).
  float LifeTime = 0.0f;
  /// Removed at its first reported contact, after reporting it.
  bool DestroyOnHit = false;

  /// Sets the projectile moving at `velocity` (world units per second); contacts with
  /// `owner` and its descendants are not reported.
  void Launch(const glm::vec3& velocity, GameObject* owner);
  /// The launch velocity (the body's own velocity changes with gravity and contacts).
  const glm::vec3& launchVelocity() const { return velocity_; }
  GameObject* owner() const { return owner_.get(); }
  /// Contacts reported so far.
  int hitCount() const { return hits_; }
  /// The object of the last reported contact (null when none, or when it is gone).
  GameObject* lastHitObject() const { return lastHit_.get(); }

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Describe(TypeBuilder<ProjectileMover>& t);

 private:
  bool FromOwner(const GameObject& other) const;
  void Report(const ProjectileHit& hit);

  Ref<GameObject> owner_;
  Ref<GameObject> lastHit_;
  glm::vec3 velocity_{0.0f};
  int hits_ = 0;
};

/// How BuildProjectile makes a projectile.
struct ProjectileDesc {
  std::string name = "Projectile";
  float radius = 0.08f;
  /// A trigger passes through what it touches (reporting each); a solid one bounces off.
  bool trigger = true;
  bool useGravity = false;
  float mass = 0.1f;
  float lifeTime = 0.0f;  ///< the mover's LifeTime
  glm::vec4 color{1.0f, 0.7f, 0.3f, 1.0f};
};

/// Makes a projectile at rest at a place: a small glowing sphere on the layer ray casts skip,
/// with a Rigidbody, a SphereCollider and a ProjectileMover. The caller adds its
/// DamageBase-derived component; the launcher sets it moving.
GameObject* BuildProjectile(const glm::vec3& position, const glm::quat& rotation,
                            const ProjectileDesc& desc = {});

}  // namespace rl
