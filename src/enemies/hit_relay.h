#pragma once
// A body zone for the enemies that the soldier's zones do not serve: the soldier variants, the
// swimming creatures, and the simple health of sentries and guards. It sits on a collider on the
// kit's NPC hit layer and passes every hit, whatever its kind, to the `ApplyDamage` (whole
// points) of the component it names.
#include "platform/component.h"

namespace rl {

class Hit_Relay : public Component {
  RL_COMPONENT(Hit_Relay)
 public:
  /// The enemy part that takes the hits through its operation "ApplyDamage" (an integer).
  Ref<Component> receiver;
  /// The least a hit passes on, as a soldier's chest always takes 50 however weak the shot.
  float minimum = 0.0f;

  /// Passes `amount` (at least `minimum`) on, rounded to the nearest whole point; nothing
  /// without a receiver or for a hit of nothing.
  void Damage(float amount);

  static void Describe(TypeBuilder<Hit_Relay>& t);
};

}  // namespace rl
