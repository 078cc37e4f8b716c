#pragma once
// Frame time as the game sees it.
#include <cstdint>

namespace rl {

class Time {
 public:
  /// Scaled seconds of this frame (capped at 1/3 s); the fixed step inside FixedUpdate.
  static float frameTime();
  /// Real seconds of this frame, whatever the time scale.
  static float realFrameTime();
  /// Smoothed scaled frame time.
  static float smoothFrameTime();
  /// Scaled seconds since start.
  static double time();
  /// Real seconds since start.
  static double realtime();
  /// The fixed physics step, in scaled seconds.
  static float fixedStepTime();
  /// 1 while playing, 0 while paused; slow motion lowers it.
  static float timeScale();
  static void set_timeScale(float scale);
  static std::int64_t frameCount();
};

}  // namespace rl
