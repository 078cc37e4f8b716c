#pragma once
// Mutes one audio source from a stored flag.
#include "platform/component.h"

namespace rl {

/// When it first runs, mutes the audio source of its own object exactly when the stored
/// "sound" flag is not 0 (no part of the game writes it, so a fresh store stays audible).
class sound : public Component {
  RL_COMPONENT(sound)
 public:
  void Start() override;
};

}  // namespace rl
