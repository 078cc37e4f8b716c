#pragma once
// Plays the two bomb-planting poses on its own figure on request.
#include "platform/component.h"

namespace rl {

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
