#pragma once
// The base of every projectile the weapon launcher fires: what to leave behind when it ends,
// and who fired it. A projectile's own damage rules (whom it hurts, how much, when it expires)
// live in a component derived from DamageBase, which receives the launch and every contact
// its mover reports through the virtual hooks below.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Collider;
class WeaponLauncher;

/// Makes one effect object at a place (an explosion puff, a spark): the projectile's stand-in
/// for an effect template it copies.
using EffectSpawner =
    std::function<GameObject*(const glm::vec3& position, const glm::quat& rotation)>;

/// One contact of a projectile with something that is not part of its owner. The pointers are
/// valid during the call only.
struct ProjectileHit {
  GameObject* object = nullptr;
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  /// Unit, facing back towards where the projectile came from.
  glm::vec3 normal{0.0f};
  /// A pass into a trigger overlap (the projectile or the other side is a trigger), not a
  /// solid contact.
  bool trigger = false;
};

class DamageBase : public Component {
  RL_COMPONENT(DamageBase)
 public:
  /// Spawned where the projectile ends (unset: nothing).
  EffectSpawner Effect;
  /// Seconds of game time before a spawned effect is removed.
  float LifeTimeEffect = 3.0f;
  /// The object that fired it (the launcher's root); its colliders are passed through.
  Ref<GameObject> Owner;

  /// The launcher has just made the projectile, given it its Owner and set it moving; called
  /// before the projectile's first frame.
  virtual void OnLaunched(WeaponLauncher& /*launcher*/) {}
  /// Its mover touched something that is not part of the Owner.
  virtual void OnProjectileHit(const ProjectileHit& /*hit*/) {}

  /// True when `other` is the Owner or one of the Owner's descendants.
  bool IsOwnerPart(const GameObject& other) const;
  /// Spawns Effect at the projectile's position and rotation and schedules its removal
  /// LifeTimeEffect seconds later; null when Effect is unset or made nothing.
  GameObject* SpawnEffect() const;

  static void Describe(TypeBuilder<DamageBase>& t);
};

}  // namespace rl
