#pragma once
// Plays the two bomb-planting poses on its own figure on request.
#include "platform/component.h"

namespace rl {

/// The planting figure's poses. Named as the game has always named it, kept on purpose: it is
/// part of the bomb task, not a test.
class Test_planting : public Component {
  RL_COMPONENT(Test_planting)
 public:
  /// Plays "planting" on the animator of its own object.
  void plant_bomb();
  /// Plays "standing".
  void cancel_plant_bomb();
  static void Describe(TypeBuilder<Test_planting>& t);

 private:
  void PlayOwn(const char* state);
};

}  // namespace rl
