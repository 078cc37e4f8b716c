#pragma once
// A trigger zone on a figure that asks the player for a helping hand: the player walking in
// shows the hostage prompt, leaving hides it, and once the player has stood in the zone until
// the helping loader is nine-tenths full the figure runs off to an authored point, its own mesh
// is hidden and the figure is removed `destroyTime` seconds later. The run starts only once.
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animator;
class NavMeshAgent;

class LookAtPlayer : public Component {
  RL_COMPONENT(LookAtPlayer)
 public:
  /// The loader's fill at which the figure runs.
  static constexpr float kRunFill = 0.9f;

  Ref<Animator> ref_anim;       ///< authored: gets the trigger "canRun"
  Ref<NavMeshAgent> ref_agent;  ///< authored: runs the figure to ref_fakeDest
  bool canRun = false;
  Ref<GameObject> ref_fakeDest;  ///< authored: where the figure runs to
  float destroyTime = 0.0f;      ///< authored: seconds from the run to the figure's removal

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Update() override;

  static void Describe(TypeBuilder<LookAtPlayer>& t);

 private:
  void ShowPrompt(bool on) const;
};

}  // namespace rl
