#pragma once
// A flash that hides itself: the pain overlay shown on every hit goes away again by itself.
#include "platform/component.h"

namespace rl {

class AutoHide : public Component {
  RL_COMPONENT(AutoHide)
 public:
  /// Seconds of game time it stays up each time it is shown.
  float seconds = 0.35f;

  void OnEnable() override;
  void Hide();
  static void Describe(TypeBuilder<AutoHide>& t);
};

}  // namespace rl
