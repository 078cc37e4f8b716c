#pragma once
// The flash at a soldier's rifle muzzle: the soldier only ever shows it, so it hides itself a
// moment after each showing.
#include "platform/component.h"

namespace rl {

class MuzzleFlash : public Component {
  RL_COMPONENT(MuzzleFlash)
 public:
  /// Seconds of game time the flash stays up after it is shown.
  float showTime = 0.06f;

  void OnEnable() override;
  /// Hides the flash's object.
  void Hide();

  static void Describe(TypeBuilder<MuzzleFlash>& t);
};

}  // namespace rl
