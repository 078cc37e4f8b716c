/*
 * Each enabling sets the image's opacity and starts a fresh countdown to Hide, which deactivates
 * the object.
 */
#include "controls/auto_hide.h"

#include <algorithm>

#include "core/game_options.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rl {

void AutoHide::OnEnable() {
  const bool soft = flash && options::On(options::kReducedFlashes);
  if (flash)
    if (auto* image = gameObject()->GetComponent<ui::Image>()) {
      // Stored on the first showing only, so softening starts from the original: 0.8 gives 0.28
      // each time, not 0.098 the second.
      if (!opacity_) opacity_ = image->color.a;
      image->color.a = *opacity_ * (soft ? reducedOpacity : 1.0f);
    }
  // A Hide pending from an earlier showing would cut this one short.
  CancelInvoke("Hide");
  Invoke("Hide", soft ? std::max(seconds, reducedSeconds) : seconds);
}

void AutoHide::Hide() { gameObject()->SetActive(false); }

void AutoHide::Describe(TypeBuilder<AutoHide>& t) {
  t.Field("seconds", &AutoHide::seconds)
      .Field("flash", &AutoHide::flash)
      .Field("reducedOpacity", &AutoHide::reducedOpacity)
      .Field("reducedSeconds", &AutoHide::reducedSeconds)
      .Op("Hide", &AutoHide::Hide);
}

RL_REGISTER(AutoHide);

}  // namespace rl
