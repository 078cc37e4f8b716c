#include "enemies/enemy_hit_hooks.h"

#include "enemies/damage.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_ai_human1.h"
#include "enemies/enemy_ai_human2.h"
#include "enemies/enemy_body.h"
#include "enemies/hit_flinch.h"
#include "enemies/hit_relay.h"
#include "enemies/movement_test_creature.h"
#include "kit/kit_hooks.h"
#include "platform/effects.h"
#include "platform/game_object.h"

namespace rl {

namespace {
// The kit looks the zone up on the hit collider's own object only.
Enemy_Body* ZoneOf(GameObject& zone) { return zone.GetComponent<Enemy_Body>(); }
// The other enemies' zones take every kind of hit as it comes.
bool Relay(GameObject& zone, float amount) {
  Hit_Relay* relay = zone.GetComponent<Hit_Relay>();
  if (relay) relay->Damage(amount);
  return relay != nullptr;
}
/// Whether `c` is an E that has died (each enemy class has its own copy of the statuses).
template <class E>
bool DeadAs(const Component* c) {
  const auto* e = dynamic_cast<const E*>(c);
  return e && e->ref_enemyStatus == E::enemyStatus::death;
}
/// Whether the enemy behind a relay zone is dead; each keeps it its own way.
bool ReceiverDead(const Hit_Relay& relay) {
  const Component* c = relay.receiver.get();
  if (const auto* health = dynamic_cast<const DamageEnemy*>(c)) return health->isDie;
  return DeadAs<Enemy_AI_Human1>(c) || DeadAs<Enemy_AI_Human2>(c) || DeadAs<Enemy_AI>(c) ||
         DeadAs<Movement_Test>(c);
}
}  // namespace

bool EnemyHitHooks::WeaponHit(GameObject& zone, float damageAmt) {
  using Hit = FightFeedback::Hit;
  Enemy_Body* body = ZoneOf(zone);
  if (!body) {
    // The other enemies' zones: a hit, or the kill when it was the last.
    const Hit_Relay* relay = zone.GetComponent<Hit_Relay>();
    const bool wasAlive = relay && !ReceiverDead(*relay);
    if (!Relay(zone, damageAmt)) return false;
    if (wasAlive) FightFeedback::Get().MarkHit(ReceiverDead(*relay) ? Hit::Kill : Hit::Body);
    return true;
  }
  const Enemy_AI_Human* soldier = body->receiver();
  const bool wasAlive = soldier && soldier->ref_enemyStatus != Enemy_AI_Human::enemyStatus::death;
  body->Damage_Enemey(damageAmt);
  // The crosshair's hit marker: a kill outranks a head shot, which outranks a body hit.
  FightFeedback::Get().MarkHit(
      wasAlive && soldier->ref_enemyStatus == Enemy_AI_Human::enemyStatus::death ? Hit::Kill
      : body->Selected_Body_Part == Enemy_Body::Body_Type::Head                  ? Hit::Head
                                                                                 : Hit::Body);
  return true;
}

bool EnemyHitHooks::ArrowHit(GameObject& zone, float amount) {
  Enemy_Body* body = ZoneOf(zone);
  if (body) body->Damage_Enemey(amount);
  return body != nullptr || Relay(zone, amount);
}

bool EnemyHitHooks::ExplosionHit(GameObject& zone, float explosionDamageAmt) {
  Enemy_Body* body = ZoneOf(zone);
  if (body) body->Damage_Enemey2(explosionDamageAmt);
  return body != nullptr || Relay(zone, explosionDamageAmt);
}

bool EnemyHitHooks::NpcHit(GameObject& zone, float amount) {
  Enemy_Body* body = ZoneOf(zone);
  if (body) body->Fake_Damage(amount);
  return body != nullptr || Relay(zone, amount);
}

void EnemyHitHooks::Struck(GameObject& zone, const glm::vec3&, const glm::vec3& direction) {
  if (HitFlinch* flinch = zone.transform()->root()->gameObject()->GetComponent<HitFlinch>())
    flinch->Struck(direction);
}

void EnemyHitHooks::Awake() {
  KitHooks& h = KitHooks::Get();
  h.weaponHit.Bind(&EnemyHitHooks::WeaponHit, this);
  h.arrowHit.Bind(&EnemyHitHooks::ArrowHit, this);
  h.explosionHit.Bind(&EnemyHitHooks::ExplosionHit, this);
  h.npcHit.Bind(&EnemyHitHooks::NpcHit, this);
  h.zoneStruck.Bind(&EnemyHitHooks::Struck, this);
}

void EnemyHitHooks::OnDestroy() {
  KitHooks& h = KitHooks::Get();
  h.weaponHit.UnbindOwner(this);
  h.arrowHit.UnbindOwner(this);
  h.explosionHit.UnbindOwner(this);
  h.npcHit.UnbindOwner(this);
  h.zoneStruck.UnbindOwner(this);
}

void EnemyHitHooks::Describe(TypeBuilder<EnemyHitHooks>&) {}

RL_REGISTER(EnemyHitHooks);

}  // namespace rl
