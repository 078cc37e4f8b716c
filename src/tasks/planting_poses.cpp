/*
 * Switches the Animator on the component's own object between the states "planting" and
 * "standing"; both requests go through PlayOwn, which does nothing when the object has no
 * Animator.
 */
#include "tasks/planting_poses.h"

#include "platform/animation.h"
#include "platform/game_object.h"

namespace rl {

void Test_planting::PlayOwn(const char* state) {
  if (auto* anim = gameObject()->GetComponent<Animator>()) anim->Play(state);
}

void Test_planting::plant_bomb() { PlayOwn("planting"); }
void Test_planting::cancel_plant_bomb() { PlayOwn("standing"); }

void Test_planting::Describe(TypeBuilder<Test_planting>& t) {
  t.Op("plant_bomb", &Test_planting::plant_bomb)
      .Op("cancel_plant_bomb", &Test_planting::cancel_plant_bomb);
}

RL_REGISTER(Test_planting);

}  // namespace rl
