/*
 * Polls the soldier's status each frame and, the first time it reads death, works out a push
 * direction and drives the StairDismount on the same object. The impulse and the hit are stored
 * before enable_Ragdol_Effect, which does nothing without a stored body.
 */
#include "enemies/ragdoll_on_death.h"

#include <glm/geometric.hpp>

#include "enemies/enemy_ai_human.h"
#include "enemies/stair_dismount.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"

namespace rl {

namespace {
// The order of the names decides, not that of the bodies: a figure with bodies on Hips and Spine
// gives Spine.
Rigidbody* ChestBody(GameObject& root) {
  const auto bodies = root.GetComponentsInChildren<Rigidbody>(true);
  for (const char* name : {"Chest", "Spine", "Hips"})
    for (Rigidbody* body : bodies)
      if (body->gameObject()->name() == name) return body;
  return nullptr;
}
}  // namespace

void Ragdoll_On_Death::Update() {
  if (fallen) return;
  const Enemy_AI_Human* soldier = gameObject()->GetComponent<Enemy_AI_Human>();
  if (!soldier || soldier->ref_enemyStatus != Enemy_AI_Human::enemyStatus::death) return;
  // Set before the checks below, so a figure without a StairDismount or a matching body is not
  // searched again every frame.
  fallen = true;
  StairDismount* dismount = gameObject()->GetComponent<StairDismount>();
  Rigidbody* chest = ChestBody(*gameObject());
  if (!dismount || !chest) return;
  // Straight backwards remains the direction without a player, or with one so close that the flat
  // offset is too short to normalize.
  glm::vec3 away = transform()->forward() * -1.0f;
  const Scene_Controller* level = CurrentLevel();
  if (const GameObject* player = level ? level->ref_player.get() : nullptr) {
    glm::vec3 d = transform()->position() - player->transform()->position();
    d.y = 0.0f;
    if (glm::length(d) > 0.01f) away = glm::normalize(d);
  }
  RaycastHit hit;
  hit.rigidbody = chest;
  hit.point = chest->transform()->position();
  hit.normal = -away;
  dismount->impact = away * push;
  dismount->set_Ragdol_Params(hit, away);
  dismount->enable_Ragdol_Effect();
}

void Ragdoll_On_Death::Describe(TypeBuilder<Ragdoll_On_Death>& t) {
  t.Field("push", &Ragdoll_On_Death::push).Field("fallen", &Ragdoll_On_Death::fallen);
}

RL_REGISTER(Ragdoll_On_Death);

}  // namespace rl
