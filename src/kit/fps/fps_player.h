#pragma once
// The first-person player: hit points, damage and healing, the hit marker, death, bullet time,
// the use ray with the pick-up button, and movement through the character controller with a
// first-person camera (look, walk, sprint, jump, gravity, head bob).
#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rl {

class Camera;
class CharacterController;
class InputControl;
class PlayerWeapons;
class Transform;
class GameObject;

/// Something in the level the player can use or pick up: the use ray rests on an object
/// carrying one of these (on the object hit or one of its parents).
class UsableObject : public Component {
 public:
  /// The player pressed use while looking at it.
  virtual void ActivateObject(class FPSPlayer& player) = 0;
};

class FPSPlayer : public Component {
  RL_COMPONENT(FPSPlayer)
 public:
  // --- health
  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  /// Fraction of every blow the player's gear absorbs (0: none, 1: all).
  float damageReduction = 0.0f;
  /// After a blow that hurt, further blows are ignored for this long (scaled seconds).
  float invulnerabilityTime = 0.1f;
  /// No damage at all while set (cut-scenes).
  bool invulnerable = false;
  /// Set at 0 hit points: the player stops moving, looking and firing.
  bool dead = false;

  // --- hit marker on the crosshair
  /// Shown for `hitMarkerTime` real seconds after each hit on an NPC zone (may be unset).
  Ref<GameObject> hitMarker;
  float hitMarkerTime = 0.3f;

  // --- bullet time
  /// The time scale while the input's `bulletTimePress` is set.
  float bulletTimeSpeed = 0.3f;

  // --- use ray
  float useRange = 2.5f;

  // --- movement (metres and seconds)
  float walkSpeed = 4.0f;
  float backSpeed = 3.0f;
  float sprintSpeed = 7.0f;
  float jumpSpeed = 5.0f;
  /// Multiplies the physics gravity for the player's fall.
  float gravityMultiplier = 1.5f;
  /// Head bob: height of the camera's bounce and its cycles per second while walking.
  float bobAmount = 0.05f;
  float bobFrequency = 1.8f;
  /// Height of the camera above the controller's centre.
  float eyeHeight = 0.7f;
  /// The view's pitch limits, degrees (up positive).
  float minimumPitch = -85.0f;
  float maximumPitch = 85.0f;
  /// Field of view when no scope is up.
  float normalFov = 60.0f;
  /// How fast the field of view follows the scope (per second, 0..).
  float zoomSpeed = 12.0f;
  /// How much of a recoil kick and of a blast's shake the camera shows (0..1). Only the look:
  /// the shots keep the whole kick, so where they go does not depend on it.
  float viewKick = 1.0f;

  /// The camera object ("FPS Camera"), a child of the player.
  Ref<GameObject> cameraObject;
  /// The kit's weapon list (found among the children when unset).
  Ref<PlayerWeapons> playerWeapons;
  /// The input (found on the player when unset).
  Ref<InputControl> input;

  // --- operations
  /// A blow from an enemy: nothing while dead or invulnerable; otherwise the kit's reduction,
  /// the hit points, the game's damage hook with the amount subtracted, a short invulnerability
  /// window, and death at 0 hit points.
  void ApplyDamage(float damage, Transform* attacker = nullptr, bool isMeleeAttack = false);
  /// The same blow from a place in the world (where the screen's red marks point).
  void ApplyDamageFrom(float damage, const glm::vec3& from);
  /// Adds hit points up to the maximum; nothing while dead.
  void HealPlayer(float healAmt, bool isHungerThirst = false);
  /// The player's shot hit an NPC zone: shows the hit marker.
  void UpdateHitTime();
  /// Kicks the view upwards (a weapon's recoil), in degrees; it settles back by itself.
  void AddRecoil(float degrees);
  /// Shakes the view (a blast's shock wave): 1 is a blast at the player's feet; it dies away
  /// within a second.
  void AddShake(float amount);
  float shake() const { return shake_; }
  /// The recoil kick not yet settled, degrees.
  float recoil() const { return recoil_; }
  /// Degrees the aim stands above the camera: the part of the kick the camera does not show
  /// (as placed in the last frame).
  float hiddenKick() const { return hiddenKick_; }

  bool hitMarkerShowing() const;
  /// The view's yaw (body) and pitch (camera), degrees.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  void SetView(float yawDegrees, float pitchDegrees);
  bool grounded() const { return grounded_; }
  bool sprinting() const { return sprinting_; }
  /// Horizontal speed of the last frame's move.
  float moveSpeed() const { return moveSpeed_; }
  glm::vec3 velocity() const { return velocity_; }
  /// The object the use ray rests on when it is usable (null otherwise).
  GameObject* useTarget() const;
  /// The camera the player sees through (null without one).
  Camera* camera() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<FPSPlayer>& t);

 private:
  void Die();
  void TakeBlow(float damage, const glm::vec3* from);
  void MarkHurt(const glm::vec3* from);
  void BulletTimeStep(InputControl& in);
  void LookStep(InputControl& in);
  void MoveStep(InputControl& in);
  void CameraStep();
  void UseStep(InputControl& in);
  void ApplyDamageOp(float damage) { ApplyDamage(damage); }
  void HealPlayerOp(float amount) { HealPlayer(amount); }

  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float recoil_ = 0.0f;
  float hiddenKick_ = 0.0f;
  float shake_ = 0.0f;
  double invulnerableUntil_ = -1.0;
  double hitMarkerUntil_ = -1.0;
  bool bulletTimeOn_ = false;
  bool grounded_ = false;
  bool sprinting_ = false;
  bool jumpLatched_ = false;
  bool useLatched_ = false;
  float moveSpeed_ = 0.0f;
  float bobPhase_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  Ref<GameObject> useTarget_;
  Ref<CharacterController> controller_;
};

}  // namespace rl
