/*
 * Holds the one set of phase times FramePhaseTimer adds to.
 */
#include "engine/core/frame_phases.h"

namespace rl {

FramePhaseTimes& CurrentFramePhases() {
  static FramePhaseTimes times;
  return times;
}

}  // namespace rl
