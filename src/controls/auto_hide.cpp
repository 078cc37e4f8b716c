#include "controls/auto_hide.h"

#include "platform/game_object.h"

namespace rl {

void AutoHide::OnEnable() {
  CancelInvoke("Hide");
  Invoke("Hide", seconds);
}

void AutoHide::Hide() { gameObject()->SetActive(false); }

void AutoHide::Describe(TypeBuilder<AutoHide>& t) {
  t.Field("seconds", &AutoHide::seconds).Op("Hide", &AutoHide::Hide);
}

RL_REGISTER(AutoHide);

}  // namespace rl
