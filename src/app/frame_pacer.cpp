/*
 * Picks a frame rate, lowers it to a CPU budget and sleeps to hold it. Throughout, a rate of 0
 * means unlimited, so it needs its own branch wherever rates are compared.
 */
#include "app/frame_pacer.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace rl {

int ChooseFrameRate(const FrameRateInputs& in) {
  int fps =
      in.requested ? *in.requested : (in.refreshRate > 0 ? in.refreshRate : kDefaultRefreshRate);
  if (in.still && !in.requested) fps = std::min(fps, kStillFrameRate);
  // Applies even to a requested rate: 144 becomes 15. Unlimited is replaced outright, as min(0,
  // 15) would leave it at 0.
  if (!in.focused && in.slowWhenUnfocused)
    fps = fps == 0 ? kUnfocusedFrameRate : std::min(fps, kUnfocusedFrameRate);
  return std::max(fps, 0);
}

void CoreBudget::AddFrame(double cpuSeconds) {
  if (!(cpuSeconds >= 0.0)) return;
  // A few frames' memory: a level loading or a one-off stall fades out within a second.
  cpuPerFrame_ = cpuPerFrame_ > 0.0 ? cpuPerFrame_ * 0.8 + cpuSeconds * 0.2 : cpuSeconds;
}

int CoreBudget::Limit(int fps) const {
  if (fps <= 0 || cpuPerFrame_ <= 0.0) return fps;
  // At 0.1 CPU seconds a frame, 1.5 / 0.1 allows 15 frames a second; the small term keeps rounding
  // from flooring that to 14.
  const double fits = std::floor(kStillCoreBudget / cpuPerFrame_ + 1e-6);
  if (fits >= fps) return fps;
  return std::min(fps, std::max(kMinStillFrameRate, static_cast<int>(fits)));
}

double ProcessCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FramePacer::Clock::time_point FramePacer::NextDue(Clock::time_point due, Clock::time_point now,
                                                  int fps) {
  if (fps <= 0) return now;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const Clock::time_point next = due + period;
  // At 50 fps with due at 100 ms, now 130 keeps 120 and catches up; now 150 restarts at 150.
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
