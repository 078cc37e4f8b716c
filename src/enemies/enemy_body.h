#pragma once
// One body zone of a soldier enemy: a collider on the kit's NPC hit layer that turns a hit from
// the player's weapon, an arrow, an explosion or a kit NPC's shot into damage on the soldier.
#include <cstdint>

#include "level/bullet_zone.h"
#include "platform/component.h"

namespace rl {

class Enemy_AI_Human;

class Enemy_Body : public Component, public BulletZone {
  RL_COMPONENT(Enemy_Body)
 public:
  enum class Body_Type : std::int32_t { None = 0, Head = 1, Chest = 2, Legs = 3, FullBody = 4 };

  /// The zone this collider stands for (authored).
  Body_Type Selected_Body_Part = Body_Type::None;

  /// A weapon ray, an arrow or the slow-motion bullet: full body takes the amount, the chest
  /// always 50, the head a head shot and always 100; legs and None take nothing.
  void Damage_Enemey(float damge);
  /// An explosion's share: full body takes the amount, the chest always 50; heads, legs and
  /// None take nothing.
  void Damage_Enemey2(float damge);
  /// A kit NPC's shot: the amount, whatever the zone.
  void Fake_Damage(float damge);
  /// The slow-motion bullet: as a weapon ray.
  void HitByBullet(float amount) override { Damage_Enemey(amount); }

  /// The soldier this zone belongs to (the nearest one up the hierarchy), or null.
  Enemy_AI_Human* receiver() const;

  static void Describe(TypeBuilder<Enemy_Body>& t);

 private:
  void HeadShot();
  void Apply(float amount);
  mutable bool warnedNoReceiver_ = false;
};

}  // namespace rl
