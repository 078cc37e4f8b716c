#pragma once
// Small damage pieces used around the enemies: the enemy projectile `Damage`, the simple health
// `DamageEnemy` of legacy-animated enemies, the screen overlay `DamageSplash` and the tracer
// mover `Bullet`.
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "kit/launcher/damage_base.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animation;
class Collider;
namespace ui {
class Image;
}

/// An enemy projectile: it hurts the player or the companion it passes through, is stopped by
/// grass, and expires after TimeActive seconds of game time (never when 0 or less).
/// Effect, LifeTimeEffect and Owner come from the launcher's projectile base.
class Damage : public DamageBase {
  RL_COMPONENT_BASE(Damage, DamageBase)
 public:
  bool Explosive = false;          ///< not read
  float ExplosionRadius = 20.0f;   ///< not read
  float ExplosionForce = 1000.0f;  ///< not read
  bool HitedActive = true;         ///< not read
  /// Seconds after it starts at which it expires; 0 or less: never.
  float TimeActive = 0.0f;
  /// When set, TimeActive is redrawn when it starts, between half its value and its value.
  bool RandomTimeActive = false;
  /// Game time when it started.
  double timetemp = 0.0;
  /// A child (a smoke trail) that is let go on expiry and lives on for DestryAfterDuration.
  Ref<GameObject> DestroyAfterObject;
  float DestryAfterDuration = 10.0f;

  /// Damage a pass through the player does.
  static constexpr float kPlayerDamage = 15.0f;
  /// Damage a pass through a kit NPC does to the level's companion.
  static constexpr float kCompanionDamage = 8.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  /// Expiry: the effect, the trail let go, the projectile removed.
  void Active();

  static void Describe(TypeBuilder<Damage>& t);
};

/// Simple health for enemies posed by a legacy Animation: 100 points, then the "death" clip
/// and removal one second later.
class DamageEnemy : public Component {
  RL_COMPONENT(DamageEnemy)
 public:
  float health = 100.0f;
  bool isDie = false;
  Ref<Animation> ref_anim;

  void Start() override;
  /// Nothing once dead; at 0 or less the death clip, and removal 1 second of game time later.
  void ApplyDamage(int amount);

  static void Describe(TypeBuilder<DamageEnemy>& t);
};

/// The red overlay shown when the player is hurt: each time it is shown its images fade to
/// alpha 0.1 over 3 seconds of real time, and 2 seconds of game time later it hides itself.
class DamageSplash : public Component {
  RL_COMPONENT(DamageSplash)
 public:
  std::vector<Ref<ui::Image>> rf_imgs;

  static constexpr float kFadeAlpha = 0.1f;
  static constexpr double kFadeSeconds = 3.0;
  static constexpr double kShowSeconds = 2.0;

  void OnEnable() override;
  void Update() override;
  /// Hides the splash object.
  void DisableMe();

  static void Describe(TypeBuilder<DamageSplash>& t);

 private:
  double fadeStart_ = 0.0;
  std::vector<float> fromAlpha_;
};

/// A tracer: it creeps along its forward axis and removes itself after 2 seconds of real time.
class Bullet : public Component {
  RL_COMPONENT(Bullet)
 public:
  /// Real time since start-up when it started.
  double startTime = 0.0;

  static constexpr float kLifeSeconds = 2.0f;
  static constexpr float kSpeed = 0.8f;

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<Bullet>& t);
};

}  // namespace rl
