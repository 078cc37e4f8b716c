#include "enemies/muzzle_flash.h"

#include "kit/fps/kit_effects.h"
#include "platform/effects.h"
#include "platform/game_object.h"

namespace rl {

namespace {
constexpr float kTracerReach = 40.0f;  // metres a soldier's tracer is drawn along its aim
}  // namespace

void MuzzleFlash::OnEnable() {
  // The flash with its light, and the round's tracer along the barrel.
  const glm::vec3 at = transform()->position(), ahead = transform()->forward();
  effects::MuzzleFlash(at, ahead, 0.8f * kit::FlashStrength());
  effects::Tracer(at, at + ahead * kTracerReach);
  CancelInvoke("Hide");
  Invoke("Hide", showTime);
}

void MuzzleFlash::Hide() { gameObject()->SetActive(false); }

void MuzzleFlash::Describe(TypeBuilder<MuzzleFlash>& t) {
  t.Field("showTime", &MuzzleFlash::showTime).Op("Hide", &MuzzleFlash::Hide);
}

RL_REGISTER(MuzzleFlash);

}  // namespace rl
