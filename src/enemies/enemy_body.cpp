#include "enemies/enemy_body.h"

#include "enemies/enemy_ai_human.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace rl {

namespace {
/// What a chest hit does, whatever the weapon.
constexpr float kChestDamage = 50.0f;
/// What a head hit does, whatever the weapon: a fresh soldier dies of it.
constexpr float kHeadDamage = 100.0f;
}  // namespace

Enemy_AI_Human* Enemy_Body::receiver() const {
  // The soldier detaches itself when it starts, so this is its root; looking upwards also
  // finds it in the frame it is shown, before it has started.
  Enemy_AI_Human* soldier = gameObject()->GetComponentInParent<Enemy_AI_Human>();
  if (!soldier && !warnedNoReceiver_) {
    log::Warnf("Enemy_Body '", gameObject()->path(),
               "': no Enemy_AI_Human above this zone; its hits do nothing");
    warnedNoReceiver_ = true;
  }
  return soldier;
}

void Enemy_Body::Apply(float amount) {
  if (Enemy_AI_Human* soldier = receiver()) soldier->ApplyDamage(amount);
}

void Enemy_Body::HeadShot() {
  if (Sound_Controller* sounds = CurrentSounds()) sounds->play_HeadShoot();
  Scene_Controller* level = CurrentLevel();
  if (!level) return;
  ++level->headShotCounter;
  if (GameObject* text = level->headShotTxt.get()) text->SetActive(true);
}

void Enemy_Body::Damage_Enemey(float damge) {
  switch (Selected_Body_Part) {
    case Body_Type::FullBody:
      Apply(damge);
      break;
    case Body_Type::Chest:
      Apply(kChestDamage);
      break;
    case Body_Type::Head:
      HeadShot();
      Apply(kHeadDamage);
      break;
    case Body_Type::Legs:
    case Body_Type::None:
      break;
  }
}

void Enemy_Body::Damage_Enemey2(float damge) {
  switch (Selected_Body_Part) {
    case Body_Type::FullBody:
      Apply(damge);
      break;
    case Body_Type::Chest:
      Apply(kChestDamage);
      break;
    case Body_Type::Head:
    case Body_Type::Legs:
    case Body_Type::None:
      break;
  }
}

void Enemy_Body::Fake_Damage(float damge) { Apply(damge); }

void Enemy_Body::Describe(TypeBuilder<Enemy_Body>& t) {
  t.Field("Selected_Body_Part", &Enemy_Body::Selected_Body_Part)
      .Op("Damage_Enemey", &Enemy_Body::Damage_Enemey)
      .Op("Damage_Enemey2", &Enemy_Body::Damage_Enemey2)
      .Op("Fake_Damage", &Enemy_Body::Fake_Damage);
}

RL_REGISTER(Enemy_Body);

}  // namespace rl
