#pragma once
// The piece StairDismount puts on every limb of its figure.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"

namespace rl {

class StairDismount;

/// On every limb of a StairDismount figure. It notices blows from outside its figure and does
/// nothing more with them.
class RagdollPartScript : public Component {
  RL_COMPONENT(RagdollPartScript)
 public:
  Ref<StairDismount> mainScript;

  void OnCollisionEnter(const Collision& collision) override;
  /// The relative speed of the last blow from outside the figure.
  float lastImpactSpeed() const { return lastImpactSpeed_; }

  static void Describe(TypeBuilder<RagdollPartScript>& t);

 private:
  float lastImpactSpeed_ = 0.0f;
};

}  // namespace rl
