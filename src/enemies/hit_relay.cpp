/*
 * Turns a fractional hit into whole points and calls the receiver's operation by name, so this
 * code needs no knowledge of the enemy's class.
 */
#include "enemies/hit_relay.h"

#include <algorithm>
#include <cmath>

#include "platform/value.h"

namespace rl {

void Hit_Relay::Damage(float amount) {
  Component* target = receiver.get();
  // The negated test also drops NaN; it comes before `minimum`, which therefore never turns an
  // empty hit into damage.
  if (!target || !(amount > 0.0f)) return;
  const float passed = std::max(amount, minimum);
  target->CallOperation("ApplyDamage", {Value(static_cast<int>(std::lround(passed)))});
}

void Hit_Relay::Describe(TypeBuilder<Hit_Relay>& t) {
  t.Field("minimum", &Hit_Relay::minimum).Op("Damage", &Hit_Relay::Damage);
}

RL_REGISTER(Hit_Relay);

}  // namespace rl
