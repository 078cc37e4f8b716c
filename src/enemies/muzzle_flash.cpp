#include "enemies/muzzle_flash.h"

#include "platform/effects.h"
#include "platform/game_object.h"

namespace rl {

void MuzzleFlash::OnEnable() {
  effects::MuzzleFlash(transform()->position(), transform()->forward(), 0.8f);
  CancelInvoke("Hide");
  Invoke("Hide", showTime);
}

void MuzzleFlash::Hide() { gameObject()->SetActive(false); }

void MuzzleFlash::Describe(TypeBuilder<MuzzleFlash>& t) {
  t.Field("showTime", &MuzzleFlash::showTime).Op("Hide", &MuzzleFlash::Hide);
}

RL_REGISTER(MuzzleFlash);

}  // namespace rl
