#pragma once
// Something that blows up: the player's thrown grenades (and any authored explosive). The
// blast reaches every collider inside its sphere that level geometry does not shield; its
// share falls off linearly with distance.
#include <glm/vec3.hpp>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace rl {

class GameObject;

class ExplosiveObject : public Component {
  RL_COMPONENT(ExplosiveObject)
 public:
  /// Damage at the centre of the blast.
  float explosionDamage = 200.0f;
  float blastRadius = 8.0f;
  /// Impulse given to rigid bodies at the centre (fading out at the radius).
  float explosionForce = 15.0f;
  /// Seconds of game time from the start to the blast; 0 or less waits for Detonate.
  float fuseTime = 3.0f;
  /// The blast hurts the player too.
  bool damagesPlayer = true;
  ClipPtr explosionSnd;

  /// The share of the blast last handed to a body zone: explosionDamage times
  /// (1 - distance / blastRadius), kept within 0..explosionDamage.
  float explosionDamageAmt = 0.0f;
  bool detonated() const { return detonated_; }

  /// The detonation step (once): every collider in the sphere that is not shielded takes its
  /// share; body zones on layer 13 with a share of at least 1 go to the game, the player and
  /// kit NPCs take theirs once each, rigid bodies are pushed away. Then the object goes.
  void Detonate();

  /// The share of the blast at a distance from its centre.
  float ShareAt(float distance) const;

  /// Makes a live grenade at `position` flying at `velocity`, exploding after `fuse` seconds.
  static ExplosiveObject* SpawnGrenade(const glm::vec3& position, const glm::vec3& velocity,
                                       float damage, float radius, float fuse);

  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<ExplosiveObject>& t);

 private:
  double fuseEndsAt_ = 0.0;
  bool detonated_ = false;
};

}  // namespace rl
