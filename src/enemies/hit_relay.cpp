#include "enemies/hit_relay.h"

#include <cmath>

#include "platform/value.h"

namespace rl {

void Hit_Relay::Damage(float amount) {
  Component* target = receiver.get();
  if (!target || !(amount > 0.0f)) return;
  target->CallOperation("ApplyDamage", {Value(static_cast<int>(std::lround(amount)))});
}

void Hit_Relay::Describe(TypeBuilder<Hit_Relay>& t) { t.Op("Damage", &Hit_Relay::Damage); }

RL_REGISTER(Hit_Relay);

}  // namespace rl
