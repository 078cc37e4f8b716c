#include "enemies/enemy_liner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/hud_links.h"
#include "enemies/damage.h"
#include "enemies/enemy_common.h"
#include "platform/time.h"

namespace rl {

void EnemyLiner::Awake() { ref_Player = GameObject::Find("FPS Camera"); }

bool EnemyLiner::ScanForLocalPlayer() {
  GameObject* player = GameObject::Find("FPS Player");
  return player &&
         glm::distance(player->transform()->position(), transform()->position()) < kScanDistance;
}

void EnemyLiner::Update() {
  GameObject* cameraObj = ref_Player.get();
  if (!cameraObj) return;
  Transform* camera = cameraObj->transform();
  // 1. How far the camera's rotation is from the pull's.
  diff = std::abs(glm::dot(camera->rotation(), _lookRotation));
  // 2. Not for a dead enemy, nor while the look control holds the view.
  const DamageEnemy* body = transform()->root()->gameObject()->GetComponent<DamageEnemy>();
  if (body && body->isDie) return;
  const LookStickView* look = CurrentLookStick();
  if (look && !look->lookAtRest()) return;
  // 3. Too far off the view.
  if (diff > 0.0f && diff <= kViewLimit) return;
  // 4. and 5. Only while the player is within reach and the pull is not stopped.
  canLocate = ScanForLocalPlayer();
  if (stope || !canLocate) return;
  // 6. Draw the camera towards this enemy.
  const glm::vec3 toCamera = camera->position() - transform()->position();
  if (glm::length(toCamera) < 1e-6f) return;
  _direction = glm::normalize(toCamera);
  _lookRotation = LookRotation(-_direction);
  camera->set_rotation(glm::slerp(camera->rotation(), _lookRotation,
                                  std::min(1.0f, Time::frameTime() * RotationSpeed)));
  // 7. Count the unused timer down.
  if (time >= 0.0f) time -= Time::frameTime();
}

void EnemyLiner::disableIT() { canLocate = false; }

void EnemyLiner::canity() {
  time = 0.4f;
  canLocate = true;
  stope = false;
}

void EnemyLiner::targetLocked() { canLocate = true; }

void EnemyLiner::Describe(TypeBuilder<EnemyLiner>& t) {
  using E = EnemyLiner;
  t.Field("ref_Player", &E::ref_Player)
      .Field("RotationSpeed", &E::RotationSpeed)
      .Field("_direction", &E::_direction)
      .Field("time_man", &E::time_man)
      .Field("canLocate", &E::canLocate)
      .Field("stope", &E::stope)
      .Field("canRelease", &E::canRelease)
      .Field("time", &E::time)
      .Field("diff", &E::diff)
      .Op("disableIT", &E::disableIT)
      .Op("canity", &E::canity)
      .Op("targetLocked", &E::targetLocked)
      .Op("ScanForLocalPlayer", &E::ScanForLocalPlayer);
}

RL_REGISTER(EnemyLiner);

}  // namespace rl
