#pragma once
// Throws a figure into its ragdoll on a recorded hit: the hit and its direction are stored
// first (set_Ragdol_Params), then enable_Ragdol_Effect switches the figure's RagdollHelper
// into ragdoll when the hit struck one of its rigid bodies, and for a quarter of a second
// pushes that body with `impact`. Every limb with a rigid body gets a RagdollPartScript that
// points back here.
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"

namespace rl {

class StairDismount : public Component {
  RL_COMPONENT(StairDismount)
 public:
  /// Seconds the hit limb is pushed after the switch.
  static constexpr float kImpactSeconds = 0.25f;

  int score = 0;                      ///< not read
  Ref<GameObject> scoreTextTemplate;  ///< not read
  float impactEndTime = 0.0f;         ///< game time until which the limb is pushed
  Ref<Rigidbody> impactTarget;        ///< the hit limb
  /// The push given to the hit limb, as an impulse each frame of the push; (0, 0, 0) unless
  /// authored, so by default the body only falls.
  glm::vec3 impact{0.0f};
  glm::vec3 _direction{0.0f};
  RaycastHit _hit;

  void Start() override;
  void Update() override;

  /// Stores the hit and its direction for enable_Ragdol_Effect.
  void set_Ragdol_Params(const RaycastHit& hit, glm::vec3 direction);
  /// Into ragdoll, if the stored hit struck a rigid body.
  void enable_Ragdol_Effect();

  static void Describe(TypeBuilder<StairDismount>& t);
};

}  // namespace rl
