/*
 * Runs four components that share no state: a projectile that deals damage on trigger contact and
 * ends on its own timer, a health counter that removes its object at zero, an image fade restarted
 * by each enable, and a mover with a fixed life. Where time matters, Start or OnEnable records a
 * moment and Update measures from it. The projectile measures game time, the fade and the mover
 * real time.
 */
#include "enemies/damage.h"

#include <algorithm>

#include "core/game_controls.h"
#include "kit/fps/fps_player.h"
#include "kit/npc/character_damage.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

// ------------------------------------------------------------------------------------ Damage

void Damage::Start() {
  timetemp = Time::time();
  // The draw overwrites the field: a TimeActive of 4 becomes a value from 2 to 4. A value of 0
  // stays 0, so the projectile still never expires by time.
  if (RandomTimeActive) TimeActive = Random::Range(0.5f * TimeActive, TimeActive);
}

void Damage::Update() {
  // The tiny margin absorbs rounding in the sum, so a frame landing right on the expiry moment
  // counts: started at 10 with TimeActive 2, it expires on the first frame at 12 or later.
  if (TimeActive > 0.0f && Time::time() + 1e-9 >= timetemp + TimeActive) Active();
}

// The cases exclude one another, and the first that matches ends the call even if no receiver for
// the damage is found. Only the grass case removes the projectile.
void Damage::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  // The projectile passes through whoever fired it.
  if (!go || IsOwnerPart(*go)) return;
  // 1. The player.
  if (go->HasTag("Player")) {
    ControlPanelView* panel = Game_Controls::Instance()->panelView();
    // The blow comes from whoever fired it (where the player's screen shows it from).
    GameObject* owner = Owner.get();
    // Once the owner no longer exists, the projectile's own transform stands in as the source of
    // the blow.
    if (FPSPlayer* player = panel ? panel->playerBody() : nullptr)
      player->ApplyDamage(kPlayerDamage, owner ? owner->transform() : transform(), false);
    return;
  }
  // 2. A kit NPC: whichever it is, the level's companion takes the blow.
  if (go->GetComponentInParent<CharacterDamage>()) {
    Scene_Controller* level = CurrentLevel();
    GameObject* companion = level ? level->ref_companion_Soldier.get() : nullptr;
    // The struck object is searched up through its parents, but the companion must carry
    // CharacterDamage on its own object.
    if (CharacterDamage* body = companion ? companion->GetComponent<CharacterDamage>() : nullptr)
      body->ApplyDamage(kCompanionDamage, glm::vec3(0.0f), transform()->position(), transform(),
                        false, false);
    return;
  }
  // 3. Grass stops it.
  if (go->HasTag("Grass")) GameObject::Destroy(gameObject());
}

void Damage::Active() {
  SpawnEffect();
  // The trail has to be detached before the projectile is destroyed below, or it would go with its
  // parent.
  if (GameObject* trail = DestroyAfterObject.get()) {
    // The trail is let go where it is and fades out on its own time.
    trail->transform()->DetachFromParent();
    GameObject::Destroy(trail, DestryAfterDuration);
  }
  GameObject::Destroy(gameObject());
}

void Damage::Describe(TypeBuilder<Damage>& t) {
  t.Field("Explosive", &Damage::Explosive)
      .Field("ExplosionRadius", &Damage::ExplosionRadius)
      .Field("ExplosionForce", &Damage::ExplosionForce)
      .Field("HitedActive", &Damage::HitedActive)
      .Field("TimeActive", &Damage::TimeActive)
      .Field("RandomTimeActive", &Damage::RandomTimeActive)
      .Field("timetemp", &Damage::timetemp)
      .Field("DestroyAfterObject", &Damage::DestroyAfterObject)
      .Field("DestryAfterDuration", &Damage::DestryAfterDuration)
      .Op("Active", &Damage::Active);
}

RL_REGISTER(Damage);

// ------------------------------------------------------------------------------------ DamageEnemy

void DamageEnemy::Start() {
  // Overwrites any health set before the start.
  health = 100.0f;
  isDie = false;
  ref_anim = gameObject()->GetComponent<Animation>();
}

void DamageEnemy::ApplyDamage(int amount) {
  if (isDie) return;
  health -= static_cast<float>(amount);
  if (health > 0.0f) return;
  // Blows landing in the second before removal return at the top, so the clip and the removal are
  // requested once.
  isDie = true;
  if (Animation* anim = ref_anim.get()) anim->CrossFade("death");
  GameObject::Destroy(gameObject(), 1.0);
}

void DamageEnemy::Describe(TypeBuilder<DamageEnemy>& t) {
  t.Field("health", &DamageEnemy::health)
      .Field("isDie", &DamageEnemy::isDie)
      .Field("ref_anim", &DamageEnemy::ref_anim)
      .Op("ApplyDamage", &DamageEnemy::ApplyDamage);
}

RL_REGISTER(DamageEnemy);

// ------------------------------------------------------------------------------------ DamageSplash

void DamageSplash::OnEnable() {
  fadeStart_ = Time::realtime();
  fromAlpha_.clear();
  // A missing image still gets an entry, which keeps both lists aligned by index.
  for (const auto& img : rf_imgs) fromAlpha_.push_back(img ? img->color.a : kFadeAlpha);
  // Drops a timer left from an earlier showing, which would otherwise hide this one too soon.
  CancelInvoke("DisableMe");
  Invoke("DisableMe", kShowSeconds);
}

void DamageSplash::Update() {
  // At normal game speed the splash hides with the fade two thirds done: an alpha that began at
  // 1.0 has reached 0.4.
  const double k = std::clamp((Time::realtime() - fadeStart_) / kFadeSeconds, 0.0, 1.0);
  for (size_t i = 0; i < rf_imgs.size() && i < fromAlpha_.size(); ++i)
    if (ui::Image* img = rf_imgs[i].get())
      img->color.a = fromAlpha_[i] + static_cast<float>(k) * (kFadeAlpha - fromAlpha_[i]);
}

void DamageSplash::DisableMe() { gameObject()->SetActive(false); }

void DamageSplash::Describe(TypeBuilder<DamageSplash>& t) {
  t.Field("rf_imgs", &DamageSplash::rf_imgs).Op("DisableMe", &DamageSplash::DisableMe);
}

RL_REGISTER(DamageSplash);

// ------------------------------------------------------------------------------------ Bullet

void Bullet::Start() { startTime = Time::realtime(); }

void Bullet::Update() {
  if (Time::realtime() - startTime >= kLifeSeconds) {
    GameObject::Destroy(gameObject());
    return;
  }
  transform()->Translate(transform()->forward() * (Time::frameTime() * kSpeed));
}

void Bullet::Describe(TypeBuilder<Bullet>& t) { t.Field("startTime", &Bullet::startTime); }

RL_REGISTER(Bullet);

}  // namespace rl
