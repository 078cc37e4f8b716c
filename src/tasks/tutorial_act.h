#pragma once
// The failure cut-scene: enemies close in and attack, blood is shown, and the level fails.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animation;

class Tutorial_Act : public Component {
  RL_COMPONENT(Tutorial_Act)
 public:
  /// The blood overlay.
  Ref<GameObject> ref_blood;
  /// The attacking enemies; each has a clip "attack".
  std::vector<Ref<Animation>> ref_anims;

  /// Registers as the game controller's failure cut-scene.
  void Start() override;
  /// The attack comes five seconds of game time later.
  void start_FailVideo();
  /// Blood, the attack, and the level fails two seconds later.
  void start_killing();
  /// Hands the failure to the level's flow controller.
  void callGameOver();

  static void Describe(TypeBuilder<Tutorial_Act>& t);
};

}  // namespace rl
