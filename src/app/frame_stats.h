#pragma once
// Frame statistics of a windowed run: frame times and their percentiles, the time of each
// frame phase, draw calls, triangles and the process's peak memory. `--stats` prints them at
// exit, with the slowest frames and what they spent their time on.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/frame_phases.h"
#include "platform/render.h"

namespace rl {

class FrameReport {
 public:
  /// One finished frame: its wall time from start to start and the phases it ran.
  void Add(double frameMs, const FramePhaseTimes& phases, const RenderStats* render);
  /// Keeps every frame time for the report at exit; off, only the overlay's last frames are kept.
  void set_keepAll(bool on) { keepAll_ = on; }
  /// Logs every frame longer than ms as it is added, with its phases (0: none is logged).
  void set_logOver(double ms) { logOverMs_ = ms; }

  std::int64_t frames() const { return static_cast<std::int64_t>(frameMs_.size()); }
  /// The p-th percentile of the frame times (p in 0..100), 0 with no frames.
  double Percentile(double p) const;
  double MaxMs() const;
  /// Frames that took longer than ms, leaving out the first second of the run.
  int FramesOver(double ms) const;

  /// The whole report, a few lines of plain text.
  void Print(std::ostream& out) const;
  /// The same figures over the last two seconds or so, for the on-screen overlay.
  std::string OverlayText() const;

 private:
  struct Slow {
    double atSeconds;
    double frameMs;
    FramePhaseTimes phases;
  };
  bool keepAll_ = true;
  double logOverMs_ = 0.0;
  std::vector<float> frameMs_;
  double totalMs_ = 0.0;
  FramePhaseTimes phaseSums_;
  std::int64_t drawCalls_ = 0, triangles_ = 0;
  int lastDrawCalls_ = 0;
  std::int64_t lastTriangles_ = 0;
  std::vector<Slow> slow_;
  std::vector<FramePhaseTimes> recentPhases_;  // a ring of the last frames' phases
  std::int64_t added_ = 0;  // the slowest frames, longest first, a few at most
  // The overlay's memory figures and the frame they were read at (-1: not yet).
  mutable std::int64_t memoryReadAt_ = -1;
  mutable double residentMiB_ = 0.0, peakMiB_ = 0.0;
};

/// The process's peak resident memory in MiB (from /proc), 0 when unknown.
double PeakResidentMiB();
/// Its resident memory now, in MiB.
double ResidentMiB();

}  // namespace rl
