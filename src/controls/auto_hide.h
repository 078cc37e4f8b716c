#pragma once
// A flash that hides itself: the pain overlay shown on every hit goes away again by itself.
// Marked as a flash, it follows the reduced-flashes option: fainter, and up for longer each
// time so that a run of hits never makes it blink quickly.
#include <optional>

#include "platform/component.h"

namespace rl {

class AutoHide : public Component {
  RL_COMPONENT(AutoHide)
 public:
  /// Seconds of game time it stays up each time it is shown.
  float seconds = 0.35f;
  /// A screen flash: reduced flashes soften it (its image only).
  bool flash = false;
  /// With reduced flashes: the share of its image's opacity kept, and the seconds it stays up.
  float reducedOpacity = 0.35f;
  float reducedSeconds = 1.0f;

  void OnEnable() override;
  void Hide();
  static void Describe(TypeBuilder<AutoHide>& t);

 private:
  std::optional<float> opacity_;  // the image's own opacity, before any softening
};

}  // namespace rl
