#include "app/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace rl {

int ChooseFrameRate(const FrameRateInputs& in) {
  int fps =
      in.requested ? *in.requested : (in.refreshRate > 0 ? in.refreshRate : kDefaultRefreshRate);
  if (in.still && !in.requested) fps = std::min(fps, kStillFrameRate);
  if (!in.focused && in.slowWhenUnfocused)
    fps = fps == 0 ? kUnfocusedFrameRate : std::min(fps, kUnfocusedFrameRate);
  return std::max(fps, 0);
}

FramePacer::Clock::time_point FramePacer::NextDue(Clock::time_point due, Clock::time_point now,
                                                  int fps) {
  if (fps <= 0) return now;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const Clock::time_point next = due + period;
  return next + period < now ? now : next;
}

void FramePacer::Wait(int fps) {
  const Clock::time_point now = Clock::now();
  if (fps <= 0) {
    due_.reset();
    return;
  }
  due_ = due_ ? NextDue(*due_, now, fps) : now;
  if (*due_ > now) std::this_thread::sleep_until(*due_);
}

}  // namespace rl
