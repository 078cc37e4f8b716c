#pragma once
// How fast the windowed game draws. Where the display's refresh cannot be waited for (no vsync,
// as under a virtual X server) an uncapped loop would draw hundreds of frames a second and burn
// every core; the pacer sleeps until the next frame is due instead.
#include <chrono>
#include <optional>

namespace rl {

/// What the frame rate is chosen from.
struct FrameRateInputs {
  std::optional<int> requested;   ///< --fps-cap (0: unlimited); absent: the display's refresh
  int refreshRate = 0;            ///< the display's, 0 when unknown
  bool focused = true;            ///< the window has the focus
  bool slowWhenUnfocused = true;  ///< the player's choice to pause/slow down without the focus
  bool still = false;             ///< menus and paused play: no moving world to show
};

/// Frames a second of menus and paused play, unless the player asked for a rate: their
/// pictures change little, and a software rasteriser pays for every full-screen layer.
inline constexpr int kStillFrameRate = 30;

/// Frames a second without the focus, when the player lets the game slow down.
inline constexpr int kUnfocusedFrameRate = 15;
/// The refresh rate assumed when the display does not say.
inline constexpr int kDefaultRefreshRate = 60;

/// Frames a second to draw at; 0 means as fast as possible.
int ChooseFrameRate(const FrameRateInputs& in);

/// Cores that menus, the pause panel and a window in the background may keep busy, the
/// rasteriser's threads included: a software rasteriser can spend tens of milliseconds of CPU on
/// one full-screen menu frame.
inline constexpr double kStillCoreBudget = 1.5;
/// The lowest rate the budget slows a still screen to.
inline constexpr int kMinStillFrameRate = 10;

/// Holds still screens to kStillCoreBudget: from the CPU time the whole process spends per
/// frame, the highest frame rate that fits.
class CoreBudget {
 public:
  /// The CPU seconds (every thread of the process) spent since the previous frame started.
  void AddFrame(double cpuSeconds);
  /// `fps` lowered to what the budget allows, never below kMinStillFrameRate (nor above `fps`;
  /// 0, unlimited, stays as it is). Unchanged before the first frame.
  int Limit(int fps) const;
  double cpuPerFrame() const { return cpuPerFrame_; }

 private:
  double cpuPerFrame_ = 0.0;  // smoothed over the last frames
};

/// The CPU seconds the whole process has used so far.
double ProcessCpuSeconds();

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// When the frame after one due at `due` is due, at `fps` frames a second, now being `now`.
  /// A frame that ran late does not make the next ones hurry: when more than one period
  /// behind, the schedule starts again from now.
  static Clock::time_point NextDue(Clock::time_point due, Clock::time_point now, int fps);

  /// Sleeps until the next frame is due (at once when `fps` is 0 or the frame is late).
  void Wait(int fps);

 private:
  std::optional<Clock::time_point> due_;
};

}  // namespace rl
