#pragma once
// The weapon of a kit-controlled NPC: one shot is a ray from its muzzle along its facing; a
// hit on an NPC body zone (layer 13) goes to the game with 1 point, whatever the zone.
#include "platform/audio_clip.h"
#include "platform/component.h"

namespace rl {

class AudioSource;
class GameObject;

class NPCAttack : public Component {
  RL_COMPONENT(NPCAttack)
 public:
  /// Where shots leave and which way they go (the figure itself when unset; then from its
  /// eye height along its forward axis).
  Ref<GameObject> muzzle;
  float range = 60.0f;
  /// Spread cone half-angle, degrees.
  float inaccuracy = 2.0f;
  /// Seconds between the shots of a burst (read by whatever drives the figure).
  float fireRate = 0.15f;
  /// Height of the shot above the figure's origin when there is no muzzle.
  float shotHeight = 1.4f;
  bool effects = true;
  ClipPtr fireSnd;

  /// Fires one shot now; true when it struck an NPC body zone that took the hit.
  bool FireOneShot();
  int shotsFired() const { return shots_; }

  void Awake() override;
  static void Describe(TypeBuilder<NPCAttack>& t);

 private:
  Ref<AudioSource> audio_;
  int shots_ = 0;
};

}  // namespace rl
