#include "enemies/death_fall.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/hit_flinch.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace rl {

namespace fs = figure_states;

std::string DeathFall::FallFor(const glm::vec3& local, const std::string& picked) {
  glm::vec3 flat(local.x, 0.0f, local.z);
  if (glm::length(flat) < 1e-3f) return picked;  // from straight above: as picked
  flat = glm::normalize(flat);
  if (flat.z <= -0.5f) return picked;                   // from the front: backwards or to the knees
  if (flat.z >= 0.5f) return std::string(fs::kDeath2);  // from behind: forwards
  // From a side: the blow carries it over onto the far side (-X is its left).
  return std::string(flat.x < 0.0f ? fs::kDeathSpinLeft : fs::kDeathSpinRight);
}

void DeathFall::Awake() {
  anim_ = gameObject()->GetComponent<Animator>();
  flinch_ = gameObject()->GetComponent<HitFlinch>();
}

void DeathFall::LateUpdate() {
  if (!fall.empty()) return;
  Animator* anim = anim_.get();
  if (!anim) return;
  const std::string_view state = anim->currentStateName();
  if (state != fs::kDeath1 && state != fs::kDeath2 && state != fs::kDeath) return;
  fall = state;
  const HitFlinch* flinch = flinch_.get();
  if (!flinch || flinch->lastStrikeTime() < 0.0f ||
      Time::time() - flinch->lastStrikeTime() > strikeMemory)
    return;
  const GameObject* face = facing.get();
  const Transform* facer = face ? face->transform() : transform();
  const glm::vec3 local = glm::inverse(facer->rotation()) * flinch->lastStrikeDirection();
  // The soldier variants name their backwards fall "death".
  const std::string picked(state == fs::kDeath ? fs::kDeath1 : state);
  const std::string chosen = FallFor(local, picked);
  if (chosen == picked) return;
  fall = chosen;
  anim->Play(chosen);
}

void DeathFall::Describe(TypeBuilder<DeathFall>& t) {
  t.Field("strikeMemory", &DeathFall::strikeMemory)
      .Field("fall", &DeathFall::fall)
      .Field("facing", &DeathFall::facing);
}

RL_REGISTER(DeathFall);

}  // namespace rl
