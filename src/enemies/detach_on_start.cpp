/*
 * Unparents the object on Start; the true argument keeps its world pose unchanged.
 */
#include "enemies/detach_on_start.h"

#include "platform/game_object.h"

namespace rl {

void Detach_On_Start::Start() { transform()->SetParent(nullptr, true); }

void Detach_On_Start::Describe(TypeBuilder<Detach_On_Start>&) {}

RL_REGISTER(Detach_On_Start);

}  // namespace rl
