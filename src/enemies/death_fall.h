#pragma once
// Which way a dying soldier falls. The enemy picks its death animation as it always has; when
// a blow struck it a moment before (recorded by its HitFlinch), the fall follows the blow: hit
// from the front it keeps the animation it picked (backwards, or onto its knees), hit from
// behind it falls forwards onto its knees, hit from a side it spins down onto the far side.
// Only the animation changes: the death itself (counters, voice, removal) is the enemy's.
#include <string>

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rl {

class Animator;
class HitFlinch;

class DeathFall : public Component {
  RL_COMPONENT(DeathFall)
 public:
  /// Seconds of game time a blow counts for before the death.
  float strikeMemory = 0.5f;
  /// The death state the figure falls by ("" while alive).
  std::string fall;
  /// The object whose facing the blow is read against: its own when unset (a guard's figure
  /// turns to the player apart from the root that walks it).
  Ref<GameObject> facing;

  /// The fall for a blow travelling along `local` (the soldier's own space, facing +Z) when
  /// the enemy picked `picked`: the picked state, "Death2", "DeathSpinLeft" or "DeathSpinRight".
  static std::string FallFor(const glm::vec3& local, const std::string& picked);

  void Awake() override;
  void LateUpdate() override;
  static void Describe(TypeBuilder<DeathFall>& t);

 private:
  Ref<Animator> anim_;
  Ref<HitFlinch> flinch_;
};

}  // namespace rl
