/*
 * Re-sends the destination's current position to the agent each frame while the flag is set, so a
 * destination that moves is followed.
 */
#include "enemies/animal_enemy_handler.h"

#include "platform/navigation_components.h"

namespace rl {

void Animal_Enemy_Handler::Start() { isEnemy_Near_to_Player = false; }

void Animal_Enemy_Handler::Update() {
  // Clearing the flag only stops new orders; nothing here cancels the one the agent already has.
  if (!isEnemy_Near_to_Player) return;
  NavMeshAgent* agent = gameObject()->GetComponent<NavMeshAgent>();
  GameObject* destination = Enemy_Destination.get();
  if (agent && destination) agent->SetDestination(destination->transform()->position());
}

void Animal_Enemy_Handler::Describe(TypeBuilder<Animal_Enemy_Handler>& t) {
  t.Field("isEnemy_Near_to_Player", &Animal_Enemy_Handler::isEnemy_Near_to_Player)
      .Field("Enemy_Destination", &Animal_Enemy_Handler::Enemy_Destination);
}

RL_REGISTER(Animal_Enemy_Handler);

}  // namespace rl
