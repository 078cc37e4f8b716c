#pragma once
// Where the time of a frame goes: the wall-clock milliseconds of each phase of the frame
// being run, for the statistics overlay and the figures printed at exit. The frame loop
// and the services add to them on the main thread; the runner reads them after the frame.
#include <array>
#include <chrono>

namespace rl {

enum class FramePhase {
  Input,       ///< platform events and the services' input step, navigation left out
  Navigation,  ///< the crowd's step and the agents' bookkeeping
  Physics,     ///< FixedUpdate and the physics steps
  Update,      ///< Start, Update, timers, routines, LateUpdate, end of frame, OnGUI
  Render,      ///< drawing submitted to the graphics driver (and audio mixing)
  Present,     ///< waiting for the driver to finish and show the frame
  Count
};

inline constexpr std::array<const char*, static_cast<int>(FramePhase::Count)> kFramePhaseNames = {
    "input", "navigation", "physics", "update", "render submit", "present (GPU wait)"};

struct FramePhaseTimes {
  std::array<double, static_cast<int>(FramePhase::Count)> ms{};
  double& operator[](FramePhase p) { return ms[static_cast<int>(p)]; }
  double operator[](FramePhase p) const { return ms[static_cast<int>(p)]; }
};

/// The phase times of the frame being run (or the last one, once it is over).
FramePhaseTimes& CurrentFramePhases();

/// Adds the time from its creation to its end to a phase of the current frame.
class FramePhaseTimer {
 public:
  explicit FramePhaseTimer(FramePhase phase)
      : phase_(phase), start_(std::chrono::steady_clock::now()) {}
  ~FramePhaseTimer() {
    CurrentFramePhases()[phase_] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
  }
  FramePhaseTimer(const FramePhaseTimer&) = delete;
  FramePhaseTimer& operator=(const FramePhaseTimer&) = delete;

 private:
  FramePhase phase_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace rl
